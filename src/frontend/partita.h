// The game at the command line: the "position" command and a new game.
#pragma once
#include <cstdint>

#include "motore.h"

// 1 from a new game until the first search starts.
extern uint8_t PARTITA_NUOVA;

// The arguments of a "position" command: "startpos" or "fen ...", then
// optionally "moves" and a move list.
void posizionale_inizializzazione(tipo_posizione* POSIZIONE, const char* I);
// Start position; with `totale` also clears every hash and history table.
void partita_nuova(tipo_posizione* POSIZIONE, bool totale);
// Empties what a new game empties: the transposition and principal-variation
// tables, the evaluation cache, the pawn hash, the history and gain tables.
void tavole_pulire();
// The large tables' pages committed, so that the next search takes no page
// faults on them: done before "isready" is answered between searches.
void tavole_prepara();
