// `zolvane-tool search` at fixed depth: mates, a stalemate trap and a hanging
// queen from both sides, and node counts that repeat from run to run and in
// the test process.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comune/nodi_aiuto.h"
#include "comune/processo.h"

using namespace nodi_aiuto;

namespace {
struct Risultato {
    int score = 0;
    std::string mossa;
    unsigned long long nodes = 0;
};
std::vector<Risultato> strumento(const std::string& fens, int abisso) {
    Esito e = esegui(ZOLVANE_TOOL, {"search", std::to_string(abisso)}, fens, 300);
    EXPECT_EQ(e.status, 0) << e.err;
    std::vector<Risultato> r;
    for (const std::string& riga : righe(e.out)) {
        Risultato x;
        char m[16] = {0};
        if (sscanf(riga.c_str(), "score %d move %15s nodes %llu", &x.score, m, &x.nodes) == 3) {
            x.mossa = m;
            r.push_back(x);
        }
    }
    return r;
}
}  // namespace

TEST(StrumentoSearch, ChessSanity) {
    const struct {
        const char* fen;
        int score;
        const char* mossa;  // nullptr: any move
    } casi[] = {
        {"6k1/5ppp/8/8/8/8/2Q2PPP/2R3K1 w - - 0 1", 29999, "c2c8"},    // mate in 1
        {"2r3k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1", 29997, "d2d8"},  // mate in 2
        {"6k1/8/8/5K2/8/8/8/R7 w - - 0 1", 29995, nullptr},            // mate in 3
        {"7k/8/6K1/8/8/8/8/1R6 b - - 0 1", -29998, nullptr},           // mated in 1
        {"7k/5Q2/8/8/6r1/8/7P/7K b - - 0 1", 0, "g4g1"},               // stalemate trap
        {"4k3/pp6/8/3q4/4P3/8/PP6/R3K3 w - - 0 1", 0x7fffffff, "e4d5"},  // hanging queen
    };
    std::string fens;
    for (auto c : casi) fens += std::string(c.fen) + "\n" + specchio_fen(c.fen) + "\n";
    const std::vector<Risultato> r = strumento(fens, 16);
    ASSERT_EQ(r.size(), 2 * (sizeof casi / sizeof casi[0]));
    for (size_t i = 0; i < r.size(); i++) {
        auto c = casi[i / 2];
        if (c.score != 0x7fffffff) {
            EXPECT_EQ(r[i].score, c.score) << c.fen << (i % 2 ? " mirrored" : "");
        } else {
            EXPECT_GT(r[i].score, 400) << c.fen;
        }
        if (c.mossa) {
            EXPECT_EQ(r[i].mossa, i % 2 ? specchio_mossa(c.mossa) : std::string(c.mossa)) << c.fen;
        }
    }
}

TEST(StrumentoSearch, NodeCountsAreDeterministic) {
    const std::string fens =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n"
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n";
    const std::vector<Risultato> a = strumento(fens, 10), b = strumento(fens, 10);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].nodes, b[i].nodes);
        EXPECT_EQ(a[i].score, b[i].score);
        EXPECT_EQ(a[i].mossa, b[i].mossa);
        EXPECT_GT(a[i].nodes, 0u);
    }
    // In process as well: a new game gives the same count again.
    posa("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    cerca_pv(-30000, 30000, 10);
    EXPECT_EQ(P->nodes, a[1].nodes);
}
