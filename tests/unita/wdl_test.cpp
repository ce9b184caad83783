// The win/draw/loss odds of UCI_ShowWDL: the model's triples, the material
// it counts, and the fixed triples of mates and table results.
#include <gtest/gtest.h>

#include "board/posizione.h"
#include "comune/aiuto.h"
#include "frontend/wdl.h"

namespace {

// Scores run in steps of 5 at each material count, so each triple is compared with that of the
// score 5 lower; the first is compared with itself.
TEST(Wdl, TripleSommanoMilleSonoMonotoneESimmetriche) {
    for (int m = 0; m <= 80; m++) {
        tipo_wdl prima = wdl_per_mille(WDL_MODELLO, -3000, m);
        for (int s = -3000; s <= 3000; s += 5) {
            const tipo_wdl w = wdl_per_mille(WDL_MODELLO, s, m), r = wdl_per_mille(WDL_MODELLO, -s, m);
            ASSERT_EQ(w.vinta + w.patta + w.persa, 1000) << m << " " << s;
            ASSERT_GE(w.patta, 0) << m << " " << s;
            ASSERT_GE(w.vinta, prima.vinta) << m << " " << s;
            ASSERT_LE(w.persa, prima.persa) << m << " " << s;
            // Checking one side is enough: the sweep also reaches -s, which covers the losses, and
            // equal sums of 1000 then make the draws agree.
            ASSERT_EQ(w.vinta, r.persa) << m << " " << s;
            prima = w;
        }
        EXPECT_EQ(wdl_per_mille(WDL_MODELLO, 20000, m).vinta, 1000) << m;
    }
    // The rates depend on the material.
    EXPECT_NE(wdl_per_mille(WDL_MODELLO, 100, 78).vinta, wdl_per_mille(WDL_MODELLO, 100, 20).vinta);
}

TEST(Wdl, MaterialeEPunteggiCerti) {
    prepara();
    Posizione P = nuova_posizione();
    // Expected counts add both sides with pawn 1, minor piece 3, rook 5 and queen 9: the start
    // position gives 2 * (8 + 12 + 10 + 9) = 78, and three minor pieces give 9.
    struct Caso {
        const char* fen;
        int materiale;
    } casi[] = {
        {FEN_INIZIALE, 78},
        {"8/8/8/6k1/8/8/8/KQ6 w - - 0 1", 9},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", 36},
        {"4k3/8/8/8/8/8/3BB3/1N2K3 w - - 0 1", 9},
    };
    for (const Caso& c : casi) {
        imposta(P, c.fen);
        EXPECT_EQ(wdl_materiale(P), c.materiale) << c.fen;
    }
    // With `tavola` set, 0 must be a sure draw and 20000 a sure win; 29999 must be certain without
    // it.
    struct Certo {
        int valu;
        bool tavola;
        tipo_wdl w;
    } certi[] = {
        {29999, false, {1000, 0, 0}}, {-29998, false, {0, 0, 1000}}, {20000, true, {1000, 0, 0}},
        {-20000, true, {0, 0, 1000}}, {0, true, {0, 1000, 0}},
    };
    for (const Certo& c : certi) {
        // P still holds the last position of `casi`.
        const tipo_wdl w = wdl_punteggio(P, c.valu, c.tavola);
        EXPECT_EQ(w.vinta, c.w.vinta) << c.valu;
        EXPECT_EQ(w.patta, c.w.patta) << c.valu;
        EXPECT_EQ(w.persa, c.w.persa) << c.valu;
    }
}

}  // namespace
