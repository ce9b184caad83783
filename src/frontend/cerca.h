// The search of a "go" command as the protocol sees it: the search, the
// wait for "ponderhit", the last lines and "bestmove"; the text of the
// info lines the search reports (see search/rapporto.h).
#pragma once
#include <cstdint>

#include "motore.h"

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
// "info currmove" for the root move `mossa`, the numero-th.
void mossa_corrente(uint32_t mossa, int numero);
// "info depth N" as an iteration of N plies begins.
void abisso_iniziato(int abisso);
// The status line for elapsed time x (microseconds).
void notizia(int64_t x);
// " tbhits N" for the info lines while endgame tables are loaded, else "".
const char* testo_tbhits();
