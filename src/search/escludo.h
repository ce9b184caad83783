// Exclusion search: an all-node search of the current position that skips
// one move, with table records of its own. A result below VALU means that no
// other move reaches VALU.
#pragma once
#include <cstdint>

#include "motore.h"

// MOSSA: the excluded move (16 bits, bit 15 clear).
int escludo_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA);
int escludo_nero(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA);
// The side to move is in check.
int escludo_scacco_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA);
int escludo_scacco_nero(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA);

template <Colore C>
inline int escludo_colore(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    if constexpr (C == BIANCO) return escludo_bianco(POSIZIONE, VALU, abisso, MOSSA);
    else return escludo_nero(POSIZIONE, VALU, abisso, MOSSA);
}
template <Colore C>
inline int escludo_scacco_colore(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    if constexpr (C == BIANCO) return escludo_scacco_bianco(POSIZIONE, VALU, abisso, MOSSA);
    else return escludo_scacco_nero(POSIZIONE, VALU, abisso, MOSSA);
}
