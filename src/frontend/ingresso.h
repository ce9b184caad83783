// UCI command dispatch and the front end's start-up.
#pragma once
#include <atomic>
#include <cstdint>

#include "motore.h"

// Standard input has ended (seen by the input poll of a running search).
extern bool ingresso_chiuso;

// Banner, every table in its order, a new game on the start position.
void avvio();
// Every start-up table in its order, and the front-end position's records;
// no banner, no game. For the tools and tests too.
void tavole_inizializzazione();
// Reads one line from standard input and executes it against POSIZIONE.
void ingresso(tipo_posizione* POSIZIONE);
// Executes one already-read line (the dispatcher's body).
void ingresso_riga(tipo_posizione* POSIZIONE, char* riga);
