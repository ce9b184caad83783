// The eval, key and evalbench subcommands of the developer tool.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "comune/processo.h"

namespace {

// The line read back field by field and printed again in the documented
// format: equal only when every field has its exact form.
bool forma_eval(const std::string& r) {
    int v, p;
    unsigned pietras;
    unsigned long long x[6];
    if (sscanf(r.c_str(),
               "valu=%d posizionale=%d pietras=0x%x attacco_bianco=0x%llx attacco_nero=0x%llx "
               "bianco_re_scacco=0x%llx nero_re_scacco=0x%llx bianco_xray=0x%llx nero_xray=0x%llx",
               &v, &p, &pietras, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5]) != 9)
        return false;
    char b[400];
    snprintf(b, sizeof b,
             "valu=%d posizionale=%d pietras=0x%02x attacco_bianco=0x%016llx attacco_nero=0x%016llx "
             "bianco_re_scacco=0x%016llx nero_re_scacco=0x%016llx bianco_xray=0x%016llx nero_xray=0x%016llx",
             v, p, pietras, x[0], x[1], x[2], x[3], x[4], x[5]);
    return r == b;
}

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
    EXPECT_TRUE(forma_eval(r[1])) << r[1];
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
    unsigned long long z, pz;
    unsigned m;
    int o, e2;
    ASSERT_EQ(sscanf(r[0].c_str(), "zobrist=0x%llx pedone=0x%llx materiale=0x%x statico_o=%d statico_e=%d", &z, &pz, &m,
                     &o, &e2),
              5)
        << r[0];
    char b[200];
    snprintf(b, sizeof b, "zobrist=0x%016llx pedone=0x%016llx materiale=0x%08x statico_o=%d statico_e=%d", z, pz, m, o,
             e2);
    EXPECT_EQ(r[0], b);
    EXPECT_EQ(m, 0x06683f20u);
    EXPECT_EQ(o, 0);
    EXPECT_EQ(e2, 0);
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
