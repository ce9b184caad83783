// `zolvane-tool moves`: the lists of each generator, the picker's order and
// the exchange test, line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comune/processo.h"

namespace {

TEST(StrumentoMosse, Righe) {
    // White in check by a knight: the evasion line appears (castling and the
    // other quiet moves are listed as generated all the same); a line with
    // EPD text after ';', a blank line, and a four-field FEN.
    Esito e = esegui(ZOLVANE_TOOL, {"moves"},
                     "4k3/8/8/8/8/3n4/8/4K2R w K - 0 1\n"
                     "4k3/8/8/8/8/8/8/4K2R w K - 0 1 ; trailing EPD text\n"
                     "\n"
                     "4k3/8/8/8/8/8/8/4K2R b K -\n");
    ASSERT_EQ(e.status, 0) << e.err;
    const std::vector<std::string> attese{
        "captures:",
        "quiet: 08001106 080001c5 080001c6 080001cf 080001d7 080001df 080001e7 080001ef 080001f7 080081ff "
        "08000103 08000105 0800010b 0800010c",
        "evasions: 07000103 07000105 0700010b 0700010c",
        "checks: 000001ff",
        "picker: h1h8 e1g1 h1h7 h1h6 h1h5 h1h4 h1h3 h1h2 h1g1 h1f1 e1e2 e1d2 e1f1 e1d1",
        "see: e1g1=1 h1f1=1 h1g1=1 h1h2=1 h1h3=1 h1h4=1 h1h5=1 h1h6=1 h1h7=1 h1h8=1 e1d1=1 e1f1=1 e1d2=1 e1e2=1",
        "captures:",
        "quiet: 08001106 080001c5 080001c6 080001cf 080001d7 080001df 080001e7 080001ef 080001f7 080081ff "
        "08000103 08000105 0800010b 0800010c 0800010d",
        "checks: 000001ff",
        "picker: h1h8 e1g1 h1h7 h1h6 h1h5 h1h4 h1h3 h1h2 h1g1 h1f1 e1f2 e1e2 e1d2 e1f1 e1d1",
        "see: e1g1=1 h1f1=1 h1g1=1 h1h2=1 h1h3=1 h1h4=1 h1h5=1 h1h6=1 h1h7=1 h1h8=1 e1d1=1 e1f1=1 e1d2=1 e1e2=1 "
        "e1f2=1",
        "captures:",
        "quiet: 08000f33 08000f34 08000f35 08000f3b 08000f3d",
        "checks:",
        "picker: e8f8 e8d8 e8f7 e8e7 e8d7",
        "see: e8d7=1 e8e7=1 e8f7=1 e8d8=1 e8f8=1",
    };
    EXPECT_EQ(righe(e.out), attese);
}

}  // namespace
