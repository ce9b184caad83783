// Helpers of the endgame-table tests: random legal positions with few men,
// and moves matched against another program's SAN text.
#pragma once
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "movegen/mossa_san.h"

// A random legal position with `uomini` men (kings included, 3 to 7): the
// side not to move is not in check, no pawn stands on the first or last
// rank; now and then an en passant square (with a pawn that can take there)
// or a fifty-move counter above 0.
std::string fen_finale_casuale(Caso& caso, int uomini);

// The legal move `mossa` of P is one of the moves of a list written in SAN
// (mossa_e_san).
bool mossa_in_lista(const tipo_posizione* P, uint32_t mossa, const std::vector<std::string>& lista);
