// Inputs that made the engine misbehave, kept as cases once the fault is
// mended (the fuzzer and the long-use tests find them).
#include <gtest/gtest.h>

#include <string>

#include "comune/processo.h"

namespace {

std::string bestmove(const std::string& out) {
    for (const auto& r : righe(out))
        if (r.rfind("bestmove ", 0) == 0) return r.substr(9);
    return "";
}

// A "stop" that lands before the root search has finished its first move
// (here: the stop is read at the first poll, after 4096 moves, while the
// first root move of a position full of queens is still being searched)
// answered "bestmove NULL" although the position has legal moves, which a
// GUI takes as an illegal move.
TEST(Regressione, StopBeforeTheFirstRootMoveStillAnswersAMove) {
    const char* const fen[] = {
        "2n1B3/K1Qr2P1/3bk2N/4p3/2p1P1N1/1q1R2n1/BBNQ2P1/nq1Qq3 w - - 11 151",
        "q4Q2/2P1B1PP/K4p2/B1PqP1Pr/8/1p2P3/k3P1Qp/1nQ4r w - - 59 190",
        "1Rqq4/1K3Bn1/1Q3B1R/p2P2PR/3P2Rr/bR2p1Bk/qpQnb3/4r2B w - a6 0 42",
    };
    for (const char* f : fen) {
        const Esito e = motore(std::string("position fen ") + f + "\ngo infinite\nstop\n");
        EXPECT_EQ(e.status, 0) << f;
        const std::string m = bestmove(e.out);
        EXPECT_FALSE(m.empty()) << f;
        EXPECT_NE(m, "NULL") << f;
    }
}

}  // namespace
