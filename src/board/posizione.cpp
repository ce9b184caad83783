#include "board/posizione.h"

// Placeholder until position set-up exists.
const char* legge_fen(tipo_posizione*, const char* I) { return I; }
void posizionale_inizializzazione(tipo_posizione*, const char*) {}
