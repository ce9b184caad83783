// "go" parameters, time limits and the stop decision.
#pragma once
#include <cstdint>

#include "motore.h"

// Value of a clock time or limit that was not given: beyond any real time.
constexpr int64_t ORA_NESSUNA = 0x0fffffffffffffffLL;
// ABISSO when the "go" line sets no depth.
constexpr int32_t ABISSO_NESSUNO = 255;

// Limits of the running search, in microseconds since its start.
extern int64_t ORA_ASSOLUTA;    // hard limit, tested at every poll
extern int64_t ORA_DESIDERATA;  // target time for the move
extern int64_t ORA_BATTAGLIA;   // iteration end: stop unless the root is in trouble
extern int64_t ORA_FACILE;      // iteration end: stop if the move is easy
extern int64_t ORA_ORDINARIA;   // iteration end: stop unless contested or in trouble
extern int32_t ABISSO;          // stop after this iteration (plies)
extern int64_t INVIO;           // elapsed time of the last status line
// No clock time for the side to move: fixed time, fixed depth or infinite.
extern uint8_t ANALISI;

// Parses a whole "go" line; unknown words are fatal.
void cerca_inizializzazione(tipo_posizione* POSIZIONE, const char* str);
// d = 0: periodic call from the make routine; d > 0: iteration of d plies
// finished. May not return: the stop is a jump to the search driver.
void risolvere_termine(tipo_posizione* POSIZIONE, int d);
// "stop": jumps to the search driver when a search runs, else nothing.
void cerca_alt();
// Prints the status line for elapsed time x and remembers x.
void notizia(int64_t x);
