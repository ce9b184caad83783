// Runs one session against the engine binary and judges how it ended.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "sessione.h"

namespace {

double adesso() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Virtual size of a process in bytes, 0 when unknown.
uint64_t dimensione_virtuale(pid_t pid) {
    char nome[64];
    snprintf(nome, sizeof nome, "/proc/%d/status", (int)pid);
    std::ifstream in(nome);
    std::string riga;
    while (std::getline(in, riga))
        if (riga.rfind("VmSize:", 0) == 0) return std::stoull(riga.substr(7)) * 1024;
    return 0;
}

constexpr size_t USCITA_MASSIMA = 8u << 20;  // bytes of output kept per stream

bool contiene(const std::string& s, const char* t) { return s.find(t) != std::string::npos; }

// A move as the engine prints it: four squares' characters, an optional
// promotion letter, origin and target different; or NULL.
bool mossa_valida(const std::string& m) {
    if (m == "NULL") return true;
    if (m.size() != 4 && m.size() != 5) return false;
    if (m[0] < 'a' || m[0] > 'h' || m[1] < '1' || m[1] > '8' || m[2] < 'a' || m[2] > 'h' || m[3] < '1' || m[3] > '8')
        return false;
    if (m.size() == 5 && !strchr("nbrq", m[4])) return false;
    return m[0] != m[2] || m[1] != m[3];
}

// Every output line after the banner is one of the engine's replies.
bool riga_valida(const std::string& r) {
    static const char* const esatte[] = {"uciok", "readyok", "id name Zolvane 0.086v"};
    for (const char* e : esatte)
        if (r == e) return true;
    static const char* const prefissi[] = {"id author ", "option name ", "Optional Hash ", "Optional PawnsZobrist ",
                                           "Optional TitanicCPUsSizings ", "info ", "hash ",
                                           // the console's board, FEN, key, evaluation table and perft total
                                           " +---+", " | ", "   a   b", "Fen: ", "Key: ", "| ", "|---", "Phase: ",
                                           "Side to move: ", "Total evaluation: ", "Nodes searched: "};
    for (const char* p : prefissi)
        if (r.rfind(p, 0) == 0) return true;
    if (r.empty()) return true;  // between the console's blocks
    // A perft line: a move, a colon and its count.
    const size_t due = r.find(": ");
    if (due != std::string::npos && mossa_valida(r.substr(0, due)) && r.size() > due + 2 &&
        r.find_first_not_of("0123456789", due + 2) == std::string::npos)
        return true;
    if (r.rfind("bestmove ", 0) == 0) {
        const std::string m = r.substr(9);
        const size_t p = m.find(" ponder ");
        if (p == std::string::npos) return mossa_valida(m);
        return m != "NULL" && mossa_valida(m.substr(0, p)) && mossa_valida(m.substr(p + 8)) && m.substr(p + 8) != "NULL";
    }
    return false;
}

// Lines the engine reads as "go" (a prefix match, up to a NUL byte).
int righe_go(const std::string& dati) {
    int n = 0;
    for (size_t i = 0;;) {
        if (dati.compare(i, 2, "go") == 0) n++;
        const size_t j = dati.find('\n', i);
        if (j == std::string::npos) return n;
        i = j + 1;
    }
}

std::string protocollo(const Risultato& r, const Sessione& s) {
    const std::string& dati = s.dati;
    size_t i = 0;
    int banner = 0;
    while (i < r.out.size()) {
        size_t j = r.out.find('\n', i);
        if (j == std::string::npos) j = r.out.size();
        const std::string riga = r.out.substr(i, j - i);
        i = j + 1;
        if (banner < 8) {  // four fixed lines, platform, builder, blank, multicore line
            banner++;
            continue;
        }
        if (!riga_valida(riga)) return riga;
    }
    if (r.bestmove > righe_go(dati)) return "more bestmove lines than go lines";
    // (A fatal error, such as a game too long for the records, ends it early.)
    if (s.bestmove_attese >= 0 && r.status == 0 && r.bestmove != s.bestmove_attese)
        return std::to_string(r.bestmove) + " bestmove lines, not " + std::to_string(s.bestmove_attese);
    return "";
}

Verdetto giudica(const Risultato& r, bool scaduto) {
    if (scaduto) return Verdetto::sospeso;
    if (contiene(r.err, "Sanitizer") || contiene(r.err, "runtime error:")) return Verdetto::sanitizer;
    if (r.segnale) return Verdetto::crash;
    // The engine writes to standard error only when it ends with an error.
    if (r.status == 0) return r.err.empty() ? Verdetto::uscita_0 : Verdetto::altra_uscita;
    if (r.status == 1) {
        if (r.err.rfind("*** ERRORE ***\n", 0) == 0) return Verdetto::errore;
        if (r.err.rfind("*** FEN ERR ***\n", 0) == 0) return Verdetto::errore_fen;
    }
    return Verdetto::altra_uscita;
}

int conta_bestmove(const std::string& out) {
    int n = 0;
    for (size_t i = 0; (i = out.find("bestmove ", i)) != std::string::npos; i++)
        if (i == 0 || out[i - 1] == '\n') n++;
    return n;
}

}  // namespace

const char* nome_verdetto(Verdetto v) {
    switch (v) {
    case Verdetto::uscita_0: return "exit 0";
    case Verdetto::errore: return "exit 1 *** ERRORE ***";
    case Verdetto::errore_fen: return "exit 1 *** FEN ERR ***";
    case Verdetto::crash: return "crash";
    case Verdetto::sospeso: return "hang";
    case Verdetto::sanitizer: return "sanitizer report";
    case Verdetto::altra_uscita: return "other exit";
    case Verdetto::protocollo: return "protocol error";
    }
    return "?";
}

Risultato esegui_sessione(const Sessione& s, const Opzioni_esecuzione& o) {
    Risultato r;
    int in[2], out[2], err[2];
    // Close-on-exec: another thread's child must not keep our pipes open
    // (a stray copy of the write end would hide the end of input).
    if (pipe2(in, O_CLOEXEC)) return r;
    if (pipe2(out, O_CLOEXEC)) { close(in[0]); close(in[1]); return r; }
    if (pipe2(err, O_CLOEXEC)) { close(in[0]); close(in[1]); close(out[0]); close(out[1]); return r; }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        char* av[] = {const_cast<char*>(o.programma.c_str()), nullptr};
        execv(o.programma.c_str(), av);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (pid < 0) {
        close(in[1]); close(out[0]); close(err[0]);
        return r;
    }
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    bool in_aperto = true, out_aperto = true, err_aperto = true;
    bool limitato = o.margine_mb <= 0;  // address-space bound applied
    size_t scritto = 0, prossima_pausa = 0;
    double pausa_fino = 0;
    // The time bound runs from start-up, and again from every write and
    // every pause: an engine that stops reading its input also times out.
    double limite = adesso() + o.secondi;
    bool scaduto = false;
    char buf[65536];
    auto leggi = [&](int fd, std::string& dove, bool& aperto) {
        const ssize_t k = read(fd, buf, sizeof buf);
        if (k > 0) {
            if (dove.size() < USCITA_MASSIMA) dove.append(buf, (size_t)k);
        } else if (k == 0 || errno != EINTR) {
            aperto = false;
        }
    };

    while (out_aperto || err_aperto) {
        const double t = adesso();
        if (t >= limite) {
            scaduto = true;
            break;
        }
        // Standard input stays unwritten until the engine has printed its
        // first line and its address space is bounded.
        const bool pausa = t < pausa_fino;
        bool scrivi = in_aperto && limitato && !pausa;
        if (scrivi && prossima_pausa < s.pause.size() && scritto >= s.pause[prossima_pausa].first) {
            pausa_fino = t + s.pause[prossima_pausa].second / 1000.0;
            prossima_pausa++;
            if (pausa_fino + o.secondi > limite) limite = pausa_fino + o.secondi;
            continue;
        }
        if (scrivi && scritto == s.dati.size()) {
            close(in[1]);
            in_aperto = false;
            limite = t + o.secondi;
            continue;
        }
        pollfd fds[3];
        int n = 0, io = -1, ie = -1, ii = -1;
        if (out_aperto) fds[io = n++] = {out[0], POLLIN, 0};
        if (err_aperto) fds[ie = n++] = {err[0], POLLIN, 0};
        if (scrivi) fds[ii = n++] = {in[1], POLLOUT, 0};
        double attesa = limite - t;
        if (pausa && pausa_fino - t < attesa) attesa = pausa_fino - t;
        const int ms = (int)(attesa * 1000) + 1;
        if (poll(fds, (nfds_t)n, ms) < 0) continue;
        if (io >= 0 && fds[io].revents) {
            leggi(out[0], r.out, out_aperto);
            if (!limitato && !r.out.empty()) {
                const uint64_t vm = dimensione_virtuale(pid);
                if (vm) {
                    const rlimit l = {(rlim_t)(vm + ((uint64_t)o.margine_mb << 20)),
                                      (rlim_t)(vm + ((uint64_t)o.margine_mb << 20))};
                    prlimit(pid, RLIMIT_AS, &l, nullptr);
                }
                limitato = true;
            }
        }
        if (ie >= 0 && fds[ie].revents) leggi(err[0], r.err, err_aperto);
        if (ii >= 0 && (fds[ii].revents & (POLLOUT | POLLERR | POLLHUP))) {
            size_t fino = s.dati.size();
            if (prossima_pausa < s.pause.size() && s.pause[prossima_pausa].first < fino)
                fino = s.pause[prossima_pausa].first;
            const ssize_t k = write(in[1], s.dati.data() + scritto, fino - scritto);
            if (k > 0) {
                scritto += (size_t)k;
                limite = adesso() + o.secondi;
            } else if (k < 0 && errno != EAGAIN && errno != EINTR) {
                // The engine has gone (for example after "quit").
                close(in[1]);
                in_aperto = false;
            }
        }
    }
    if (in_aperto) close(in[1]);
    close(out[0]);
    close(err[0]);

    int st = 0;
    if (!scaduto) {
        // Both streams are closed; the process must end too.
        for (;;) {
            const pid_t w = waitpid(pid, &st, WNOHANG);
            if (w == pid) break;
            if (adesso() >= limite) {
                scaduto = true;
                break;
            }
            usleep(2000);
        }
    }
    if (scaduto) {
        kill(pid, SIGKILL);
        waitpid(pid, &st, 0);
    } else if (WIFEXITED(st)) {
        r.status = WEXITSTATUS(st);
    } else if (WIFSIGNALED(st)) {
        r.segnale = WTERMSIG(st);
    }
    r.bestmove = conta_bestmove(r.out);
    r.verdetto = giudica(r, scaduto);
    if (!fallito(r.verdetto)) {
        r.motivo = protocollo(r, s);
        if (!r.motivo.empty()) r.verdetto = Verdetto::protocollo;
    }
    return r;
}

bool salva_sessione(const Sessione& s, const std::string& nome) {
    std::ofstream u(nome + ".uci", std::ios::binary);
    u.write(s.dati.data(), (std::streamsize)s.dati.size());
    std::ofstream t(nome + ".tempi");
    for (const auto& p : s.pause) t << p.first << ' ' << p.second << '\n';
    return (bool)u && (bool)t;
}

bool carica_sessione(const std::string& file_uci, Sessione* s) {
    std::ifstream u(file_uci, std::ios::binary);
    if (!u) return false;
    std::ostringstream b;
    b << u.rdbuf();
    s->dati = b.str();
    s->pause.clear();
    std::string base = file_uci;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".uci") == 0) base.resize(base.size() - 4);
    std::ifstream t(base + ".tempi");
    size_t off;
    int ms;
    while (t >> off >> ms) s->pause.emplace_back(off, ms);
    return true;
}
