// FEN reading and the "position" command.
#pragma once
#include "motore.h"

const char* legge_fen(tipo_posizione* POSIZIONE, const char* I);
void posizionale_inizializzazione(tipo_posizione* POSIZIONE, const char* I);
