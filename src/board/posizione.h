// FEN reading and the "position" command.
#pragma once
#include "motore.h"

inline constexpr char FEN_INIZIALE[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Sets up POSIZIONE from the FEN text at I (ends the process on a malformed
// or illegal FEN); returns the text after the sixth field and one character.
const char* legge_fen(tipo_posizione* POSIZIONE, const char* I);
// The arguments of a "position" command: "startpos" or "fen ...", then
// optionally "moves" and a move list.
void posizionale_inizializzazione(tipo_posizione* POSIZIONE, const char* I);
