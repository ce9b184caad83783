// Quiet checking moves and positional-gain moves for the shallow searches,
// and the gain table they read.
#pragma once
#include <cstdint>

#include "motore.h"

// Per thread (cpu), moving piece code and origin * 64 + target: the largest
// positional gain this move has produced lately, from the mover's side.
// The evaluation raises a value to a larger gain, else lowers it by one.
extern int16_t massimo_posizionale_guadagno[SMP_CPUS][16][4096];

// Rows that may hold values: threads 0 to guadagno_righe - 1 have written
// since the last clearing (raised by the parallel search as it starts).
extern int guadagno_righe;

// Clears the gain table (new game): the rows in use, the others being zero.
void guadagno_reset();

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
