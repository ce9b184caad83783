// `zolvane-tool perft`: counts, divide, per-leaf counting and Chess960 FENs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comune/processo.h"

namespace {

TEST(Perft, ToolReadsChess960Fens) {
    // Castling in the divide: the two-square text, or with --960 the king
    // taking its rook; a right off the usual array is always written so.
    const std::string fen = "4k3/8/8/8/8/8/8/R3K2R w HA - 0 1", fen960 = "4k3/8/8/8/8/8/8/RK5R w HA - 0 1";
    Esito e = esegui(ZOLVANE_TOOL, {"perft", "1", "--divide"}, fen + "\n");
    EXPECT_EQ(e.status, 0) << e.err;
    auto v = righe(e.out);
    EXPECT_TRUE(std::count(v.begin(), v.end(), "e1g1 1") && std::count(v.begin(), v.end(), "e1c1 1")) << e.out;
    e = esegui(ZOLVANE_TOOL, {"perft", "1", "--divide", "--960"}, fen + "\n" + fen960 + "\n");
    v = righe(e.out);
    EXPECT_TRUE(std::count(v.begin(), v.end(), "e1h1 1") && std::count(v.begin(), v.end(), "e1a1 1")) << e.out;
    EXPECT_TRUE(std::count(v.begin(), v.end(), "b1a1 1") && std::count(v.begin(), v.end(), "b1h1 1")) << e.out;
    e = esegui(ZOLVANE_TOOL, {"perft", "3"}, "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9\n");
    EXPECT_EQ(e.out, "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9 12189\n") << e.err;
}

TEST(Perft, ToolPrintsCountsAndDivide) {
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    Esito e = esegui(ZOLVANE_TOOL, {"perft", "3"}, fen + "\n" + "4k3/8/8/8/8/8/8/4K2R w K - 0 1 ;D3 1197\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, fen + " 8902\n4k3/8/8/8/8/8/8/4K2R w K - 0 1 1197\n");
    EXPECT_NE(e.err.find("nps"), std::string::npos);
    Esito foglia = esegui(ZOLVANE_TOOL, {"perft", "3", "--per-leaf"}, fen + "\n" + "4k3/8/8/8/8/8/8/4K2R w K - 0 1 ;D3 1197\n");
    EXPECT_EQ(foglia.status, 0);
    EXPECT_EQ(foglia.out, e.out);
    e = esegui(ZOLVANE_TOOL, {"perft", "2", "--divide"}, fen + "\n");
    auto v = righe(e.out);
    ASSERT_EQ(v.size(), 21u);
    EXPECT_EQ(v[0], "a2a4 20");  // list order: the double step comes before the single
    EXPECT_EQ(v[20], fen + " 400");
    EXPECT_EQ(esegui(ZOLVANE_TOOL, {"perft", "2", "--per-leaf", "--divide"}, fen + "\n").out, e.out);
    e = esegui(ZOLVANE_TOOL, {"perft", "2", "--bulk"}, fen + "\n");
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find("usage"), std::string::npos);
}

}  // namespace
