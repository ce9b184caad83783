#include "smp/SMP.h"
// Placeholder until the parallel search exists.
void rp_init() {}
