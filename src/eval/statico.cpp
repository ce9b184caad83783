#include "eval/statico.h"
// Placeholder until the piece-square table exists.
void statico_inizializzazione() {}
