// Line input over descriptor 0 and flushed output on standard output.
#pragma once

// printf onto standard output, flushed after every call.
void TRASMISSIONE(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// 1 when a whole input line (or the end of input) is waiting, never blocks.
int interrogativo_ingresso();

// Line reader over descriptor 0. Copies the next line without its line feed
// into `riga` (room for RIGA_SIZE bytes) and returns true; false at end of
// input. See righe.cpp for lines longer than the buffer.
constexpr int RIGA_SIZE = 65536;
bool leggi_riga(char* riga);
