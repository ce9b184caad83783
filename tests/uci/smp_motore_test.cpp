// The parallel search through the engine binary: same results as the serial
// search on one thread, legal moves on two to four, threads created once, and
// long mixed sessions of searches, stops and option changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "comune/dialogo.h"
#include "comune/processo.h"

namespace {

// ThreadSanitizer's runtime starts a thread of its own with the first
// thread the engine creates.
#ifdef __SANITIZE_THREAD__
constexpr int FILI_SANITIZER = 1;
#else
constexpr int FILI_SANITIZER = 0;
#endif

// Middlegames, an opening, endgames and a side in check.
const char* const FEN[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/p1p5/1p5p/1P5p/8/PPP2K1p/4R1rk w - - 0 1",
    "rnbqk1nr/pppp1ppp/8/4p3/1b1P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 3",
};

// Resident memory, main-thread stack and thread count of a process.
struct Stato {
    long rss_kb = -1, stk_kb = -1;
    int threads = -1;
};

Stato stato(pid_t pid) {
    Stato s;
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string chiave;
    while (f >> chiave) {
        if (chiave == "VmRSS:") f >> s.rss_kb;
        else if (chiave == "VmStk:") f >> s.stk_kb;
        else if (chiave == "Threads:") f >> s.threads;
    }
    return s;
}

std::vector<std::string> parole(const std::string& r) {
    std::istringstream in(r);
    std::vector<std::string> v;
    std::string w;
    while (in >> w) v.push_back(w);
    return v;
}

// The word after `chiave` in a line, "" if absent.
std::string dopo(const std::string& riga, const std::string& chiave) {
    auto v = parole(riga);
    for (size_t i = 0; i + 1 < v.size(); i++)
        if (v[i] == chiave) return v[i + 1];
    return "";
}

// The lines of one search that do not depend on the clock: every info line
// but the once-a-second status line, with its time and nps fields dropped.
std::vector<std::string> senza_orologio(const std::vector<std::string>& righe) {
    std::vector<std::string> r;
    for (const std::string& x : righe) {
        if (x.find("cpuload") != std::string::npos) continue;
        auto v = parole(x);
        std::string s;
        for (size_t i = 0; i < v.size(); i++) {
            if ((v[i] == "time" || v[i] == "nps") && i + 1 < v.size()) {
                i++;
                continue;
            }
            s += v[i] + " ";
        }
        r.push_back(s);
    }
    return r;
}

std::string opzioni(int cpus) {
    return "setoption name TitanicMode value true\nsetoption name TitanicCPUsSizings value " +
           std::to_string(cpus) + "\n";
}

// One search: the lines up to and including bestmove (empty on a timeout).
std::vector<std::string> cerca(Dialogo& d, const std::string& comandi, double secondi = 120) {
    std::vector<std::string> righe;
    d.scrivi(comandi);
    if (!d.aspetta("bestmove", secondi, &righe)) return {};
    return righe;
}

struct Esito {
    std::string mossa;
    int cp = 0;
    bool matto = false;
};

Esito esito(const std::vector<std::string>& righe) {
    Esito e;
    if (righe.empty()) return e;
    e.mossa = dopo(righe.back(), "bestmove");
    for (const std::string& r : righe) {
        if (r.find(" pv ") == std::string::npos) continue;
        std::string c = dopo(r, "cp"), m = dopo(r, "mate");
        if (!c.empty()) e.cp = atoi(c.c_str()), e.matto = false;
        if (!m.empty()) e.matto = true, e.cp = atoi(m.c_str()) > 0 ? 30000 : -30000;
    }
    return e;
}

bool legale(const std::string& fen, const std::string& mossa) {
    auto P = nuova_posizione();
    imposta(P, fen);
    for (uint32_t m : mosse_legali(P))
        if (testo(m) == mossa) return true;
    return false;
}

TEST(SmpMotore, OneThreadInParallelModeIsTheSerialSearch) {
    for (const char* fen : {FEN[1], FEN[3], FEN[5]}) {
        const std::string go = std::string("position fen ") + fen + "\ngo depth 7\n";
        Dialogo seriale(ZOLVANE_BIN), parallelo(ZOLVANE_BIN);
        parallelo.scrivi(opzioni(1));
        auto a = cerca(seriale, go), b = cerca(parallelo, go);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        // The option reply, and otherwise exactly the same lines.
        auto risposta = std::find(b.begin(), b.end(), "Optional TitanicCPUsSizings 1");
        ASSERT_NE(risposta, b.end());
        b.erase(risposta);
        EXPECT_EQ(senza_orologio(a), senza_orologio(b)) << fen;
        EXPECT_EQ(stato(parallelo.pid).threads, stato(seriale.pid).threads);
    }
}

TEST(SmpMotore, TwoToFourThreadsFindLegalMovesAndWakeTheirThreads) {
    std::vector<Esito> seriale;
    {
        Dialogo d(ZOLVANE_BIN);
        for (const char* fen : FEN) seriale.push_back(esito(cerca(d, std::string("position fen ") + fen + "\ngo depth 8\n")));
    }
    for (int n = 2; n <= 4; n++) {
        Dialogo d(ZOLVANE_BIN);
        d.scrivi(opzioni(n) + "isready\n");
        ASSERT_TRUE(d.aspetta("readyok", 30));
        const int base = stato(d.pid).threads;  // before any search
        int dopo_prima = -1;
        for (size_t i = 0; i < std::size(FEN); i++) {
            Esito e = esito(cerca(d, std::string("position fen ") + FEN[i] + "\ngo depth 8\n"));
            ASSERT_FALSE(e.mossa.empty()) << n << " threads, " << FEN[i];
            EXPECT_TRUE(legale(FEN[i], e.mossa)) << e.mossa << " in " << FEN[i];
            // Not the serial search's tree, but the same judgement of the position.
            if (seriale[i].matto || e.matto)
                EXPECT_EQ(seriale[i].cp > 0, e.cp > 0) << FEN[i];
            else
                EXPECT_LE(abs(e.cp - seriale[i].cp), 150) << n << " threads, " << FEN[i];
            // Created by the first search, woken by the later ones.
            if (i == 0) {
                dopo_prima = stato(d.pid).threads;
                EXPECT_GE(dopo_prima - base, n - 1);
                EXPECT_LE(dopo_prima - base, n - 1 + FILI_SANITIZER);
            }
            EXPECT_EQ(stato(d.pid).threads, dopo_prima);
        }
        EXPECT_EQ(d.fine(60), 0);
    }
}

// A session such as a GUI would hold: searches to a depth, searches cut
// short by "stop", very short timed searches, "isready" and "ucinewgame"
// during searches, hash resizes and new positions between them. Every
// search must end with its bestmove; memory, stack and thread count must
// not grow from the start of the session to its end.
// Four threads through the documented options, more through Threads.
void sessione(int ricerche, uint64_t seme, int fili = 4) {
    Caso caso(seme);
    Dialogo d(ZOLVANE_BIN);
    d.scrivi((fili <= 4 ? opzioni(fili) : "setoption name Threads value " + std::to_string(fili) + "\n") +
             "setoption name Hash value 1\nisready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30));
    const int base = stato(d.pid).threads;  // before any search
    Stato inizio;
    for (int i = 0; i < ricerche; i++) {
        if (i == 20) {
            d.scrivi("setoption name Hash value 1\nisready\n");
            ASSERT_TRUE(d.aspetta("readyok", 30));
            inizio = stato(d.pid);
            EXPECT_GE(inizio.threads - base, fili - 1);
            EXPECT_LE(inizio.threads - base, fili - 1 + FILI_SANITIZER);
        }
        std::string prima;
        switch (caso.sotto(6)) {
        case 0: prima += "ucinewgame\n"; break;
        case 1: prima += "setoption name Hash value " + std::to_string(1 << caso.sotto(4)) + "\n"; break;
        default: break;
        }
        if (caso.sotto(3) == 0)
            prima += "position startpos moves e2e4 e7e5 g1f3 b8c6\n";
        else
            prima += std::string("position fen ") + FEN[caso.sotto((int)std::size(FEN))] + "\n";
        d.scrivi(prima);
        std::vector<std::string> righe;
        bool fatto = false;
        switch (caso.sotto(10)) {
        case 0:
        case 1:
        case 2:
            // Depths from 8 plies on split at the root's children.
            d.scrivi("go depth " + std::to_string(1 + caso.sotto(8)) + "\n");
            break;
        case 3:
        case 4:
            d.scrivi("go movetime " + std::to_string(1 + caso.sotto(5)) + "\n");
            break;
        default: {
            // Stopped early, with questions while it runs.
            d.scrivi(caso.sotto(2) ? "go depth 40\n" : "go infinite\n");
            usleep((useconds_t)(caso.sotto(30000)));
            if (caso.sotto(2)) d.scrivi("isready\n");
            usleep((useconds_t)(caso.sotto(10000)));
            d.scrivi(caso.sotto(4) ? "stop\n" : "ucinewgame\n");
            break;
        }
        }
        fatto = d.aspetta("bestmove", 120, &righe);
        ASSERT_TRUE(fatto) << "search " << i << " did not end";
    }
    d.scrivi("setoption name Hash value 1\nisready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30));
    Stato fine = stato(d.pid);
    EXPECT_EQ(fine.threads, inizio.threads);
    EXPECT_LE(fine.stk_kb, inizio.stk_kb + 64) << "main stack";
    // Each thread's evaluation cache and gain row (384 KB) become resident
    // as its searches fill them, which may take past the first searches;
    // under ThreadSanitizer with their shadow memory, four times as much.
    const long tabelle_kb = (long)fili * 384 * (FILI_SANITIZER ? 4 : 1);
    EXPECT_LE(fine.rss_kb, inizio.rss_kb + 8 * 1024 + tabelle_kb) << "resident memory";
    d.scrivi("quit\n");
    EXPECT_EQ(d.fine(120), 0);
}

TEST(SmpMotore, MixedSessionOfSearchesAndStops) { sessione(150, 1); }

TEST(SmpMotore, MixedSessionOfSearchesAndStopsLento) { sessione(2000, 2); }

// Three threads keep the rules of few threads, eight and sixteen have those
// of many.
TEST(SmpMotore, MixedSessionOfSearchesAndStopsOnThreeThreads) { sessione(100, 5, 3); }

TEST(SmpMotore, MixedSessionOfSearchesAndStopsOnEightThreads) { sessione(100, 6, 8); }

TEST(SmpMotore, MixedSessionOfSearchesAndStopsOnSixteenThreads) { sessione(100, 3, 16); }

TEST(SmpMotore, MixedSessionOfSearchesAndStopsOnSixteenThreadsLento) { sessione(2000, 4, 16); }

}  // namespace
