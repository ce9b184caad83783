// The opening book on the UCI side: the options OwnBook, BookFile,
// BestBookMove and BookDepth, and the answer of a "go" from the book.
#pragma once
#include <cstdint>

#include "motore.h"

// Debian's book (package gnuchess-book), BookFile's default.
inline constexpr char LIBRO_PREDEFINITO[] = "/usr/share/games/gnuchess/book.bin";
// BookDepth's default: more moves than any book line holds.
constexpr int LIBRO_PROFONDITA_PREDEFINITA = 256;

extern uint8_t LIBRO_MIGLIORE;  // BestBookMove: the heaviest entry instead of a weighted draw
extern int LIBRO_PROFONDITA;    // BookDepth: the last move number played from the book

// OwnBook on (opens and checks the file, one info string says what it
// found) or off (closes it).
void apertura_usa(bool si);
// BookFile: the path; while OwnBook is on the file is opened at once.
void apertura_file(const char* nome);
// A "go" of a game (a clock or movetime, no other limit) in a position of
// the book: prints the book line, the hash and bestmove lines, and returns
// true. False, having printed nothing else, when the search must answer.
bool apertura_risposta(tipo_posizione* POSIZIONE);
