// The gain table: what a quiet move has lately gained in the evaluation,
// written by the evaluation, read by the move generators and the shallow
// searches' pruning.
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
