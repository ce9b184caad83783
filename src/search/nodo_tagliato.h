// Cut nodes: null-window searches where one move is expected to reach VALU.
#pragma once
#include "motore.h"

// Fail-soft against the window (VALU - 1, VALU); a fail low returns VALU - 1.
// Afterwards (DIN + 1)->mossa holds the table move, or the last move made
// (the cutoff move on a fail high), or 0.
int nodo_tagliato_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso);
int nodo_tagliato_nero(tipo_posizione* POSIZIONE, int VALU, int abisso);
// The side to move is in check; a fail low returns the best score.
int nodo_tagliato_scacco_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso);
int nodo_tagliato_scacco_nero(tipo_posizione* POSIZIONE, int VALU, int abisso);

template <Colore C>
inline int nodo_tagliato_colore(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    if constexpr (C == BIANCO) return nodo_tagliato_bianco(POSIZIONE, VALU, abisso);
    else return nodo_tagliato_nero(POSIZIONE, VALU, abisso);
}
template <Colore C>
inline int nodo_tagliato_scacco_colore(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    if constexpr (C == BIANCO) return nodo_tagliato_scacco_bianco(POSIZIONE, VALU, abisso);
    else return nodo_tagliato_scacco_nero(POSIZIONE, VALU, abisso);
}
