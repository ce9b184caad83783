#include "frontend/sorvegliare.h"

// Placeholder until the time control exists.
void cerca_inizializzazione(tipo_posizione*, const char*) {}
void risolvere_termine(tipo_posizione*, int) {}
void cerca_alt() {}
