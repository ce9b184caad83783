// "go" parameters, time limits and the stop decision.
#pragma once
#include <cstdint>

#include "motore.h"

void cerca_inizializzazione(tipo_posizione* POSIZIONE, const char* str);
void risolvere_termine(tipo_posizione* POSIZIONE, int d);
void cerca_alt();
