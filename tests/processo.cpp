/*
 * Runs child processes over three pipes and gathers their output, error text and way of ending.
 * esegui does a whole run in one call, feeding input and draining both outputs in a single poll
 * loop so that neither side blocks the other. Dialogo keeps the process alive between calls:
 * scrivi sends a line, aspetta takes lines from buf_ and calls leggi when it needs more, and fine
 * closes the input, drains the rest and reaps the child. Time limits are deadlines on the clock
 * read by adesso.
 */
#include "processo.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static double adesso() {
    timespec t;
    // The monotonic clock does not jump when the system time is set, so deadlines hold.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

Esito esegui(const std::string& programma, const std::vector<std::string>& args,
             const std::string& input, double secondi, bool tieni_aperto) {
    Esito e;
    int in[2], out[2], err[2];
    if (pipe(in) || pipe(out) || pipe(err)) return e;
    // Writing to a child that has ended must give an error from write, not kill the test process.
    // The setting is process-wide and stays in force.
    signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // If the child kept its copy of in[1], it would not see the end of its own input.
        close(in[0]); close(in[1]); close(out[0]); close(out[1]); close(err[0]); close(err[1]);
        std::vector<char*> av;
        av.push_back(const_cast<char*>(programma.c_str()));
        for (auto& a : args) av.push_back(const_cast<char*>(a.c_str()));
        av.push_back(nullptr);
        execv(programma.c_str(), av.data());
        // Reached when execv fails. _exit leaves the parent's copied stdio buffers unflushed and
        // its exit handlers unrun; the caller sees status 127.
        _exit(127);
    }
    // With the write ends still open here, the reads below would not reach end of file.
    close(in[0]); close(out[1]); close(err[1]);
    // A blocking write of a long input could stall while the child waits for someone to read its
    // output.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    size_t scritto = 0;
    bool in_aperto = true;
    if (input.empty() && !tieni_aperto) { close(in[1]); in_aperto = false; }
    double limite = adesso() + secondi;
    bool out_aperto = true, err_aperto = true;
    char buf[65536];
    while (out_aperto || err_aperto) {
        pollfd fds[3];
        int n = 0;
        int io = -1, ie = -1, ii = -1;
        if (out_aperto) { fds[n] = {out[0], POLLIN, 0}; io = n++; }
        if (err_aperto) { fds[n] = {err[0], POLLIN, 0}; ie = n++; }
        // Polled while bytes remain; an idle pipe is writable, so poll would otherwise return at
        // once each time round.
        if (in_aperto && scritto < input.size()) { fds[n] = {in[1], POLLOUT, 0}; ii = n++; }
        double resto = limite - adesso();
        if (resto <= 0) {
            kill(pid, SIGKILL);
            e.scaduto = true;
            break;
        }
        // Adding 1 keeps the last fraction of a millisecond from becoming a zero timeout and a
        // busy loop.
        int r = poll(fds, n, (int)(resto * 1000) + 1);
        if (r < 0) continue;
        // Any event counts, hang-up included: read then returns 0 and the stream is marked as
        // ended.
        if (io >= 0 && fds[io].revents) {
            ssize_t k = read(out[0], buf, sizeof buf);
            if (k > 0) e.out.append(buf, k); else out_aperto = false;
        }
        if (ie >= 0 && fds[ie].revents) {
            ssize_t k = read(err[0], buf, sizeof buf);
            if (k > 0) e.err.append(buf, k); else err_aperto = false;
        }
        if (ii >= 0 && fds[ii].revents) {
            ssize_t k = write(in[1], input.data() + scritto, input.size() - scritto);
            if (k > 0) scritto += k;
            else if (k < 0 && errno != EAGAIN) { close(in[1]); in_aperto = false; }
            if (in_aperto && scritto == input.size() && !tieni_aperto) { close(in[1]); in_aperto = false; }
        }
    }
    if (in_aperto) close(in[1]);
    close(out[0]); close(err[0]);
    int st = 0;
    // Also reaps a child killed at the limit: it then has scaduto set, segnale 9 and status still
    // -1.
    waitpid(pid, &st, 0);
    if (WIFEXITED(st)) e.status = WEXITSTATUS(st);
    else if (WIFSIGNALED(st)) e.segnale = WTERMSIG(st);
    return e;
}

std::vector<std::string> righe(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    // "a\n\nb" gives "a", "" and "b"; a final line feed adds no empty line.
    while (i < s.size()) {
        size_t j = s.find('\n', i);
        if (j == std::string::npos) j = s.size();
        v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

Dialogo::Dialogo(const std::string& programma) {
    int in[2], out[2], err[2];
    // Without O_CLOEXEC a child started later would inherit in[1] and hold this one's input open
    // after it is closed here. dup2 clears the flag on descriptors 0 to 2. On failure the members
    // stay -1.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return;
    signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        char* av[] = {const_cast<char*>(programma.c_str()), nullptr};
        execv(programma.c_str(), av);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    errfd_ = err[0];
}

Dialogo::~Dialogo() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (errfd_ >= 0) close(errfd_);
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool Dialogo::scrivi(const std::string& riga) {
    if (in_ < 0) return false;
    const std::string s = riga + "\n";
    size_t fatto = 0;
    while (fatto < s.size()) {
        const ssize_t k = write(in_, s.data() + fatto, s.size() - fatto);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        fatto += (size_t)k;
    }
    return true;
}

bool Dialogo::leggi(double fino) {
    if (out_ < 0) return false;
    pollfd fds[2] = {{out_, POLLIN, 0}, {errfd_, POLLIN, 0}};
    const int nfds = errfd_ >= 0 ? 2 : 1;
    const double resto = fino - adesso();
    if (resto <= 0) return false;
    // A timeout or an interrupted poll is no end: the next call finds the deadline passed and
    // returns false.
    if (poll(fds, (nfds_t)nfds, (int)(resto * 1000) + 1) <= 0) return true;
    char b[65536];
    // Standard error goes first because the end of the output returns from the function below.
    if (nfds == 2 && fds[1].revents) {
        const ssize_t k = read(errfd_, b, sizeof b);
        if (k > 0) err_.append(b, (size_t)k);
        else { close(errfd_); errfd_ = -1; }
    }
    if (fds[0].revents) {
        const ssize_t k = read(out_, b, sizeof b);
        if (k > 0) buf_.append(b, (size_t)k);
        else { close(out_); out_ = -1; return false; }
    }
    return true;
}

bool Dialogo::aspetta(const std::string& prefisso, double secondi, std::string* riga) {
    const double fino = adesso() + secondi;
    for (;;) {
        size_t lf;
        while ((lf = buf_.find('\n')) != std::string::npos) {
            std::string r = buf_.substr(0, lf);
            // Lines that do not match are dropped for good; what follows the match stays for the
            // next call.
            buf_.erase(0, lf + 1);
            if (r.compare(0, prefisso.size(), prefisso) == 0) {
                if (riga) *riga = r;
                return true;
            }
        }
        if (!leggi(fino)) return false;
    }
}

Esito Dialogo::fine(double secondi) {
    Esito e;
    if (in_ >= 0) close(in_);
    in_ = -1;
    const double fino = adesso() + secondi;
    while ((out_ >= 0 || errfd_ >= 0) && adesso() < fino) {
        // leggi returns at once when out_ is closed, so it would not read the error text.
        if (out_ < 0) {
            // Output closed: drain standard error alone.
            pollfd f = {errfd_, POLLIN, 0};
            if (poll(&f, 1, 10) > 0) {
                char b[65536];
                const ssize_t k = read(errfd_, b, sizeof b);
                if (k > 0) err_.append(b, (size_t)k);
                else { close(errfd_); errfd_ = -1; }
            }
        } else {
            leggi(fino);
        }
    }
    e.out = buf_;
    e.err = err_;
    int st = 0;
    for (;;) {
        // Closed outputs do not prove that the process has ended, so it is polled up to the same
        // deadline.
        if (waitpid(pid_, &st, WNOHANG) == pid_) break;
        if (adesso() >= fino) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &st, 0);
            e.scaduto = true;
            break;
        }
        usleep(2000);
    }
    // Keeps the destructor from signalling a pid already reaped, which the system may have given
    // to another process.
    pid_ = -1;
    if (!e.scaduto && WIFEXITED(st)) e.status = WEXITSTATUS(st);
    else if (WIFSIGNALED(st)) e.segnale = WTERMSIG(st);
    return e;
}

long memoria_residente_kb(int pid) {
    char nome[64];
    snprintf(nome, sizeof nome, "/proc/%d/status", pid);
    FILE* f = fopen(nome, "r");
    if (!f) return -1;
    char riga[256];
    long kb = -1;
    // strtol skips the blanks after the label and stops before the unit; with no such line the
    // result stays -1.
    while (fgets(riga, sizeof riga, f))
        if (strncmp(riga, "VmRSS:", 6) == 0) kb = strtol(riga + 6, nullptr, 10);
    fclose(f);
    return kb;
}
