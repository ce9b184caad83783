/*
 * Runs a child process on two pipes, exchanges text lines with it and times its replies. avvia
 * comes first, since it sets the pid and descriptors the other methods use. invia writes one line;
 * aspetta collects output in resto and takes lines from it until one matches. Lines that don't
 * match are dropped, so waits must follow the order of the replies. chiudi ends the child and
 * reaps it.
 */
#include "motore_figlio.h"

#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "sistema/memoria.h"

double adesso() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

std::string motore_vicino() {
    char percorso[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", percorso, sizeof percorso - 1);
    if (n <= 0) return "zolvane";
    percorso[n] = 0;
    std::string s(percorso);
    const size_t barra = s.rfind('/');
    return (barra == std::string::npos ? std::string() : s.substr(0, barra + 1)) + "zolvane";
}

bool Motore::avvia(const std::string& bin) {
    int a[2], b[2];
    if (pipe(a) || pipe(b)) return false;
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(a[0], 0);
        dup2(b[1], 1);
        close(a[0]); close(a[1]); close(b[0]); close(b[1]);
        execl(bin.c_str(), bin.c_str(), (char*)nullptr);
        _exit(127);
    }
    // The parent must drop its copy of b[1], or read would not report end of output once the child
    // has gone.
    close(a[0]);
    close(b[1]);
    in = a[1];
    out = b[0];
    return true;
}

void Motore::invia(const std::string& riga) {
    const std::string s = riga + "\n";
    if (write(in, s.data(), s.size()) != (ssize_t)s.size()) {}
}

double Motore::aspetta(const char* testa, double limite, std::string* riga, double da) {
    const double inizio = da > 0 ? da : adesso();
    for (;;) {
        size_t lf;
        while ((lf = resto.find('\n')) != std::string::npos) {
            std::string r = resto.substr(0, lf);
            resto.erase(0, lf + 1);
            if (r.compare(0, strlen(testa), testa) == 0) {
                if (riga) *riga = r;
                return adesso() - inizio;
            }
        }
        const double rimane = limite - (adesso() - inizio);
        if (rimane <= 0) return -1;
        pollfd p = {out, POLLIN, 0};
        // Adding 1 keeps a remainder below a millisecond from becoming a zero timeout: 0.0004 s
        // gives 0 + 1 = 1 ms.
        if (poll(&p, 1, (int)(rimane * 1000) + 1) <= 0) continue;
        char buf[4096];
        const ssize_t k = read(out, buf, sizeof buf);
        if (k <= 0) return -1;
        resto.append(buf, (size_t)k);
    }
}

long Motore::residente_mb() const {
    const long kb = residente_kb((int)pid);
    return kb < 0 ? -1 : kb / 1024;
}

void Motore::chiudi() {
    if (pid <= 0) return;
    invia("quit");
    close(in);
    for (int i = 0; i < 100; i++) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // Marks the child as reaped, so the kill below is skipped.
            pid = -1;
            break;
        }
        usleep(50000);
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(out);
    pid = -1;
}
