// `zolvane-tool pawns` and `zolvane-tool material`: the pawn record and the
// material entry of a position.
#include <gtest/gtest.h>

#include "comune/processo.h"

namespace {

TEST(Strumento, PawnsEMaterial) {
    Esito p = esegui(ZOLVANE_TOOL, {"pawns", "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1"}, "");
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(p.out.find("puntos 7/-44\n"), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("bianco_re_periglio 139/0\n"), std::string::npos) << p.out;
    EXPECT_NE(p.out.find("bianco_pedone_libero_linea 0x10 e\n"), std::string::npos) << p.out;
    // FENs from standard input, one per line; the counters may be left out.
    Esito m = esegui(ZOLVANE_TOOL, {"material"}, "4k3/8/8/8/8/8/4P3/4K3 w - -\n4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1\n");
    EXPECT_EQ(m.status, 0);
    EXPECT_NE(m.out.find("indice 5184\nfase 0\nvalu 125\nsegno 184\npietras 0x1c\n"), std::string::npos) << m.out;
    EXPECT_NE(m.out.find("indice fuori tabella (conteggio semplice)\nfase 12\nvalu 1950\nsegno 128\npietras 0x02\n"),
              std::string::npos)
        << m.out;
}

}  // namespace
