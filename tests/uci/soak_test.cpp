// Long use of one engine process: many searches from varied positions with
// new games and table resizes between them. The resident memory after the
// first search and at the end, both measured with the same table sizes,
// must stay within a few megabytes, and the leak checker of the sanitizer
// build must find nothing when the process quits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "board/posizione.h"
#include "comune/dialogo.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZER = true;  // freed memory is held back: resident size says nothing
#else
constexpr bool SANITIZER = false;
#endif

const char* const BASI[] = {
    nullptr,  // the start position
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/P6k/8/8/8/8/6Kp/8 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",  // mate
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",    // stalemate
};

struct Posizione_cercata {
    std::string riga;                 // the "position" command
    std::vector<std::string> legali;  // the legal moves there
};

// "position" lines: random games from the bases, written either as the
// move list or as the FEN reached.
std::vector<Posizione_cercata> posizioni(int n, Caso& caso) {
    auto P = nuova_posizione();
    std::vector<Posizione_cercata> v;
    for (int i = 0; i < n; i++) {
        const char* base = BASI[caso.sotto((int)(sizeof BASI / sizeof *BASI))];
        imposta(P, base ? base : FEN_INIZIALE);
        const auto mosse = partita_casuale(P, caso, caso.sotto(4) ? caso.sotto(40) : caso.sotto(200));
        Posizione_cercata p;
        for (uint32_t m : mosse_legali(P)) p.legali.push_back(testo(m));
        if (caso.sotto(2)) {
            p.riga = "position fen " + fen_di(P);
        } else {
            p.riga = base ? std::string("position fen ") + base : "position startpos";
            if (!mosse.empty()) p.riga += " moves";
            for (uint32_t m : mosse) p.riga += " " + testo(m);
        }
        v.push_back(p);
    }
    return v;
}

// Resident memory with the smallest tables, cleared: the same state at every
// measurement, whatever the sizes chosen in between.
long misura(Dialogo& d) {
    d.scrivi("setoption name Hash value 1\n");
    EXPECT_TRUE(d.aspetta("Optional Hash 1", 30 * LENTEZZA));
    d.scrivi("setoption name PawnsZobrist value 1\n");
    EXPECT_TRUE(d.aspetta("Optional PawnsZobrist 1", 30 * LENTEZZA));
    d.scrivi("ucinewgame\n");
    d.scrivi("isready\n");
    EXPECT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    return memoria_residente_kb(d.pid);
}

struct Prova {
    int ricerche;
    bool brevi;  // shallow searches only
};

void lunga_durata(const Prova& p) {
    Caso caso(20261222);
    const auto pos = posizioni(p.ricerche, caso);
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("uci\n");
    ASSERT_TRUE(d.aspetta("uciok", 30 * LENTEZZA));
    // The first search already runs on every thread, so that the workers
    // exist before the first measurement.
    d.scrivi("setoption name TitanicCPUsSizings value 4\n");
    ASSERT_TRUE(d.aspetta("Optional TitanicCPUsSizings 4", 30 * LENTEZZA));
    d.scrivi("setoption name TitanicMode value true\n");
    bool titanic = true;
    long primo = -1;
    int nuove = 0, hash = 0, pedoni = 0, fermate = 0;
    for (int i = 0; i < p.ricerche; i++) {
        if (i > 0) {
            if (caso.sotto(10) == 0) {
                d.scrivi("ucinewgame\n");
                nuove++;
            }
            if (caso.sotto(12) == 0) {
                const int mb = 1 << caso.sotto(7);
                d.scrivi("setoption name Hash value " + std::to_string(mb) + "\n");
                ASSERT_TRUE(d.aspetta("Optional Hash " + std::to_string(mb), 30 * LENTEZZA));
                hash++;
            }
            if (caso.sotto(12) == 0) {
                const int mb = 1 << caso.sotto(4);
                d.scrivi("setoption name PawnsZobrist value " + std::to_string(mb) + "\n");
                ASSERT_TRUE(d.aspetta("Optional PawnsZobrist " + std::to_string(mb), 30 * LENTEZZA));
                pedoni++;
            }
            if (caso.sotto(15) == 0) {
                titanic = !titanic;
                d.scrivi(std::string("setoption name TitanicMode value ") + (titanic ? "true" : "false") + "\n");
            }
        }
        std::string go;
        int ferma_ms = -1;  // "stop" after this many milliseconds
        if (caso.sotto(5) == 0) {
            // Ended by "stop": the jump out of the search must not leak.
            go = "go infinite";
            ferma_ms = caso.sotto(p.brevi ? 5 : 30);
            fermate++;
        } else if (p.brevi) {
            go = "go depth " + std::to_string(1 + caso.sotto(3));
        } else {
            switch (caso.sotto(3)) {
            case 0: go = "go depth " + std::to_string(2 + caso.sotto(6)); break;
            case 1: go = "go movetime " + std::to_string(5 + caso.sotto(26)); break;
            default: {
                const std::string t = std::to_string(1000 + caso.sotto(4000));
                go = "go wtime " + t + " btime " + t + " winc 10 binc 10";
            }
            }
        }
        const Posizione_cercata& q = pos[(size_t)i];
        d.scrivi(q.riga + "\n");
        d.scrivi(go + "\n");
        if (ferma_ms >= 0) {
            usleep((useconds_t)ferma_ms * 1000);
            d.scrivi("stop\n");
        }
        std::vector<std::string> lette;
        ASSERT_TRUE(d.aspetta("bestmove", 120 * LENTEZZA, &lette)) << "search " << i << ": " << q.riga << " / " << go
                                                                   << "\n" << d.err;
        // A legal move, or NULL where there is none.
        const std::string m = lette.back().substr(9);
        if (q.legali.empty()) EXPECT_EQ(m, "NULL") << q.riga;
        else EXPECT_NE(std::find(q.legali.begin(), q.legali.end(), m), q.legali.end()) << q.riga << " / " << go << ": " << m;
        if (i == 0) primo = misura(d);
    }
    const long ultimo = misura(d);
    d.scrivi("quit\n");
    EXPECT_EQ(d.fine(60 * LENTEZZA), 0);
    // Standard error stays empty: the leak checker reports here.
    EXPECT_EQ(d.err, "");

    printf("[ memory ] %d searches (%d stopped, %d new games, %d Hash and %d PawnsZobrist changes); resident with 1 MB tables "
           "after the first search: %ld kB, at the end: %ld kB, difference %+ld kB\n",
           p.ricerche, fermate, nuove, hash, pedoni, primo, ultimo, ultimo - primo);
    ASSERT_GT(primo, 0);
    ASSERT_GT(ultimo, 0);
    if (!SANITIZER) {
        EXPECT_LE(ultimo - primo, 4096) << "resident memory grew by more than 4 MB";
    }
}

// A pawn hash given up by a resize leaves no resident memory behind (it used
// to stay in the allocator's heap, up to twice the largest size freed).
TEST(Soak, PawnHashResizeGivesMemoryBack) {
    Dialogo d(ZOLVANE_BIN);
    const long prima = misura(d);
    for (const char* mb : {"8", "1", "4", "16", "2"}) {
        d.scrivi(std::string("setoption name PawnsZobrist value ") + mb + "\n");
        ASSERT_TRUE(d.aspetta("Optional PawnsZobrist", 30 * LENTEZZA));
        d.scrivi("ucinewgame\n");
    }
    const long dopo = misura(d);
    printf("[ memory ] resident with 1 MB tables before the resizes: %ld kB, after: %ld kB\n", prima, dopo);
    if (!SANITIZER) {
        EXPECT_LE(dopo - prima, 512);
    }
}

TEST(Soak, CentoRicercheBrevi) { lunga_durata({100, true}); }

TEST(Soak, MilleRicercheLento) { lunga_durata({1000, false}); }

}  // namespace
