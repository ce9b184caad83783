// The castling layout of a game (tipo_arrocco_schema, motore.h): built when a
// position is set up, from the rights and the squares of the castling rooks.
#pragma once
#include <cstdint>

#include "motore.h"

// Rook squares of the usual array, by right: h1, a1, h8, a8.
inline constexpr uint8_t ARROCCO_TORRE_STANDARD[4] = {H1, A1, H8, A8};

// Fills P->arrocco for the rights `diritti`, the kings on their squares in P
// and the castling rook of each right on torre[i] (read only for rights that
// are held). A right with its king on e1/e8 and its rook in the corner keeps
// the usual castling, key and tables; any other castles as flag_arrocco960.
void arrocco_schema(tipo_posizione* P, uint8_t diritti, const uint8_t torre[4]);

// The castling rooks of colour C that still have their right.
template <Colore C>
inline uint64_t torri_arrocco(const tipo_posizione* P, uint8_t diritti) {
    constexpr int i = C == BIANCO ? 0 : 2;
    return ((diritti >> i) & 1 ? quadretto_fisso[P->arrocco.torre[i]] : 0) |
           ((diritti >> (i + 1)) & 1 ? quadretto_fisso[P->arrocco.torre[i + 1]] : 0);
}
