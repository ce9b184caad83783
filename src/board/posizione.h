// FEN set-up and validation, and the text of moves and positions.
#pragma once
#include <cstdint>
#include <string>

#include "motore.h"

// UCI_Chess960: FEN castling fields are also read in Shredder form (rook
// files, "HAha") and as X-FEN ("KQkq" naming the outermost rook, a file where
// that is not the castling rook), and castling moves are written and read as
// the king taking its own rook. Off, both are exactly standard chess.
extern uint8_t UCI_CHESS960;

// Rook squares of a FEN castling field that name no rook, or a right whose
// king does not stand between its rooks; the validation reports them.
constexpr uint8_t TORRE_NESSUNA = 64, TORRE_RE_FUORI = 65;

inline constexpr char FEN_INIZIALE[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Sets up POSIZIONE from the FEN text at I (ends the process on a malformed
// or illegal FEN); returns the text after the sixth field and one character.
const char* legge_fen(tipo_posizione* POSIZIONE, const char* I);
// Plies of the game from its start, as the last FEN and the moves after it
// give them (0 = White's first move): the full-move number of a written FEN.
extern int32_t SEMIMOSSE_PARTITA;

// FEN of P with the en passant field `ep` (0 writes "-") and the full-move
// number `numero`. Callers choose both: the tests write the record's square
// and 1, the fuzzer its own square after any double step and its game's count.
std::string fen_testo(const tipo_posizione* P, int ep, int numero);

// The word starting at p after any white space; `fine` gets its end.
std::string fen_parola(const char* p, const char** fine);
// One character past the end of a word, unless the text ends there.
const char* fen_oltre(const char* fine);

// 1 when the current position passed validation.
extern uint8_t bordo_legittimo;
// Derives bitboards, keys, material and positional sums and king squares
// from the board, the side to move and the castling and en passant fields of
// DIN; validates (ends the process on an illegal position); evaluates once,
// which fills the attack maps. Sets bordo_legittimo on success.
void bitbordo_inizializzazione(tipo_posizione* POSIZIONE);
// UCI text of a move into M (at least 6 characters); "NULL" for 0.
// Castling follows UCI_Chess960.
char* mossa_notazione(uint32_t mossa, char* M);
// The same with the castling text chosen by the caller.
char* mossa_testo(uint32_t mossa, char* M, bool chess960);
