// zolvane bench [depth]: a fixed set of searches whose node total is a
// signature of the search.
#pragma once

// Depth (plies) of each search when none is given.
constexpr int BENCH_ABISSO = 10;

// argv[0] is "bench", argv[1] the optional depth. Returns the exit status.
int bench(int argc, char** argv);
// The bench positions (FEN) and their number.
const char* const* bench_posizioni(int* n);
