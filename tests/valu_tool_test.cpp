// The eval, key and evalbench subcommands of the developer tool.
#include <gtest/gtest.h>

#include <regex>

#include "processo.h"

namespace {

TEST(ValuTool, EvalStampaUnaRigaPerFen) {
    const Esito e = esegui(ZOLVANE_TOOL, {"eval"},
                           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
                           "\n"
                           "1R2k3/8/8/8/8/8/8/7K b - -\n");
    ASSERT_EQ(e.status, 0) << e.err;
    const auto r = righe(e.out);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0],
              "valu=0 posizionale=0 pietras=0x03 attacco_bianco=0x0000000000ffff7e attacco_nero=0x7effff0000000000 "
              "bianco_re_scacco=0x0000000000000000 nero_re_scacco=0x0000000000000000 "
              "bianco_xray=0x0000000000000000 nero_xray=0x0000000000000000");
    // A FEN without its counters still reads; the rook's check shows in
    // the check set and its two squares in the x-ray set.
    EXPECT_NE(r[1].find("nero_re_scacco=0x0200000000000000"), std::string::npos) << r[1];
    EXPECT_NE(r[1].find("bianco_xray=0x0c00000000000000"), std::string::npos) << r[1];
    const std::regex forma(
        "valu=-?[0-9]+ posizionale=-?[0-9]+ pietras=0x[0-9a-f]{2}( [a-z_]+=0x[0-9a-f]{16}){6}");
    EXPECT_TRUE(std::regex_match(r[1], forma)) << r[1];
}

TEST(ValuTool, EvalDagliArgomenti) {
    const Esito e = esegui(ZOLVANE_TOOL, {"eval", "3k4/8/3K4/3P4/8/8/8/8 b - - 0 1"}, "");
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out.substr(0, 24), "valu=-585 posizionale=0 ");
}

TEST(ValuTool, KeyDellaPosizioneIniziale) {
    const Esito e = esegui(ZOLVANE_TOOL, {"key"}, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n");
    ASSERT_EQ(e.status, 0) << e.err;
    const auto r = righe(e.out);
    ASSERT_EQ(r.size(), 1u);
    // Full material: index 419903 in bits 8 and up, phase 32 in the low byte.
    EXPECT_TRUE(std::regex_match(
        r[0], std::regex("zobrist=0x[0-9a-f]{16} pedone=0x[0-9a-f]{16} materiale=0x06683f20 statico_o=0 statico_e=0")))
        << r[0];
}

TEST(ValuTool, EvalbenchCorto) {
    const Esito e = esegui(ZOLVANE_TOOL, {"evalbench", "1000"}, "");
    ASSERT_EQ(e.status, 0) << e.err;
    const auto r = righe(e.out);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_NE(r[0].find("pawn hash warm"), std::string::npos);
    EXPECT_NE(r[1].find("pawn hash cold"), std::string::npos);
}

}  // namespace
