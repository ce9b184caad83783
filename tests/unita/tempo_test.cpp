// Time allocation of "go" and the stop decision.
#include <gtest/gtest.h>

#include <csetjmp>

#include "board/mossa_fare.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/opzioni.h"
#include "frontend/parametri.h"
#include "search/guida.h"
#include "search/nodo_alto.h"
#include "search/tempo.h"
#include "sistema/orologio.h"

namespace {

struct Limiti {
    int64_t assoluta, desiderata, battaglia, facile, ordinaria;
    int32_t abisso;
    int analisi;
};

Limiti go(const char* riga, bool bianco = true) {
    tipo_posizione P{};
    P.bianco_en_mossa = bianco ? 1 : 0;
    cerca_inizializzazione(&P, riga);
    return {ORA_ASSOLUTA, ORA_DESIDERATA, ORA_BATTAGLIA, ORA_FACILE, ORA_ORDINARIA, LIMITI.abisso, ANALISI};
}

constexpr int64_t N = ORA_NESSUNA;

void confronta(const Limiti& l, const Limiti& atteso, const char* riga) {
    EXPECT_EQ(l.assoluta, atteso.assoluta) << riga;
    EXPECT_EQ(l.desiderata, atteso.desiderata) << riga;
    EXPECT_EQ(l.battaglia, atteso.battaglia) << riga;
    EXPECT_EQ(l.facile, atteso.facile) << riga;
    EXPECT_EQ(l.ordinaria, atteso.ordinaria) << riga;
    EXPECT_EQ(l.abisso, atteso.abisso) << riga;
    EXPECT_EQ(l.analisi, atteso.analisi) << riga;
}

TEST(Tempo, ClockTimesGiveTheDocumentedLimits) {
    struct {
        const char* riga;
        bool bianco;
        Limiti atteso;
    } casi[] = {
        // 60 s each, sudden death.
        {"go wtime 60000 btime 60000", true, {29990000, 1363181, 1363181, 340795, 1022385, 255, 0}},
        // The same with 40 moves to go: m is lowered to 25.
        {"go wtime 60000 btime 60000 movestogo 40", true, {29612244, 2400000, 2400000, 600000, 1800000, 255, 0}},
        {"go wtime 8000 btime 1", true, {3990000, 181363, 181363, 45340, 136022, 255, 0}},
        // Only the increment of the side to move counts, wherever the words stand.
        {"go winc 2000 binc 9000 btime 1 wtime 8000", true, {3990000, 2181363, 2181363, 545340, 1636022, 255, 0}},
        {"go wtime 1 winc 9000 btime 8000 binc 2000", false, {3990000, 2181363, 2181363, 545340, 1636022, 255, 0}},
        // The target never exceeds the hard limit.
        {"go wtime 8000 winc 9000", true, {3990000, 3990000, 3990000, 997500, 2992500, 255, 0}},
        // A zero or negative movestogo counts as not given.
        {"go wtime 60000 movestogo 0", true, {29990000, 1363181, 1363181, 340795, 1022385, 255, 0}},
        {"go wtime 60000 movestogo -3", true, {29990000, 1363181, 1363181, 340795, 1022385, 255, 0}},
        // One move to go: T * 1 / 1 - min(T / 10, 1 s).
        {"go wtime 5000 movestogo 1", true, {4500000, 4500000, 4500000, 1125000, 3375000, 255, 0}},
        // The clock computation overrides movetime.
        {"go movetime 1000 wtime 8000", true, {3990000, 181363, 181363, 45340, 136022, 255, 0}},
        // Only the other side's clock: analysis.
        {"go btime 8000", true, {N, N, N, N, N, 255, 1}},
    };
    for (auto& c : casi) confronta(go(c.riga, c.bianco), c.atteso, c.riga);
}

TEST(Tempo, DepthMovetimeAndInfinite) {
    struct {
        const char* riga;
        int64_t assoluta;
        int32_t abisso;
    } casi[] = {
        {"go movetime 1000", 1000000, 255},
        {"go movetime 1", 1000, 255},
        {"go movetime 0", 1000, 255},
        {"go movetime x", 1000, 255},
        {"go depth 5", N, 5},
        {"go depth 1", N, 1},
        {"go depth 0", N, 1},
        {"go depth -7", N, 1},
        {"go depth", N, 1},
        {"go depth 99999999999", N, 255},
        {"go infinite", N, 255},
        {"go", N, 255},
        {"go  depth  6   movetime 250 ", 250000, 6},
        // Only blanks separate words; a value reads its leading digits.
        {"go depth 5\r", N, 5},
        {"go depth 4\t7", N, 4},
    };
    for (auto& c : casi) {
        Limiti l = go(c.riga);
        EXPECT_EQ(l.assoluta, c.assoluta) << c.riga;
        EXPECT_EQ(l.abisso, c.abisso) << c.riga;
        EXPECT_EQ(l.analisi, 1) << c.riga;
        EXPECT_EQ(l.desiderata, N) << c.riga;
        EXPECT_EQ(l.battaglia, N) << c.riga;
        EXPECT_EQ(l.facile, N) << c.riga;
        EXPECT_EQ(l.ordinaria, N) << c.riga;
    }
}

TEST(Tempo, EveryGoResetsTheLimits) {
    go("go wtime 8000 depth 3");
    Limiti l = go("go");
    EXPECT_EQ(l.assoluta, N);
    EXPECT_EQ(l.desiderata, N);
    EXPECT_EQ(l.abisso, 255);
    EXPECT_EQ(l.analisi, 1);
}

// Calls risolvere_termine as a search would, with the clock `trascorso`
// microseconds after the start (and `dal_colpo` after a ponder hit, if one
// came); true when it stopped the search.
bool ferma(int d, int64_t trascorso, int64_t dal_colpo = -1) {
    tipo_posizione P{};
    P.bianco_en_mossa = 1;
    salto_ok = 1;
    OROLOGIO = orologio() - trascorso;
    OROLOGIO_TEMPO = dal_colpo < 0 ? OROLOGIO : orologio() - dal_colpo;
    INVIO = trascorso;  // no status line
    if (setjmp(J)) {
        salto_ok = 0;
        return true;
    }
    risolvere_termine(&P, d);
    salto_ok = 0;
    return false;
}

TEST(Tempo, StopDecision) {
    go("go depth 5");
    EXPECT_FALSE(ferma(4, 0));
    EXPECT_TRUE(ferma(5, 0));  // the depth limit holds inside the first seven iterations
    EXPECT_FALSE(ferma(0, 0));

    go("go movetime 1000");
    EXPECT_FALSE(ferma(0, 900000));
    EXPECT_TRUE(ferma(0, 1100000));   // the periodic call tests the hard limit
    EXPECT_FALSE(ferma(7, 5000000));  // iterations 1 to 7 always complete
    EXPECT_FALSE(ferma(1, 5000000));
    EXPECT_TRUE(ferma(8, 1100000));

    go("go wtime 60000 btime 60000");  // target 1363181, easy 340795, ordinary 1022385
    FACILE = MOSSA_BATTAGLIA = MOSSA_BRUTTA = 0;
    EXPECT_FALSE(ferma(8, 950000));
    EXPECT_TRUE(ferma(8, 1022385));
    EXPECT_FALSE(ferma(0, 1022385));  // the periodic call tests only the hard limit
    MOSSA_BATTAGLIA = 1;               // contested: run to the target
    EXPECT_FALSE(ferma(8, 1300000));
    EXPECT_TRUE(ferma(8, 1363181));
    MOSSA_BRUTTA = 1;                  // in trouble: run to the hard limit
    EXPECT_FALSE(ferma(8, 20000000));
    EXPECT_TRUE(ferma(8, 29990001));
    MOSSA_BATTAGLIA = MOSSA_BRUTTA = 0;
    FACILE = 1;
    EXPECT_FALSE(ferma(8, 300000));
    EXPECT_TRUE(ferma(8, 340795));
    FACILE = 0;
}

TEST(Tempo, TheLimitsRecord) {
    go("go nodes 5000 mate 3 ponder searchmoves wtime 60000 infinite movetime 300");
    EXPECT_EQ(LIMITI.nodi, 5000u);
    EXPECT_EQ(LIMITI.matto, 3);
    EXPECT_TRUE(LIMITI.ponder);
    EXPECT_TRUE(LIMITI.infinito);
    EXPECT_EQ(LIMITI.wtime, 60000000);
    EXPECT_EQ(LIMITI.movetime, 300000);
    EXPECT_EQ(LIMITI.n_mosse, 0);  // no position here: no move is legal
    EXPECT_EQ(ORA_ASSOLUTA, 29990000);  // the clock rules, as without the new words
    go("go nodes 0 mate -2 perft 0");
    EXPECT_EQ(LIMITI.nodi, 1u);
    EXPECT_EQ(LIMITI.matto, 1);
    EXPECT_EQ(LIMITI.perft, 1);
    EXPECT_FALSE(LIMITI.ponder);
    go("go");
    EXPECT_EQ(LIMITI.nodi, 0u);
    EXPECT_EQ(LIMITI.matto, 0);
    EXPECT_EQ(LIMITI.perft, 0);
    EXPECT_EQ(LIMITI.movetime, N);
}

TEST(Tempo, MoveOverheadComesOffTheOwnClock) {
    MARGINE_MS = 100;
    Limiti l = go("go wtime 60100 btime 1000");
    EXPECT_EQ(l.assoluta, 29990000);
    EXPECT_EQ(l.desiderata, 1363181);
    // With moves to go as well: as 5000 ms with one move to go.
    l = go("go wtime 5100 btime 1000 movestogo 1");
    EXPECT_EQ(l.assoluta, 4500000);
    EXPECT_EQ(l.desiderata, 4500000);
    // Less than the overhead: nothing left, an answer at once.
    l = go("go wtime 50 btime 1000");
    EXPECT_LT(l.assoluta, 0);
    EXPECT_LT(ORA_LIMITE, 0);
    MARGINE_MS = 0;
    EXPECT_EQ(go("go wtime 60000 btime 60000").assoluta, 29990000);
}

// The clock's bound: the own clock less Move Overhead, 0.5 ms of latency and
// 30 ms for each move still to pay for (the next ten in sudden death; those
// up to the control and the first after it with moves to go, five at
// least). Every limit above it comes down to it; below it they are as
// before.
TEST(Tempo, TheClockBoundCapsEveryLimit) {
    struct {
        const char* riga;
        int64_t limite;
        Limiti atteso;
        uint64_t maschera;  // the poll interval, in White moves less one
    } casi[] = {
        // Far above every limit: nothing changes.
        {"go wtime 60000 btime 60000", 59699500, {29990000, 1363181, 1363181, 340795, 1022385, 255, 0}, 4095},
        {"go wtime 60000 movestogo 40", 58799500, {29612244, 2400000, 2400000, 600000, 1800000, 255, 0}, 4095},
        {"go wtime 700 btime 700", 399500, {340000, 15454, 15454, 3863, 11590, 255, 0}, 4095},
        {"go wtime 1000 movestogo 10", 699500, {426315, 100000, 100000, 25000, 75000, 255, 0}, 4095},
        // The bound comes below the hard limit, with an increment too, and
        // below the target before a control.
        {"go wtime 500 btime 500", 199500, {199500, 10909, 10909, 2727, 8181, 255, 0}, 4095},
        {"go wtime 500 winc 10", 199500, {199500, 20909, 20909, 5227, 15681, 255, 0}, 4095},
        {"go wtime 400 movestogo 10", 99500, {99500, 40000, 40000, 10000, 30000, 255, 0}, 255},
        // The last move before the control keeps five moves' reserve.
        {"go wtime 300 movestogo 1", 149500, {149500, 149500, 149500, 67500, 149500, 255, 0}, 4095},
        {"go wtime 1000 movestogo 1", 849500, {849500, 849500, 849500, 225000, 675000, 255, 0}, 4095},
        // Below the reserve: every limit at the bound, below zero; the 5 ms
        // minimum yields to it.
        {"go wtime 200 movestogo 10", -100500, {-100500, -100500, -100500, -100500, -100500, 255, 0}, 255},
        {"go wtime 60 btime 60", -240500, {-240500, -240500, -240500, -240500, -240500, 255, 0}, 255},
        {"go wtime 1 btime 1 movestogo 1", -149500, {-149500, -149500, -149500, -149500, -149500, 255, 0}, 255},
        {"go wtime -100", -400500, {-400500, -400500, -400500, -400500, -400500, 255, 0}, 255},
        // A node limit keeps its poll interval, so that it stops where it did.
        {"go wtime 400 movestogo 10 nodes 5000", 99500, {99500, 40000, 40000, 10000, 30000, 255, 0}, 4095},
        // No clock for the side to move: no bound; a short movetime polls
        // more often.
        {"go btime 10", N, {N, N, N, N, N, 255, 1}, 4095},
        {"go movetime 10", N, {10000, N, N, N, N, 255, 1}, 255},
        {"go movetime 100", N, {100000, N, N, N, N, 255, 1}, 4095},
        {"go depth 5", N, {N, N, N, N, N, 5, 1}, 4095},
    };
    for (auto& c : casi) {
        confronta(go(c.riga), c.atteso, c.riga);
        EXPECT_EQ(ORA_LIMITE, c.limite) << c.riga;
        EXPECT_EQ(NODE_CHECK_MASCHERA, c.maschera) << c.riga;
        EXPECT_EQ(orologio_corto(), c.limite < 100000) << c.riga;
    }
    go("go depth 1");
}

TEST(Tempo, TheClockBoundHoldsInEveryIteration) {
    go("go wtime 400 movestogo 10");  // bound 99.5 ms
    FACILE = MOSSA_BATTAGLIA = MOSSA_BRUTTA = 0;
    EXPECT_FALSE(ferma(-1, 0));      // the root moves are ready: time is left
    // A false case keeps a millisecond below its bound: the clock runs on
    // between the test's reading and the decision's (much in the sanitizer
    // builds, on a loaded machine).
    EXPECT_FALSE(ferma(3, 48500));   // an early iteration that used less than half
    EXPECT_TRUE(ferma(3, 49750));    // half: the next would not fit
    EXPECT_FALSE(ferma(0, 98500));
    EXPECT_TRUE(ferma(0, 99501));    // the periodic call, inside the first seven
    EXPECT_FALSE(ferma(-1, 99501));  // (before the first iteration only the answer at once counts)
    EXPECT_TRUE(ferma(-1, 394501));
    go("go wtime 60 btime 60");      // below the reserve: the first iteration only
    EXPECT_FALSE(ferma(-1, 0));
    EXPECT_TRUE(ferma(1, 0));
    EXPECT_TRUE(ferma(0, 0));
    go("go wtime 5 btime 5");        // under 5 ms: at once
    EXPECT_TRUE(ferma(-1, 0));
    // Not short: the first seven iterations complete as before.
    go("go wtime 60000 btime 60000");
    EXPECT_FALSE(ferma(7, 5000000));
    EXPECT_FALSE(ferma(-1, 5000000));
    // No clock: no bound.
    go("go movetime 1000");
    EXPECT_FALSE(ferma(-1, 5000000));
    EXPECT_FALSE(ferma(7, 5000000));
    go("go depth 1");
}

// (That a ponder search keeps the clock rules off is shown end to end: here
// the input has ended, which ends a ponder search at once.)
TEST(Tempo, NodeLimitAndTheClockFromThePonderHit) {
    go("go wtime 60000 btime 60000 nodes 1000");
    FACILE = MOSSA_BATTAGLIA = MOSSA_BRUTTA = 0;
    ROOT_POSIZIONE0.nodes = 999;
    EXPECT_FALSE(ferma(0, 0));
    ROOT_POSIZIONE0.nodes = 1000;
    EXPECT_TRUE(ferma(0, 0));  // the periodic call
    EXPECT_TRUE(ferma(3, 0));  // and inside the first seven iterations
    ROOT_POSIZIONE0.nodes = 0;
    // After a ponder hit the clock counts from it: target 1363181,
    // ordinary 1022385, hard limit 29990000.
    EXPECT_FALSE(ferma(8, 40000000, 950000));
    EXPECT_TRUE(ferma(8, 40000000, 1022385));
    EXPECT_FALSE(ferma(0, 40000000, 29000000));
    EXPECT_TRUE(ferma(0, 1000, 29990001));
}

TEST(Tempo, NothingHappensOutsideASearch) {
    go("go depth 3");
    salto_ok = 0;
    tipo_posizione P{};
    risolvere_termine(&P, 3);
    cerca_alt();
    SUCCEED();
}

}  // namespace
