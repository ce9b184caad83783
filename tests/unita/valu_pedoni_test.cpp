// Positions with kings and pawns only.
#include <gtest/gtest.h>

#include "comune/valu_aiuto.h"

namespace {

TEST(ValuPedoni, ReDavantiAlPedoneVinceSempre) {
    // Kd6, d5 against Kd8: won with either side to move. Endgame
    // piece-square values: king d6 18, pawn d5 -11, Black king d8 +28,
    // total 35; 35 + 75 x 4 + 250 = 585.
    EXPECT_EQ(bianco("3k4/8/3K4/3P4/8/8/8/8 w - - 0 1"), 585);
    EXPECT_EQ(bianco("3k4/8/3K4/3P4/8/8/8/8 b - - 0 1"), 585);
    // Turned half a turn with the colours exchanged: 585 for Black.
    EXPECT_EQ(bianco("8/8/8/8/4p3/4k3/8/4K3 w - - 0 1"), -585);
    EXPECT_EQ(bianco("8/8/8/8/4p3/4k3/8/4K3 b - - 0 1"), -585);
    const tipo_dinamico* D = posizione("3k4/8/3K4/3P4/8/8/8/8 w - - 0 1")->DIN;
    EXPECT_EQ(D->pigro, 1);
    EXPECT_EQ(D->valu_posizionale, 0);
    EXPECT_EQ(D->bianco_xray | D->nero_xray, 0u);
}

TEST(ValuPedoni, FortezzaDelPedoneDiTorre) {
    // All White pawns on the h-file and the Black king next to h8.
    EXPECT_EQ(bianco("8/6k1/8/8/7P/8/7P/K7 w - - 0 1"), 0);
    // a-file pawns with the defending king on b8: 0 whatever the material.
    EXPECT_EQ(bianco("1k6/8/8/P7/P7/8/8/4K3 w - - 0 1"), 0);
    // With a single such pawn the table decides, and it holds the draw.
    tipo_posizione* P = posizione("1k6/8/8/P7/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(Ruvek_bianco[E1 * 384 + B8 * 6 + 4 - 1] >> 0 & 1);
    EXPECT_EQ(P->DIN->valu, 0);
    // The mirror for Black.
    EXPECT_EQ(bianco("k7/8/p7/8/p7/8/1K6/8 b - - 0 1"), 0);
}

TEST(ValuPedoni, CorsaDeiPedoniImprendibili) {
    // e6 runs (Black king a3 is outside its square, White to move: bw = 5);
    // Black's h5 runs too (bb = 3). White is ahead by two ranks and Black has
    // no pawn on its relative rank 5 or beyond: + 50 x 5 + 150 = 400 on top
    // of the scaled pawn-structure and piece-square sum.
    auto base = [](tipo_posizione* P) {
        tipo_pedone_valu PV = pedoni(P);
        int32_t segno;
        const int32_t mat = materiale_consulta(P, &segno);
        const int32_t x = (int16_t)(uint16_t)((PV.puntos + (uint32_t)P->DIN->statico) & 0xffff);
        return segno * (x + mat) / 128;
    };
    tipo_posizione* P = posizione("K7/8/4P3/7p/8/k7/8/8 w - - 0 1");
    EXPECT_EQ(P->DIN->valu, base(P) + 400);
    // A blocked Black pawn on g3 (its relative rank 5) spoils the race.
    P = posizione("K7/8/4P3/7p/8/k5p1/6P1/8 w - - 0 1");
    EXPECT_EQ(P->DIN->valu, base(P));
}

TEST(ValuPedoni, SenzaPedoniNonSiVince) {
    // Black has pawns, White a better king only: never above 0 for White.
    EXPECT_LE(bianco("8/8/8/3K4/8/8/p7/k7 w - - 0 1"), 0);
    EXPECT_EQ(bianco("8/8/8/8/8/8/8/k1K5 w - - 0 1"), 0);
}

TEST(ValuPedoni, DopoLaPromozioneNonPiuQuestaVia) {
    // A new queen: the phase count is no longer 0, the full evaluation runs.
    const tipo_dinamico* D = posizione("4Q3/8/8/8/8/8/k7/4K3 b - - 0 1")->DIN;
    EXPECT_EQ(D->pigro, 0);
    EXPECT_GT(-D->valu, 500);
}

}  // namespace
