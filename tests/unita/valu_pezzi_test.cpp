// Piece pass: the documented cases, each derived by hand from the terms.
#include <gtest/gtest.h>

#include "eval/mobilita.h"
#include "comune/valu_aiuto.h"

namespace {

using Coppia = std::pair<int, int>;

TEST(ValuPezzi, TorreSuColonnaAperta) {
    // Rook d1, kings h1 and a8. Rook attacks a1-c1, e1-h1 and d2-d8 (14
    // squares, all safe): mobility 14 x (2, 3) = (28, 42); g1 is in its own
    // king's zone: (3, 1); no White pawn in front: (3, 6); nothing Black in
    // front: (20, 10). Total (54, 59).
    tipo_posizione* P = posizione("k7/8/8/8/8/8/8/3R3K w - - 0 1");
    tipo_pedone_valu PV = pedoni(P);
    EXPECT_EQ(coppia(dopo_pezzi(P, PV).posizionale), Coppia(54, 59));
    // The Black king on d8 further up the file adds (15, 0); the rook still
    // sees 14 squares (d8 is the last).
    P = posizione("3k4/8/8/8/8/8/8/3R3K b - - 0 1");
    PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(coppia(L.posizionale), Coppia(69, 59));
    EXPECT_EQ(L.re_nero_attacco, (1u << 16) + 25);  // d7 is in the king's zone
    EXPECT_EQ(P->DIN->nero_re_scacco, 1ULL << D1);
}

TEST(ValuPezzi, CavalloAvampostoInE5) {
    // Knight e5 defended by d4, Black pawn c6 (not on the d- or f-file).
    // Knight attacks d7 f7 c6 g6 c4 g4 d3 f3; forward and safe: d7 f7 c6 g6
    // -> 4 x (6, 8) = (24, 32). The undefended pawn c6: (3, 4). Outpost
    // (2, 3) + defended (2, 3) + hitting c6 (5, 5) + fifth rank (2, 2) +
    // e-file (3, 3). Total (41, 52); no other piece on the board.
    tipo_posizione* P = posizione("k7/8/2p5/4N3/3P4/8/8/7K w - - 0 1");
    EXPECT_EQ(coppia(dopo_pezzi(P, pedoni(P)).posizionale), Coppia(41, 52));
}

TEST(ValuPezzi, AlfiereIntrappolatoInA7) {
    // Bishop a7 (dark), Black pawns b6 and c7 (both dark, weights 2 and 2,
    // so n = 0 + 4 / 2 = 2). Attacks b8 (forward, safe: (5, 5)) and b6
    // (defended by c7: nothing). Colour -(2, 2); b6 is defended so no +2.
    // Trapped by b6 -(40, 40), and by c7 another -(40, 40). Total (-77, -77).
    tipo_posizione* P = posizione("7k/B1p5/1p6/8/8/8/8/7K w - - 0 1");
    EXPECT_EQ(coppia(dopo_pezzi(P, pedoni(P)).posizionale), Coppia(-77, -77));
}

TEST(ValuPezzi, DuePezziBianchiAttaccatiDaPedoni) {
    // e5 attacks the queen d4 and the rook f4.
    tipo_posizione* P = posizione("4k3/8/8/4p3/3Q1R2/8/8/4K3 w - - 0 1");
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(L.attacco_buono_nero, 2);
    EXPECT_EQ(L.attacco_buono_bianco, 0);
    tipo_valu_lavoro uno = L;
    uno.attacco_buono_nero = 1;
    EXPECT_EQ(coppia(blocco_re(P, PV, L) - blocco_re(P, PV, uno)), Coppia(-15, -25));
}

TEST(ValuPezzi, ScaccoDiTorreIRaggiXNelPassaggioENonInMobilita) {
    // Rook b8 checks the king e8 along the rank across c8 and d8.
    tipo_posizione* P = posizione("1R2k3/8/8/8/8/8/8/7K b - - 0 1");
    const uint64_t tra = (1ULL << C8) | (1ULL << D8);
    EXPECT_EQ(P->DIN->bianco_xray, tra);
    EXPECT_EQ(P->xray_bianco_lista[C8], B8);
    EXPECT_EQ(P->DIN->nero_re_scacco, 1ULL << B8);
    mobilita(P);
    EXPECT_EQ(P->DIN->bianco_xray, 0u);
    EXPECT_EQ(P->DIN->nero_re_scacco, 1ULL << B8);
}

TEST(ValuPezzi, InchiodaturaRiempieLaListaXEIlValore) {
    // Bishop b5 pins the knight d7 to the king e8.
    // Bishop: attacks c6 d7 a6 c4 d3 e2 f1 a4. X-ray I = {d7}, the entry
    // for a Black knight (2, 5); e2 and f1 in its own king's zone (2, 1);
    // forward squares c6 d7 a6 in the minor area 3 x (5, 5); the knight d7
    // undefended (5, 5): (24, 26). Knight d7 (subtracted): f8 in its own
    // king's zone (4, 2); forward (down) squares b6 f6 c5 e5 4 x (6, 8):
    // (28, 34). Total (-4, -8).
    tipo_posizione* P = posizione("4k3/3n4/8/1B6/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(P->DIN->bianco_xray, 1ULL << D7);
    EXPECT_EQ(P->xray_bianco_lista[D7], B5);
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(coppia(L.posizionale), Coppia(-4, -8));
    EXPECT_EQ(L.re_nero_attacco, (1u << 16) + 15);
    P->xray_bianco_lista[D7] = 0;
    mobilita(P);
    EXPECT_EQ(P->DIN->bianco_xray, 1ULL << D7);
    EXPECT_EQ(P->xray_bianco_lista[D7], B5);
}

}  // namespace
