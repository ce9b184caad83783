#include "eval/guadagno.h"

#include <cstring>

int16_t massimo_posizionale_guadagno[SMP_CPUS][16][4096];

int guadagno_righe = 1;

void guadagno_reset() {
    // Clearing the rows of threads that never ran would only make their
    // memory resident (128 KB a thread).
    memset(massimo_posizionale_guadagno, 0, (size_t)guadagno_righe * sizeof massimo_posizionale_guadagno[0]);
    guadagno_righe = 1;
}
