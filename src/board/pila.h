// Attack, line and mask tables and the hash keys (declared in motore.h).
#pragma once
#include <cstdint>

void pila_inizializzazione();
uint16_t random16bits();
void zob_iniz();
