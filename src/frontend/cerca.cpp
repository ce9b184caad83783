#include "frontend/cerca.h"

#include "frontend/utilita.h"

uint8_t salto_ok = 0;

// Placeholder until the search exists.
void cerca(tipo_posizione*) { TRASMISSIONE("bestmove NULL\n"); }
