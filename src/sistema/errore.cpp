/*
 * Both fatal exits format their message through one helper, which does not return.
 */
#include "sistema/errore.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>

static void errore_con(const char* testa, const char* fmt, va_list ap) {
    fflush(stdout);
    fputs(testa, stderr);
    vfprintf(stderr, fmt, ap);
    fflush(stderr);
    // _exit runs no atexit handlers or static destructors and flushes no stdio buffers, hence the
    // flushes above.
    _exit(1);
}

void ERRORE(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    errore_con("*** ERRORE ***\n", fmt, ap);
    va_end(ap);
    _exit(1);
}

void ERRORE_fen(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    errore_con("*** FEN ERR ***\n", fmt, ap);
    va_end(ap);
    _exit(1);
}
