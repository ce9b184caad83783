// Console commands for people at the keyboard, answered between searches.
#pragma once
#include "motore.h"

// "d": the board as text, its FEN and its key.
void console_d(tipo_posizione* POSIZIONE);
// "eval": the full evaluation of the position as a table of its terms, the
// side to move and the total in White's view (zolvane-tool eval prints the
// record's fields instead).
void console_eval(tipo_posizione* POSIZIONE);
// "go perft N": each legal move with the leaf count below it, then the total.
void console_perft(tipo_posizione* POSIZIONE, int profondita);
// "bench [depth]": the bench searches, then a new game on the start position.
void console_bench(const char* argomento);
