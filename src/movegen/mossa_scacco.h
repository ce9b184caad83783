// Quiet checking moves and positional-gain moves for the shallow searches
// (the gain table they read is the evaluation's).
#pragma once
#include <cstdint>

#include "eval/guadagno.h"
#include "motore.h"

// Checking moves that do not land on `cel` or on the mover's own pieces:
// discovered checks, checking pawn captures, queen, rook, bishop and knight
// checks that do not simply lose the piece, and defended checking pawn
// pushes. Entries carry no key. Writes a terminating 0 and returns its address.
tipo_lista_mossa* scacco_zitto_bianco(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel);
tipo_lista_mossa* scacco_zitto_nero(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel);

// Moves onto empty squares (no castling, no promotion) whose gain value is
// at least `av`, the gain as a 16-bit key, sorted by whole entry unsigned
// and descending (so negative gains come first). Returns the terminating 0.
tipo_lista_mossa* guadagno_bianco(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, int32_t av);
tipo_lista_mossa* guadagno_nero(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, int32_t av);

// The same for colour-generic callers.
template <Colore C>
tipo_lista_mossa* scacco_zitto_colore(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel);
template <Colore C>
tipo_lista_mossa* guadagno_colore(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, int32_t av);
