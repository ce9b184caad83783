// One iteration of the root search over the root move list.
#pragma once
#include "motore.h"

// Searches every root move at depth abisso in the window (BASSO, ALTO),
// keeps the best move in radice_*, reorders the list; returns the best score.
int nodo_superiore_bianco(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso);
int nodo_superiore_nero(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso);

template <Colore C>
inline int nodo_superiore_colore(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso) {
    if constexpr (C == BIANCO) return nodo_superiore_bianco(POSIZIONE, BASSO, ALTO, abisso);
    else return nodo_superiore_nero(POSIZIONE, BASSO, ALTO, abisso);
}

// The worker side of a root split point (see DULO_RADICE), by the side to move.
void dulo_smp_radice_bianco(tipo_posizione* POSIZIONE);
void dulo_smp_radice_nero(tipo_posizione* POSIZIONE);
