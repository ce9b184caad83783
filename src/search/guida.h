// The search driver: one search from its root record to its result in
// radice_mossa and radice_valu, with the stop jump's target, and the state
// the root and the clock rules read.
#pragma once
#include <csetjmp>
#include <cstdint>

#include "motore.h"

// 1 while a search runs and may be left by the stop jump.
extern uint8_t salto_ok;
// Target of the stop jump, armed by cerca_esegui.
extern jmp_buf J;
// Wall clock (orologio) and processor time (clock) at the start of the search.
extern int64_t OROLOGIO;
extern uint64_t MOMENTO;
// MultiPV: root moves given exact scores.
extern int MULTI_PV;

// The lines of the last completed iteration with MultiPV above 1, best first.
struct tipo_linea {
    uint32_t mossa;
    int32_t valu, abisso;
};
extern tipo_linea LINEE[256];
extern int LINEE_NUMERO;

// Searches POSIZIONE (the game, DIN at its current record) with the limits
// that tempo_imposta took, until a limit or the stop; leaves the answer in
// radice_mossa / radice_valu (or the lines in LINEE) and POSIZIONE at its
// root record (din_iniz + 1), the game records after it gone.
void cerca_esegui(tipo_posizione* POSIZIONE);
// Nodes searched so far by all search threads.
uint64_t nodi_ricerca();
// The root of a search run below cerca, by the tools and the tests: the
// repetition stack from the game, no nodes yet, the current record at
// din_iniz + 1 with height 0, as cerca_esegui makes it outside analysis.
void radice_prepara(tipo_posizione* P);
// Takes POSIZIONE back to the search root, undoing moves and null moves.
void torna_radice(tipo_posizione* POSIZIONE);
