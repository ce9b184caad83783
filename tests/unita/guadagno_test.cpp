// Positional-gain moves: the threshold and the order of the list.
#include <gtest/gtest.h>

#include <vector>

#include "comune/mosse_aiuto.h"

using namespace mosse_aiuto;

namespace {

std::vector<uint32_t> guadagni(tipo_posizione* P, int32_t av) {
    tipo_lista_mossa L[256];
    tipo_lista_mossa* fine = P->bianco_en_mossa ? guadagno_bianco(P, L, av) : guadagno_nero(P, L, av);
    std::vector<uint32_t> v;
    for (tipo_lista_mossa* l = L; l < fine; l++) v.push_back(l->mossa);
    EXPECT_EQ(fine->mossa, 0u);
    return v;
}

TEST(Guadagno, SogliaEOrdine) {
    for (bool nero : {false, true}) {
        const std::string base = "4k3/8/8/8/8/8/4P3/4K1N1 w - - 0 1";
        tipo_posizione* P = posizione(nero ? specchio_fen(base) : base);
        const int s = nero ? 56 : 0;
        const int cav = nero ? cavallo_nero : cavallo_bianco, ped = nero ? pedone_nero : pedone_bianco;
        auto M = [s](int da, int a) { return (uint32_t)((da ^ s) << 6 | (a ^ s)); };
        massimo_posizionale_guadagno[0][cav][M(G1, F3)] = 5;
        massimo_posizionale_guadagno[0][cav][M(G1, H3)] = -3;
        massimo_posizionale_guadagno[0][ped][M(E2, E4)] = 7;

        EXPECT_TRUE(guadagni(P, 8).empty());
        EXPECT_EQ(guadagni(P, 7), std::vector<uint32_t>{M(E2, E4) | 7u << 16});
        EXPECT_EQ(guadagni(P, 1), (std::vector<uint32_t>{M(E2, E4) | 7u << 16, M(G1, F3) | 5u << 16}));

        // With the threshold below zero a negative gain sorts first (its key
        // is 0xfffd), then the positive ones, then the zeros by move bits.
        auto v = guadagni(P, -3);
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v[0], M(G1, H3) | 0xfffdu << 16);
        EXPECT_EQ(v[1], M(E2, E4) | 7u << 16);
        EXPECT_EQ(v[2], M(G1, F3) | 5u << 16);
        for (size_t i = 3; i < v.size(); i++) {
            EXPECT_EQ(v[i] >> 16, 0u);
            EXPECT_GT(v[i - 1], v[i]);
        }
        // Every move onto an empty square: pawn 2, knight 2, king 4.
        EXPECT_EQ(v.size(), 8u);
        EXPECT_EQ(guadagni(P, -32768).size(), 8u);
        EXPECT_EQ(guadagni(P, -4).size(), v.size());

        guadagno_reset();
        EXPECT_TRUE(guadagni(P, 1).empty());
        EXPECT_EQ(guadagni(P, 0).size(), v.size());
    }
}

}  // namespace
