// Static exchange test: does the capture sequence on a move's target square,
// least valuable attacker first and each side free to stop, leave the mover
// no worse than 60 below even?
#pragma once
#include <cstdint>

#include "motore.h"

// True when the move of the side to move passes. Only origin and target are
// read: en passant counts as a move onto an empty square, a promotion as a
// pawn move, castling as a king move. Needs the attack and x-ray sets of the
// current record (the evaluation fills them).
bool SEE_bianca(tipo_posizione* POSIZIONE, uint32_t mossa);
bool SEE_nera(tipo_posizione* POSIZIONE, uint32_t mossa);

// The same for colour-generic callers.
template <Colore C>
bool SEE_colore(tipo_posizione* POSIZIONE, uint32_t mossa);

// Piece values of the test, by piece code (the king can never be made up).
extern const int32_t SEE_valu[16];
