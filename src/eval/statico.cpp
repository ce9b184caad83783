#include "eval/statico.h"

int32_t statico_valu[16][64];

// Placeholder until the piece-square table exists.
void statico_inizializzazione() {}
