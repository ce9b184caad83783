// zolvane-tool hashbench [--bin PATH] [--moves N] [--movetime MS] [--pawns MB]
// [MB...]: what a GUI sees at each Hash size. For each size (default 32,
// 1024, 4096, 16384) a fresh engine process gets the option (and
// PawnsZobrist with --pawns), then `ucinewgame` + `isready`, then N (10)
// `go movetime MS` (200) in a row, each on the game played so far, then
// `ucinewgame` + `isready` again on the filled table; every reply's wall time
// is printed, and the engine's resident memory. A reply that takes over a
// minute ends that run.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "motore_figlio.h"
#include "tool.h"

namespace {

constexpr double LIMITE = 60;

void riporta(const char* cosa, double s) {
    if (s < 0) printf("  %-24s no reply within %.0f s\n", cosa, LIMITE);
    else printf("  %-24s %8.1f ms\n", cosa, s * 1000);
    fflush(stdout);
}

// One engine process at one size; false when a reply did not come.
bool misura(const std::string& bin, int mb, int pedoni, int mosse, int movetime) {
    Motore m;
    if (!m.avvia(bin)) {
        fprintf(stderr, "hashbench: cannot start %s\n", bin.c_str());
        return false;
    }
    bool ok = false;
    std::string riga;
    char testo[64];
    m.invia("uci");
    if (m.aspetta("uciok", LIMITE) >= 0) {
        snprintf(testo, sizeof testo, "setoption name Hash value %d", mb);
        m.invia(testo);
        const double t = m.aspetta("Optional Hash", LIMITE, &riga);
        printf("Hash %d MB (%s)\n", mb, t < 0 ? "no reply" : riga.c_str());
        riporta("setoption Hash", t);
        ok = t >= 0;
    }
    if (ok && pedoni) {
        snprintf(testo, sizeof testo, "setoption name PawnsZobrist value %d", pedoni);
        m.invia(testo);
        const double t = m.aspetta("Optional PawnsZobrist", LIMITE, &riga);
        printf("  (%s)\n", t < 0 ? "no reply" : riga.c_str());
        riporta("setoption PawnsZobrist", t);
        ok = t >= 0;
    }
    if (ok) {
        m.invia("ucinewgame");
        m.invia("isready");
        const double t = m.aspetta("readyok", LIMITE);
        riporta("ucinewgame + isready", t);
        ok = t >= 0;
    }
    std::string partita = "position startpos moves";
    double peggiore = 0;
    for (int i = 1; ok && i <= mosse; i++) {
        m.invia(partita);
        snprintf(testo, sizeof testo, "go movetime %d", movetime);
        m.invia(testo);
        const double t = m.aspetta("bestmove", LIMITE, &riga);
        snprintf(testo, sizeof testo, "go movetime %d #%d", movetime, i);
        riporta(testo, t);
        ok = t >= 0;
        if (t > peggiore) peggiore = t;
        char mossa[16] = "";
        if (ok && sscanf(riga.c_str(), "bestmove %15s", mossa) == 1 && strcmp(mossa, "NULL") != 0)
            partita += std::string(" ") + mossa;
        else if (ok)
            break;  // the game is over
    }
    if (ok) {
        printf("  slowest move %.1f ms, resident %ld MB\n", peggiore * 1000, m.residente_mb());
        // The same again on the table the moves have filled.
        m.invia("ucinewgame");
        m.invia("isready");
        riporta("ucinewgame + isready", m.aspetta("readyok", LIMITE));
        printf("  after the new game, resident %ld MB\n", m.residente_mb());
    }
    fflush(stdout);
    m.chiudi();
    return ok;
}

int esegui_hashbench(int argc, char** argv) {
    std::string bin = motore_vicino();
    int mosse = 10, movetime = 200, pedoni = 0;
    std::vector<int> misure;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--bin") && i + 1 < argc) bin = argv[++i];
        else if (!strcmp(argv[i], "--moves") && i + 1 < argc) mosse = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--movetime") && i + 1 < argc) movetime = atoi(argv[++i]);
        else if (!strcmp(argv[i], "--pawns") && i + 1 < argc) pedoni = atoi(argv[++i]);
        else if (atoi(argv[i]) >= 1 && atoi(argv[i]) <= 16384) misure.push_back(atoi(argv[i]));
        else {
            fprintf(stderr, "hashbench: sizes are 1 to 16384 MB; options --bin PATH, --moves N, --movetime MS, --pawns MB\n");
            return 2;
        }
    }
    if (mosse < 1 || movetime < 1 || pedoni < 0 || pedoni > 1024) {
        fprintf(stderr, "hashbench: --moves and --movetime must be positive, --pawns 1 to 1024\n");
        return 2;
    }
    if (misure.empty()) misure = {32, 1024, 4096, 16384};
    signal(SIGPIPE, SIG_IGN);
    printf("engine %s, %d moves of go movetime %d per size\n", bin.c_str(), mosse, movetime);
    bool tutto = true;
    for (int mb : misure) tutto = misura(bin, mb, pedoni, mosse, movetime) && tutto;
    return tutto ? 0 : 1;
}

ComandoTool cmd("hashbench", "[--bin PATH] [--moves N] [--movetime MS] [--pawns MB] [MB...]: new game and move times per Hash size",
                esegui_hashbench);

}  // namespace
