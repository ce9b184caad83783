// I/O primitives shared by the whole engine, and the position set-up helpers
// of the front end (validation, new game, move notation).
#pragma once
#include <cstdint>

#include "motore.h"

// printf onto standard output, flushed after every call.
void TRASMISSIONE(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Fatal error: header "*** ERRORE ***\n" and the message on standard error, exit 1.
[[noreturn]] void ERRORE(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Same with the header "*** FEN ERR ***\n", for FEN text.
[[noreturn]] void ERRORE_fen(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Wall clock in microseconds.
int64_t orologio();
// 1 when a whole input line (or the end of input) is waiting, never blocks.
int interrogativo_ingresso();

// Line reader over descriptor 0. Copies the next line without its line feed
// into `riga` (room for RIGA_SIZE bytes) and returns true; false at end of
// input. See utilita.cpp for lines longer than the buffer.
constexpr int RIGA_SIZE = 65536;
bool leggi_riga(char* riga);

// 1 when the current position passed validation.
extern uint8_t bordo_legittimo;

// 1 from a new game until the first search starts.
extern uint8_t PARTITA_NUOVA;
// Search-driver state reset by a new game.
extern int32_t abisso_precedente;
extern int32_t radice_rapido;

// Start position; with `totale` also clears every hash and history table.
void partita_nuova(tipo_posizione* POSIZIONE, bool totale);
// Empties what a new game empties: the transposition and principal-variation
// tables, the evaluation cache, the pawn hash, the history and gain tables.
void tavole_pulire();
// Derives bitboards, keys, material and positional sums and king squares
// from the board, the side to move and the castling and en passant fields of
// DIN; validates (ends the process on an illegal position); fills the attack
// maps. Sets bordo_legittimo on success.
void bitbordo_inizializzazione(tipo_posizione* POSIZIONE);
// UCI text of a move into M (at least 6 characters); "NULL" for 0.
// Castling follows UCI_Chess960 (posizione.h).
char* mossa_notazione(uint32_t mossa, char* M);
// The same with the castling text chosen by the caller.
char* mossa_testo(uint32_t mossa, char* M, bool chess960);
