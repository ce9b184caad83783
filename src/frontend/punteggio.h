// The score that an info line reports for a search value.
#pragma once
#include <cstddef>

// A reported score: the value, in search units, and its bound: -1 the score
// is at most the value (upperbound), +1 at least (lowerbound), 0 exact.
struct tipo_punteggio {
    int valu;
    int limite;
};

// The score reported for `valu` found in the window (BASSO, ALTO) at the
// search root. A value beyond the window's range (below -30000, or 30000 and
// above) is no score but an aspiration bound widened past the mate range: it
// reads as the lowest score a side with a move can have (mated in one,
// upperbound) or the highest (mate in one, lowerbound). A root that the
// endgame tables ranked reports their result, unless the search has seen a
// mate. Everything else is reported as found.
tipo_punteggio punteggio_riferito(int BASSO, int valu, int ALTO);

// "cp N", or "mate N" in moves (negative when the side to move is mated), of
// a reported value, into t (room for n bytes).
void punteggio_testo(char* t, size_t n, int valu);
