// Root search: the root move list, the quick decision and iterative deepening.
#pragma once
#include <cstdint>

#include "motore.h"

// Root moves, 0-terminated; the high 16 bits order them between iterations.
extern tipo_lista_mossa RADICE_LISTA_MOSSA[256];
extern uint32_t radice_mossa;     // best root move so far, 0 = none
extern int32_t radice_valu;       // its score (during a re-search: the bound tried)
extern int32_t radice_abisso;     // depth (half plies) that found it
extern int32_t radice_precedente; // score of the previous iteration
// Permission for the quick decision from the table; 0 after a new game and
// after a quick decision, so that two never follow each other.
// radice_abisso of the last finished search; 1000 after a new game.
extern int32_t abisso_precedente;
extern int32_t radice_rapido;
// Signals for the time control: an easy move; a move other than the first
// failed high in this iteration; the score of this iteration is in trouble.
extern uint8_t FACILE, MOSSA_BATTAGLIA, MOSSA_BRUTTA;
// Lines of the running search given exact scores: MultiPV, at most the
// number of root moves.
extern int PV_LINEE;
// The root's result in the endgame tables when they ranked its moves
// (a conto_wdl), wdl_nessuno otherwise; set by every root search.
extern int radice_tb_wdl;

void cerca_alto_bianco(tipo_posizione* POSIZIONE);
void cerca_alto_nero(tipo_posizione* POSIZIONE);
