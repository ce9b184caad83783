// King and pawn against king: won/drawn bits for every placement, seen with
// the pawn's side as White (a Black pawn is looked up on the board turned
// half a turn, 63 - s for all three men).
#pragma once
#include <cstdint>

// Byte Kp * 384 + Kd * 6 + (rank - 1), bit file: set when the pawn's side
// wins. Kp is the pawn side's king, Kd the defending king, the pawn on
// ranks 2-7. Ruvek_bianco with the pawn's side to move, Ruvek_nero with the
// defender to move. Bits of placements that cannot arise are 0.
extern uint8_t Ruvek_bianco[24576];
extern uint8_t Ruvek_nero[24576];

// Fills both tables by retrograde analysis. Needs no other table; may be
// called again and gives the same result.
void kpk_inizializzazione();
