#include "frontend/cerca.h"

#include "frontend/utilita.h"

uint8_t salto_ok = 0;
jmp_buf J;
int64_t OROLOGIO = 0;
uint64_t MOMENTO = 0;
char STRING1[64], STRING2[64], STRING3[64];

uint64_t nodi_ricerca() { return ROOT_POSIZIONE0.nodes; }

// Placeholder until the search exists.
void cerca(tipo_posizione*) { TRASMISSIONE("bestmove NULL\n"); }
