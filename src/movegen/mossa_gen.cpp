#include "movegen/mossa_gen.h"
// Placeholders until the generators exist.
void inizializzazione_cattura() {}
void storia_reset() {}
