// The fatal-error exit: what cannot be recovered ends the process with a
// message on standard error.
#pragma once

// Fatal error: header "*** ERRORE ***\n" and the message on standard error, exit 1.
[[noreturn]] void ERRORE(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Same with the header "*** FEN ERR ***\n", for FEN text.
[[noreturn]] void ERRORE_fen(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
