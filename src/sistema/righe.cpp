#include "sistema/righe.h"

#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void TRASMISSIONE(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stdout, fmt, ap);
    va_end(ap);
    fflush(stdout);
}

// Our own buffer over descriptor 0, so that the poll can see lines that
// arrived in the same read as an earlier one (a "stop" right behind its "go").
// A line of more than RIGA_SIZE - 1 characters (line feed included) is dropped whole, up to and
// including its line feed: acting on a fragment of it could run a command
// nobody sent.
static char ingresso_buf[2 * RIGA_SIZE];
static size_t buf_inizio = 0, buf_fine = 0;
static bool fine_ingresso = false;
static bool scartando = false;  // inside an over-long line being dropped

// Reads what descriptor 0 has; blocks only when `aspetta` is true.
static void riempi(bool aspetta) {
    if (fine_ingresso) return;
    if (buf_inizio > 0) {
        memmove(ingresso_buf, ingresso_buf + buf_inizio, buf_fine - buf_inizio);
        buf_fine -= buf_inizio;
        buf_inizio = 0;
    }
    if (buf_fine == sizeof ingresso_buf) return;
    if (!aspetta) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(0, &fds);
        struct timeval tv = {0, 0};
        if (select(1, &fds, nullptr, nullptr, &tv) <= 0) return;
    }
    for (;;) {
        ssize_t n = read(0, ingresso_buf + buf_fine, sizeof ingresso_buf - buf_fine);
        if (n > 0) {
            buf_fine += (size_t)n;
            return;
        }
        if (n < 0 && errno == EINTR) continue;
        fine_ingresso = true;
        return;
    }
}

// Drops an over-long line's leading part; returns true while still inside it.
static bool scarta() {
    while (scartando) {
        char* lf = (char*)memchr(ingresso_buf + buf_inizio, '\n', buf_fine - buf_inizio);
        if (lf) {
            buf_inizio = (size_t)(lf - ingresso_buf) + 1;
            scartando = false;
        } else {
            buf_inizio = buf_fine;
            return true;
        }
    }
    return false;
}

// A complete line is in the buffer, or the rest of the input is.
static bool riga_pronta() {
    for (;;) {
        if (scarta()) return fine_ingresso;
        size_t n = buf_fine - buf_inizio;
        size_t m = n < (size_t)RIGA_SIZE - 1 ? n : (size_t)RIGA_SIZE - 1;
        if (memchr(ingresso_buf + buf_inizio, '\n', m)) return true;
        if (n >= (size_t)RIGA_SIZE - 1) {
            scartando = true;
            continue;
        }
        return fine_ingresso;
    }
}

int interrogativo_ingresso() {
    if (riga_pronta()) return 1;
    riempi(false);
    return riga_pronta() ? 1 : 0;
}

bool leggi_riga(char* riga) {
    while (!riga_pronta()) riempi(true);
    size_t n = buf_fine - buf_inizio;
    if (n == 0) return false;  // end of input, nothing left
    char* inizio = ingresso_buf + buf_inizio;
    char* lf = (char*)memchr(inizio, '\n', n);
    // A last line without a line feed is taken as it is.
    size_t len = lf ? (size_t)(lf - inizio) : n;
    memcpy(riga, inizio, len);
    riga[len] = 0;
    buf_inizio += lf ? len + 1 : len;
    return true;
}
