// The "go" line: its words parsed into the limits of one search, handed to
// the search's time unit.
#pragma once
#include "motore.h"

// Parses a whole "go" line and hands its limits down (tempo_imposta);
// unknown words are fatal.
void cerca_inizializzazione(tipo_posizione* POSIZIONE, const char* str);
