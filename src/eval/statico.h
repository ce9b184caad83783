// Piece-square table.
#pragma once
#include <cstdint>

// Packed opening/endgame value of piece code c on square s.
extern int32_t statico_valu[16][64];
void statico_inizializzazione();
