// Leaf quiescence of the null-window search.
#pragma once
#include <cstdint>

#include "motore.h"

// Fail-soft results against the null window (VALU - 1, VALU); `abisso` is 0
// on entry from outside the family and counts down by 1 per level.
int32_t cerca_fine_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);
int32_t cerca_fine_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);
int32_t cerca_fine_scacco_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);
int32_t cerca_fine_scacco_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso);

template <Colore C>
inline int32_t cerca_fine_colore(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    if constexpr (C == BIANCO) return cerca_fine_bianco(POSIZIONE, VALU, abisso);
    else return cerca_fine_nero(POSIZIONE, VALU, abisso);
}
template <Colore C>
inline int32_t cerca_fine_scacco_colore(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    if constexpr (C == BIANCO) return cerca_fine_scacco_bianco(POSIZIONE, VALU, abisso);
    else return cerca_fine_scacco_nero(POSIZIONE, VALU, abisso);
}
