// The evaluation function: material, piece-square sums, pawn structure,
// pieces, king safety and passed pawns, with a shared cache and a lazy
// estimate for scores that cannot matter to the caller's window.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "motore.h"

// Evaluation cache: one word per entry, the top 48 bits of the position key
// with the 16-bit score (side to move's view) below them. Shared by all
// search threads without a lock; each entry is a single relaxed word.
constexpr int VALU_ZOBRIST_SIZE = 32768;
extern std::atomic<uint64_t> valu_zobrist[VALU_ZOBRIST_SIZE];

// Empties the cache (every new game).
void valu_zobrist_libero();

// Scores the current position for the side to move into DIN->valu, with its
// positional part, the lazy counter, the flag byte, the attack maps, the
// check sets and the x-ray sets and lists. (minimo, massimo) is a window from
// the view of the side that made `mossa` (the move leading here, 0 for none);
// pass VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO for the exact score.
void valutazione(tipo_posizione* POSIZIONE, int minimo, int massimo, uint32_t mossa);

// The fields of an evaluated record as one text line (no line feed), the
// form zolvane-tool eval prints and the console's "eval" answers.
void valu_parti_testo(const tipo_dinamico* D, char* testo, size_t n);
