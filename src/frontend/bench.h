// zolvane bench [depth [syzygy-path]]: a fixed set of searches whose node total is a
// signature of the search.
#pragma once
#include <cstdint>

// Depth (plies) of each search when none is given.
constexpr int BENCH_ABISSO = 10;

// argv[0] is "bench", argv[1] the optional depth, argv[2] an optional
// endgame-table path (SyzygyPath). Returns the exit status.
int bench(int argc, char** argv);
// The depth of a bench argument (1 to 125), 0 when the text is none.
int bench_abisso(const char* testo);
// The searches at `abisso` plies on the tables as they are, then the total
// line; returns the node total. Each position starts a new game.
uint64_t bench_esegui(int abisso);
// The bench positions (FEN) and their number.
const char* const* bench_posizioni(int* n);
