// Cut nodes: reductions of the first quiet moves, no pruning at depth 20, and a
// fail low exactly one below the bound.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"

using namespace nodi_aiuto;

// The first quiet moves of the ordinary list (cnt below 4) are reduced by 8
// half plies, later ones by more; none is searched deeper when all fail low.
TEST(NodoTagliato, FirstQuietMovesReducedBy8) {
    for (const std::string& fen : due_lati("4k3/pp3ppp/8/8/8/8/PP3PPP/4K3 w - - 0 1")) {
        posa(fen);
        const int abisso = 12;
        const int VALU = P->DIN->valu + 60;
        const std::vector<uint32_t> mosse = legali();
        ASSERT_EQ(cerca_nodo(TAGLIATO, VALU, abisso), VALU - 1) << fen;
        int massima = -1, a_otto = 0;
        for (uint32_t m : mosse) {
            const int d = profondita(chiave_dopo(m));
            massima = std::max(massima, d);
            a_otto += d == abisso - 8;
        }
        EXPECT_EQ(massima, abisso - 8) << fen;
        EXPECT_GE(a_otto, 1) << fen;
        EXPECT_LE(a_otto, 4) << fen;
    }
}

// At depth 20 nothing is pruned by gain or futility, however hopeless: every
// legal move is searched and leaves an entry behind.
TEST(NodoTagliato, NoGainPruningOrFutilityAtDepth20) {
    for (const std::string& fen : due_lati("qqq1k2r/8/8/8/8/3K4/P1P1P1PP/8 w - - 0 1")) {
        posa(fen);
        ASSERT_FALSE(sca());
        ASSERT_LT(P->DIN->valu, -3000) << "the margins of both rules would be passed: " << fen;
        const std::vector<uint32_t> mosse = legali();
        ASSERT_GE(mosse.size(), 7u);
        const int VALU = 29990;
        EXPECT_EQ(cerca_nodo(TAGLIATO, VALU, 20), VALU - 1);
        for (uint32_t m : mosse) EXPECT_GE(profondita(chiave_dopo(m)), 1) << testo(m) << " " << fen;
    }
}

TEST(NodoTagliato, FailLowIsExactlyValuMinusOne) {
    const char* const fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "4k3/pp3ppp/8/8/8/8/PP3PPP/4K3 w - - 0 1",
        "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1",
    };
    int cadute = 0;
    for (const char* f : fens)
        for (const std::string& fen : due_lati(f))
            for (Nodo n : {TAGLIATO, TOTALE, ESCLUDO})
                for (int abisso : {8, 10})
                    for (int margine : {30, 200, 700}) {
                        posa(fen);
                        const int VALU = P->DIN->valu + margine;
                        const uint32_t escl = legali()[0];
                        const int v = cerca_nodo(n, VALU, abisso, escl);
                        if (v < VALU) {
                            EXPECT_EQ(v, VALU - 1) << nome(n) << " " << fen << " " << abisso << " " << margine;
                            cadute++;
                        }
                    }
    EXPECT_GT(cadute, 20);
}
