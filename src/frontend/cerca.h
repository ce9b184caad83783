// Search driver and result reporting.
#pragma once
#include <csetjmp>
#include <cstdint>

#include "motore.h"

// 1 while a search runs and may be left by the stop jump.
extern uint8_t salto_ok;
// Target of the stop jump, armed by cerca.
extern jmp_buf J;
// Wall clock (orologio) and processor time (clock) at the start of the search.
extern int64_t OROLOGIO;
extern uint64_t MOMENTO;
// radice_abisso of the last finished search; 1000 after a new game.
extern int32_t abisso_precedente;
// Text of a move, of a score and of a bound word.
extern char STRING1[64], STRING2[64], STRING3[64];

// 1 while a ponder search that ended by itself waits for "ponderhit" or "stop".
extern uint8_t attesa_ponder;
// "quit" came during a search that answers it: exit after the bestmove.
extern uint8_t USCITA_DOPO;
// Whether "quit" during the running search prints its bestmove first: so
// for the searches a GUI may be waiting on (ponder, node, mate and move
// limits, several lines); the others end at once, as they always have.
bool quit_con_risposta();

// The lines of the last completed iteration with MultiPV above 1, best first.
struct tipo_linea {
    uint32_t mossa;
    int32_t valu, abisso;
};
extern tipo_linea LINEE[256];
extern int LINEE_NUMERO;

// Runs the search of a "go" command on ROOT_POSIZIONE0 and prints the result.
void cerca(tipo_posizione* POSIZIONE);
// One "info" line for elapsed time x (microseconds), score valu in the window
// (BASSO, ALTO), with the principal variation from radice_mossa. POSIZIONE
// stands at the search root and is returned there.
void informazione(tipo_posizione* POSIZIONE, int64_t x, int BASSO, int valu, int ALTO);
// The same for the variation from `mossa` at depth `abisso` (half plies),
// as line `linea` of several ("multipv" word), or the only one (0).
void informazione_linea(tipo_posizione* POSIZIONE, int64_t x, int BASSO, int valu, int ALTO, uint32_t mossa,
                        int linea, int abisso);
// The "hash" and "bestmove" lines for radice_mossa (with the option Ponder,
// "bestmove" carries the expected reply).
void uscita_mossa_migliore(tipo_posizione* POSIZIONE);
// " tbhits N" for the info lines while endgame tables are loaded, else "".
const char* testo_tbhits();
// Nodes searched so far by all search threads.
uint64_t nodi_ricerca();
// The root of a search run below cerca, by the tools and the tests: the
// repetition stack from the game, no nodes yet, the current record at
// din_iniz + 1 with height 0, as cerca makes it outside analysis.
void radice_prepara(tipo_posizione* P);
// Takes POSIZIONE back to the search root, undoing moves and null moves.
void torna_radice(tipo_posizione* POSIZIONE);
