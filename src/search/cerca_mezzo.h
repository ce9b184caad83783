// Shallow search: the last few half-plies of the null-window search.
#pragma once
#include <cstdint>

#include "motore.h"

// Fail-soft results against the null window (VALU - 1, VALU). The _scacco_
// forms are called exactly when the side to move is in check.
int32_t cerca_mezzo_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);
int32_t cerca_mezzo_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);
int32_t cerca_mezzo_scacco_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);
int32_t cerca_mezzo_scacco_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);

template <Colore C>
inline int32_t cerca_mezzo_colore(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    if constexpr (C == BIANCO) return cerca_mezzo_bianco(POSIZIONE, VALU, abisso);
    else return cerca_mezzo_nero(POSIZIONE, VALU, abisso);
}
template <Colore C>
inline int32_t cerca_mezzo_scacco_colore(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    if constexpr (C == BIANCO) return cerca_mezzo_scacco_bianco(POSIZIONE, VALU, abisso);
    else return cerca_mezzo_scacco_nero(POSIZIONE, VALU, abisso);
}
