// All nodes: null-window searches where every move is expected to stay
// below VALU.
#pragma once
#include "motore.h"

// Fail-soft against the window (VALU - 1, VALU); a fail low returns VALU - 1.
int nodo_totale_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso);
int nodo_totale_nero(tipo_posizione* POSIZIONE, int VALU, int abisso);
// The side to move is in check; a fail low returns the best score.
int nodo_totale_scacco_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso);
int nodo_totale_scacco_nero(tipo_posizione* POSIZIONE, int VALU, int abisso);

template <Colore C>
inline int nodo_totale_colore(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    if constexpr (C == BIANCO) return nodo_totale_bianco(POSIZIONE, VALU, abisso);
    else return nodo_totale_nero(POSIZIONE, VALU, abisso);
}
template <Colore C>
inline int nodo_totale_scacco_colore(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    if constexpr (C == BIANCO) return nodo_totale_scacco_bianco(POSIZIONE, VALU, abisso);
    else return nodo_totale_scacco_nero(POSIZIONE, VALU, abisso);
}
