#include "eval/valore.h"
// Placeholder until the material table exists.
void inizializzazione_valore() {}
