// `zolvane-tool qsearch`: tactics score as expected, and the mirrored
// positions score the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comune/mosse_aiuto.h"
#include "comune/processo.h"

namespace {

using mosse_aiuto::specchio_fen;

// Ra8 mates: a quiet check.
const char* MATTO_TRAVERSA = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";

// Tactics through the tool, and the mirrored positions score the same (node
// counts may differ: equal ordering keys fall back on the move bits).
struct Esito_q {
    int score = 0;
    std::string mossa;
    unsigned long long nodi = 0;
};

std::vector<Esito_q> qsearch(const std::vector<std::string>& fens) {
    std::string in;
    for (auto& f : fens) in += f + "\n";
    Esito e = esegui(ZOLVANE_TOOL, {"qsearch"}, in);
    EXPECT_EQ(e.status, 0) << e.err;
    std::vector<Esito_q> r;
    for (auto& riga : righe(e.out)) {
        if (riga.rfind("score ", 0) != 0) continue;
        Esito_q q;
        char m[16] = {0};
        sscanf(riga.c_str(), "score %d move %15s nodes %llu", &q.score, m, &q.nodi);
        q.mossa = m;
        r.push_back(q);
    }
    EXPECT_EQ(r.size(), fens.size()) << e.out;
    return r;
}

TEST(QuiescenzaTool, TacticsScoreAsExpected) {
    const struct {
        const char* fen;
        int minimo, massimo;
        const char* mossa;
    } casi[] = {
        // A queen left hanging to a pawn.
        {"4k3/p7/8/3q4/4P3/8/P7/4K3 w - - 0 1", 0, 400, "e4d5"},
        // Pawn takes a knight defended by a pawn; the knight then takes back the pawn.
        {"4k3/p7/4p3/3n4/4P3/2N5/P7/4K3 w - - 0 1", 200, 500, "e4d5"},
        // A rook takes a rook defended by a rook, which the second rook takes back.
        {"3rk3/3r4/8/8/8/8/3R4/3RK3 w - - 0 1", -100, 100, "NULL"},
        // Mate by a quiet check.
        {MATTO_TRAVERSA, 29999, 29999, "a1a8"},
    };
    std::vector<std::string> fens;
    for (auto& c : casi) {
        fens.push_back(c.fen);
        fens.push_back(specchio_fen(c.fen));
    }
    auto r = qsearch(fens);
    ASSERT_EQ(r.size(), fens.size());
    for (size_t i = 0; i < sizeof casi / sizeof casi[0]; i++) {
        const Esito_q &a = r[2 * i], &b = r[2 * i + 1];
        EXPECT_GE(a.score, casi[i].minimo) << casi[i].fen;
        EXPECT_LE(a.score, casi[i].massimo) << casi[i].fen;
        if (strcmp(casi[i].mossa, "NULL")) {
            EXPECT_EQ(a.mossa, casi[i].mossa) << casi[i].fen;
        }
        EXPECT_GT(a.nodi, 0u);
        EXPECT_EQ(b.score, a.score) << "mirror of " << casi[i].fen;
        EXPECT_EQ(b.mossa, a.mossa == "NULL" ? a.mossa : mosse_aiuto::specchio_mossa(a.mossa)) << "mirror of " << casi[i].fen;
    }
}

}  // namespace
