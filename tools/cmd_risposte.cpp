// zolvane-tool risposte [--bin PATH] [--calls N] [--starts K] [--threads T]
// [--overhead MS]: how long the engine takes to answer, as a GUI measures
// it (from writing the command to reading the reply's line feed).
//   pipe: N `isready` round trips in a running engine: the process and pipe
//     latency that a clock must leave room for.
//   go wtime C btime C for C = 1, 3, 10, 30 ms: N calls each, on the
//     positions of a game the replies themselves play (a new game after 200
//     plies or at its end); every reply counted, and those later than C ms.
//   first search: K fresh processes each, `go movetime 10` as the first
//     search after `isready` at start-up, after `setoption name Hash value
//     1024` + `isready`, and after `ucinewgame` + `isready` (following a
//     few moves); with the time to `readyok` and the resident memory then.
// Every figure is a median, the 99th percentile and the worst case.
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "motore_figlio.h"
#include "tool.h"

namespace {

constexpr double LIMITE = 30;

struct Opzioni {
    std::string bin;
    int chiamate = 1000, avvii = 20, fili = 1, margine = 0;
};

// "median / p99 / worst" of times in seconds, printed in ms.
void riassunto(const char* cosa, std::vector<double> t) {
    if (t.empty()) {
        printf("  %-34s no replies\n", cosa);
        return;
    }
    std::sort(t.begin(), t.end());
    const auto q = [&](double f) { return t[std::min(t.size() - 1, (size_t)(f * (double)t.size()))] * 1000; };
    printf("  %-34s median %7.3f  p99 %7.3f  worst %7.3f ms  (%zu)\n", cosa, q(0.5), q(0.99), t.back() * 1000,
           t.size());
}

// A process set up as the options say, after `uci` and `isready`; the
// seconds from the start to readyok into *pronto.
bool avvia(Motore& m, const Opzioni& o, double* pronto = nullptr) {
    const double t0 = adesso();
    if (!m.avvia(o.bin)) return false;
    m.invia("uci");
    if (m.aspetta("uciok", LIMITE) < 0) return false;
    char riga[96];
    if (o.fili > 1) {
        snprintf(riga, sizeof riga, "setoption name Threads value %d", o.fili);
        m.invia(riga);
    }
    if (o.margine) {
        snprintf(riga, sizeof riga, "setoption name Move Overhead value %d", o.margine);
        m.invia(riga);
    }
    m.invia("isready");
    if (m.aspetta("readyok", LIMITE) < 0) return false;
    if (pronto) *pronto = adesso() - t0;
    return true;
}

// The move of a "bestmove" line, empty for none or NULL.
std::string mossa(const std::string& riga) {
    char m[16] = "";
    if (sscanf(riga.c_str(), "bestmove %15s", m) != 1 || !strcmp(m, "NULL")) return "";
    return m;
}

bool tubo(const Opzioni& o) {
    Motore m;
    if (!avvia(m, o)) return false;
    std::vector<double> t;
    for (int i = 0; i < o.chiamate; i++) {
        const double t0 = adesso();
        m.invia("isready");
        const double s = m.aspetta("readyok", LIMITE, nullptr, t0);
        if (s < 0) break;
        t.push_back(s);
    }
    m.chiudi();
    riassunto("isready round trip", t);
    return (int)t.size() == o.chiamate;
}

bool orologi(const Opzioni& o) {
    bool ok = true;
    for (int c : {1, 3, 10, 30}) {
        Motore m;
        if (!avvia(m, o)) return false;
        std::vector<double> t;
        int oltre = 0, nulle = 0;
        std::string partita = "position startpos moves";
        int semimosse = 0;
        char go[96];
        snprintf(go, sizeof go, "go wtime %d btime %d", c, c);
        for (int i = 0; i < o.chiamate; i++) {
            m.invia(partita);
            const double t0 = adesso();
            m.invia(go);
            std::string riga;
            const double s = m.aspetta("bestmove", LIMITE, &riga, t0);
            if (s < 0) {
                ok = false;
                break;
            }
            t.push_back(s);
            oltre += s * 1000 > c;
            const std::string x = mossa(riga);
            if (x.empty() || ++semimosse >= 200) {
                nulle += x.empty();
                m.invia("ucinewgame");
                m.invia("isready");
                if (m.aspetta("readyok", LIMITE) < 0) {
                    ok = false;
                    break;
                }
                partita = "position startpos moves";
                semimosse = 0;
            } else {
                partita += " " + x;
            }
        }
        m.chiudi();
        riassunto(go, t);
        printf("  %-34s %d replies later than %d ms, %d games ended\n", "", oltre, c, nulle);
    }
    return ok;
}

bool prime(const Opzioni& o) {
    std::vector<double> pronto, avvio, grande, grande_pronto, nuova, nuova_pronto;
    long rss_avvio = 0, rss_grande = 0;
    bool ok = true;
    const auto cerca = [](Motore& m, std::vector<double>& v) {
        m.invia("position startpos");
        const double t0 = adesso();
        m.invia("go movetime 10");
        const double s = m.aspetta("bestmove", LIMITE, nullptr, t0);
        if (s >= 0) v.push_back(s);
        return s >= 0;
    };
    // `comando` + isready, timed to readyok into v.
    const auto pronto_dopo = [](Motore& m, const char* comando, std::vector<double>& v) {
        const double t0 = adesso();
        m.invia(comando);
        m.invia("isready");
        const double s = m.aspetta("readyok", LIMITE, nullptr, t0);
        if (s >= 0) v.push_back(s);
        return s >= 0;
    };
    for (int k = 0; k < o.avvii && ok; k++) {
        Motore m;
        double p = 0;
        ok = avvia(m, o, &p);
        if (ok) {
            pronto.push_back(p);
            rss_avvio = std::max(rss_avvio, m.residente_mb());
            ok = cerca(m, avvio);
        }
        m.chiudi();
        Motore g;
        ok = ok && avvia(g, o);
        if (ok) {
            ok = pronto_dopo(g, "setoption name Hash value 1024", grande_pronto);
            rss_grande = std::max(rss_grande, g.residente_mb());
        }
        ok = ok && cerca(g, grande);
        // A few moves of a game, then a new one.
        std::string partita = "position startpos moves";
        for (int i = 0; ok && i < 6; i++) {
            g.invia(partita);
            g.invia("go movetime 20");
            std::string riga;
            ok = g.aspetta("bestmove", LIMITE, &riga) >= 0;
            partita += " " + mossa(riga);
        }
        ok = ok && pronto_dopo(g, "ucinewgame", nuova_pronto);
        ok = ok && cerca(g, nuova);
        g.chiudi();
    }
    riassunto("start-up to readyok", pronto);
    printf("  %-34s %ld MB\n", "resident after readyok (Hash 32)", rss_avvio);
    riassunto("go movetime 10, first at start-up", avvio);
    riassunto("setoption Hash 1024 + isready", grande_pronto);
    printf("  %-34s %ld MB\n", "resident after readyok (Hash 1024)", rss_grande);
    riassunto("go movetime 10, first after it", grande);
    riassunto("ucinewgame + isready", nuova_pronto);
    riassunto("go movetime 10, first after it", nuova);
    return ok;
}

int esegui_risposte(int argc, char** argv) {
    Opzioni o;
    o.bin = motore_vicino();
    const struct {
        const char* nome;
        int* dove;
        long minimo, massimo;
    } numeri[] = {{"--calls", &o.chiamate, 1, 1000000},
                  {"--starts", &o.avvii, 0, 10000},
                  {"--threads", &o.fili, 1, 64},
                  {"--overhead", &o.margine, 0, 5000}};
    for (int i = 1; i < argc; i++) {
        bool letto = false;
        if (!strcmp(argv[i], "--bin") && i + 1 < argc) {
            o.bin = argv[++i];
            letto = true;
        }
        for (const auto& x : numeri) {
            long n = 0;
            if (!letto && !strcmp(argv[i], x.nome) && i + 1 < argc && numero_argomento(argv[i + 1], x.minimo, x.massimo, &n)) {
                *x.dove = (int)n;
                letto = true;
                i++;
            }
        }
        if (!letto) {
            fprintf(stderr, "risposte: options --bin PATH, --calls 1-1000000, --starts 0-10000, --threads 1-64, "
                            "--overhead 0-5000\n");
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    printf("engine %s, %d calls, %d starts, Threads %d, Move Overhead %d\n", o.bin.c_str(), o.chiamate, o.avvii,
           o.fili, o.margine);
    bool ok = tubo(o) && orologi(o);
    if (o.avvii) ok = prime(o) && ok;
    return ok ? 0 : 1;
}

ComandoTool cmd("risposte", "[--bin PATH] [--calls N] [--starts K] [--threads T] [--overhead MS]: reply times over UCI",
                esegui_risposte);

}  // namespace
