/*
 * Runs a program on three pipes and gathers its output, its error text and the way it ended, under
 * a time limit. avvia_figlio forks and connects the pipes; esegui then feeds the input and drains
 * both outputs in one poll loop, so a full pipe in one direction does not stall the other. The
 * child is reaped after that loop. The text helpers cut collected output into lines and compare
 * their beginnings.
 */
#include "comune/processo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

double adesso_secondi() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

bool avvia_figlio(const std::string& programma, const std::vector<std::string>& args, pid_t* pid, int fd[3]) {
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) return false;
    // Writing to a child that has already exited then fails with EPIPE instead of killing the test
    // process. The setting holds for the whole process and is inherited through execv.
    signal(SIGPIPE, SIG_IGN);
    *pid = fork();
    if (*pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // A copy of in[1] left open here would keep the child from ever seeing the end of its own
        // input.
        close(in[0]); close(in[1]); close(out[0]); close(out[1]); close(err[0]); close(err[1]);
        std::vector<char*> av;
        av.push_back(const_cast<char*>(programma.c_str()));
        for (auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
        av.push_back(nullptr);
        execv(programma.c_str(), av.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // While the parent held these write ends, its reads would never reach end of file.
    close(in[0]); close(out[1]); close(err[1]);
    fd[0] = in[1];
    fd[1] = out[0];
    fd[2] = err[0];
    return true;
}

Esito esegui(const std::string& programma, const std::vector<std::string>& args,
             const std::string& input, double secondi, bool tieni_aperto) {
    Esito e;
    pid_t pid;
    int fd[3];
    if (!avvia_figlio(programma, args, &pid, fd)) return e;
    const int in = fd[0], out = fd[1], err = fd[2];
    // A write takes what fits and returns, so the loop can go back to reading.
    fcntl(in, F_SETFL, O_NONBLOCK);
    size_t scritto = 0;
    bool in_aperto = true;
    // Empty input never enters the write branch below, so its pipe is closed here.
    if (input.empty() && !tieni_aperto) { close(in); in_aperto = false; }
    double limite = adesso_secondi() + secondi;
    bool out_aperto = true, err_aperto = true;
    char buf[65536];
    while (out_aperto || err_aperto) {
        pollfd fds[3];
        int n = 0;
        int io = -1, ie = -1, ii = -1;
        if (out_aperto) { fds[n] = {out, POLLIN, 0}; io = n++; }
        if (err_aperto) { fds[n] = {err, POLLIN, 0}; ie = n++; }
        // Polled only while bytes remain; an idle writable pipe would make poll return at once,
        // over and over.
        if (in_aperto && scritto < input.size()) { fds[n] = {in, POLLOUT, 0}; ii = n++; }
        double resto = limite - adesso_secondi();
        if (resto <= 0) {
            kill(pid, SIGKILL);
            e.scaduto = true;
            break;
        }
        // The added millisecond keeps a remainder such as 0.0004 s from becoming a zero timeout
        // and a busy loop.
        int r = poll(fds, n, (int)(resto * 1000) + 1);
        if (r < 0) continue;
        if (io >= 0 && fds[io].revents) {
            ssize_t k = read(out, buf, sizeof buf);
            if (k > 0) e.out.append(buf, k); else out_aperto = false;
        }
        if (ie >= 0 && fds[ie].revents) {
            ssize_t k = read(err, buf, sizeof buf);
            if (k > 0) e.err.append(buf, k); else err_aperto = false;
        }
        if (ii >= 0 && fds[ii].revents) {
            ssize_t k = write(in, input.data() + scritto, input.size() - scritto);
            // A partial write moves the offset on, and the next round sends the rest.
            if (k > 0) scritto += k;
            else if (k < 0 && errno != EAGAIN) { close(in); in_aperto = false; }
            if (in_aperto && scritto == input.size() && !tieni_aperto) { close(in); in_aperto = false; }
        }
    }
    if (in_aperto) close(in);
    close(out); close(err);
    int st = 0;
    waitpid(pid, &st, 0);
    if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
    else if (WIFSIGNALED(st)) e.segnale = WTERMSIG(st);
    return e;
}

std::vector<std::string> dividi(const std::string& s, char sep) {
    std::vector<std::string> v;
    size_t i = 0;
    // "a\n\nb\n" split at line feeds gives "a", "" and "b"; an empty text gives no pieces.
    while (i < s.size()) {
        size_t j = s.find(sep, i);
        if (j == std::string::npos) j = s.size();
        v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

std::vector<std::string> righe(const std::string& s) { return dividi(s, '\n'); }

std::string righe_diverse(const std::string& testo, const std::vector<std::string>& inizi) {
    const std::vector<std::string> v = righe(testo);
    if (v.size() != inizi.size())
        return std::to_string(v.size()) + " lines, " + std::to_string(inizi.size()) + " expected:\n" + testo;
    for (size_t i = 0; i < v.size(); i++)
        if (v[i].compare(0, inizi[i].size(), inizi[i]) != 0) return "line " + std::to_string(i) + ": " + v[i];
    return "";
}
