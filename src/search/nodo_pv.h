// PV nodes: open-window searches of the principal variation.
#pragma once
#include "motore.h"

// Fail-soft against (BASSO, ALTO); sca = 1 when the side to move is in check.
// Afterwards (DIN + 1)->mossa holds the move that last raised BASSO, or 0.
int nodo_pv_bianco(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso, int sca);
int nodo_pv_nero(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso, int sca);

template <Colore C>
inline int nodo_pv_colore(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso, int sca) {
    if constexpr (C == BIANCO) return nodo_pv_bianco(POSIZIONE, BASSO, ALTO, abisso, sca);
    else return nodo_pv_nero(POSIZIONE, BASSO, ALTO, abisso, sca);
}
