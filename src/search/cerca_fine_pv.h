// Quiescence below PV nodes, with an open window and full evaluations.
#pragma once
#include <cstdint>

#include "motore.h"

// Fail-soft results against the window (BASSO, ALTO), BASSO < ALTO.
int32_t pv_cerca_fine_bianco(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso);
// Child calls pass the window negated and swapped: (10, 30) here becomes (-30, -10) for the other
// side, and the result is negated on return.
int32_t pv_cerca_fine_nero(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso);
// Serves a side to move in check: it works through evasions instead of captures, and a node with a
// single one passes abisso on unreduced.
int32_t pv_cerca_fine_scacco_bianco(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso);
int32_t pv_cerca_fine_scacco_nero(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso);

// Picks the colour at compile time, so the templated search can call the plain functions.
template <Colore C>
inline int32_t pv_cerca_fine_colore(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    if constexpr (C == BIANCO) return pv_cerca_fine_bianco(POSIZIONE, BASSO, ALTO, abisso);
    else return pv_cerca_fine_nero(POSIZIONE, BASSO, ALTO, abisso);
}
template <Colore C>
inline int32_t pv_cerca_fine_scacco_colore(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    if constexpr (C == BIANCO) return pv_cerca_fine_scacco_bianco(POSIZIONE, BASSO, ALTO, abisso);
    else return pv_cerca_fine_scacco_nero(POSIZIONE, BASSO, ALTO, abisso);
}
