/*
 * Runs a program as a child process and talks to it through three pipes, with time limits on
 * waiting for a line and for the exit. aspetta gathers output in resto, cuts whole lines from it
 * into tutte and stops at the first match, leaving later text for the next call. Both aspetta and
 * fine also drain standard error, since a child blocked on a full pipe would never answer. The
 * destructor kills a child that fine has not already collected.
 */
#include "comune/dialogo.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sistema/memoria.h"

Dialogo::Dialogo(const std::string& programma, const std::vector<std::string>& args) {
    int fd[3];
    if (!avvia_figlio(programma, args, &pid, fd)) return;
    in = fd[0];
    out = fd[1];
    errfd = fd[2];
}

// Reads what standard error has, without waiting.
static void leggi_errori(Dialogo& d) {
    while (d.errfd >= 0) {
        pollfd p = {d.errfd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return;
        char buf[65536];
        const ssize_t k = read(d.errfd, buf, sizeof buf);
        if (k <= 0) {
            // Closing at end of file takes the pipe out of aspetta's poll, which a hung-up
            // descriptor would otherwise wake at once each time.
            close(d.errfd);
            d.errfd = -1;
            return;
        }
        d.err.append(buf, (size_t)k);
    }
}

Dialogo::~Dialogo() {
    // fine sets pid to -1 once the child is reaped, and kill with -1 would signal every process it
    // may.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (errfd >= 0) close(errfd);
}

void Dialogo::scrivi(const std::string& s) {
    size_t n = 0;
    while (n < s.size()) {
        ssize_t k = write(in, s.data() + n, s.size() - n);
        if (k <= 0) return;
        n += (size_t)k;
    }
}

bool Dialogo::aspetta(const std::string& inizio, double secondi, std::vector<std::string>* righe_lette) {
    double limite = adesso_secondi() + secondi;
    for (;;) {
        size_t lf;
        while ((lf = resto.find('\n')) != std::string::npos) {
            std::string r = resto.substr(0, lf);
            resto.erase(0, lf + 1);
            tutte.push_back(r);
            if (righe_lette) righe_lette->push_back(r);
            if (r.rfind(inizio, 0) == 0) return true;
        }
        double t = limite - adesso_secondi();
        if (t <= 0) return false;
        pollfd p[2] = {{out, POLLIN, 0}, {errfd, POLLIN, 0}};
        // The added 1 ms keeps a remainder under a millisecond from becoming a zero timeout and a
        // busy loop.
        if (poll(p, errfd >= 0 ? 2 : 1, (int)(t * 1000) + 1) <= 0) continue;
        if (errfd >= 0 && p[1].revents) leggi_errori(*this);
        if (!p[0].revents) continue;
        char buf[65536];
        ssize_t k = read(out, buf, sizeof buf);
        if (k <= 0) return false;
        resto.append(buf, (size_t)k);
    }
}

int Dialogo::fine(double secondi) {
    if (in >= 0) close(in);
    in = -1;
    double limite = adesso_secondi() + secondi;
    int st = 0;
    for (;;) {
        pid_t r = waitpid(pid, &st, WNOHANG);
        // Reading after the exit check still collects what the child wrote just before it ended.
        leggi_errori(*this);
        if (r == pid) break;
        if (adesso_secondi() > limite) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            pid = -1;
            return -1;
        }
        // Keep draining the output so the engine never blocks on a full pipe.
        char buf[65536];
        pollfd p = {out, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            ssize_t k = read(out, buf, sizeof buf);
            if (k > 0) resto.append(buf, (size_t)k);
        }
    }
    pid = -1;
    // Death by a signal gives -1, the same as a timeout.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

long memoria_residente_kb(pid_t pid) { return residente_kb((int)pid); }
