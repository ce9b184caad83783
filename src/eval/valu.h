// The evaluation function: material, piece-square sums, pawn structure,
// pieces, king safety and passed pawns, with a shared cache and a lazy
// estimate for scores that cannot matter to the caller's window.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "motore.h"

// Evaluation cache: one word per entry, the top 48 bits of the position key
// with the 16-bit score (side to move's view) below them. One cache per
// search thread (256 KB each), chosen by the record's cpu: shared, every
// thread's stores kept moving the cache lines between cores, which cost
// the parallel search more than the hits it gained from the other threads.
// Entries are single relaxed words (the tools and tests read them).
constexpr int VALU_ZOBRIST_SIZE = 32768;
extern std::atomic<uint64_t> valu_zobrist_fili[SMP_CPUS][VALU_ZOBRIST_SIZE];
// Thread 0's cache, the only one of the serial search.
inline std::atomic<uint64_t> (&valu_zobrist)[VALU_ZOBRIST_SIZE] = valu_zobrist_fili[0];
// The cache entry of key z for the thread of record P.
inline std::atomic<uint64_t>& valu_zobrist_voce(const tipo_posizione* P, uint64_t z) {
    return valu_zobrist_fili[P->cpu][z & (VALU_ZOBRIST_SIZE - 1)];
}
// Caches that may hold entries: threads 0 to valu_zobrist_righe - 1 have
// evaluated since the last clearing (raised by the parallel search as it
// starts).
extern int valu_zobrist_righe;

// Empties the caches in use (every new game); the others are empty.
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
