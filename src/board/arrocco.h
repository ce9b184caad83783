// The castling layout of a game (tipo_arrocco_schema, motore.h): built when a
// position is set up, from the rights and the squares of the castling rooks.
#pragma once
#include <cstdint>

#include "motore.h"

// Fills P->arrocco for the rights `diritti`, the kings on their squares in P
// and the castling rook of each right on torre[i] (read only for rights that
// are held). A right with its king on e1/e8 and its rook in the corner keeps
// the usual castling, key and tables; any other castles as flag_arrocco960.
void arrocco_schema(tipo_posizione* P, uint8_t diritti, const uint8_t torre[4]);
