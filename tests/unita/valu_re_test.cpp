// King safety, shut-in rooks, threats, cramped kings and passed pawns: the
// documented cases, each block total derived by hand.
#include <gtest/gtest.h>

#include "comune/aiuto.h"
#include "comune/valu_aiuto.h"

namespace {

using Coppia = std::pair<int, int>;

int32_t blocco(const char* fen) {
    tipo_posizione* P = posizione(fen);
    tipo_pedone_valu PV = pedoni(P);
    return blocco_re(P, PV, dopo_pezzi(P, PV));
}

TEST(ValuRe, TorreChiusaDalRe) {
    // King g1, rook h1, pawns g2 h2, Black king h8 alone.
    // White: the h2 pawn in front of the rook on rank index 1: -(50, 0);
    // Black has no pieces, so the White king's danger is scaled to 0.
    // Black king: shelter 30 + 55 + 30, diagonal 10, storm only on the empty
    // f-file 10 (g2 and h2 sit on relative rank 6, worth 0): 135; White has
    // no queen and one rook: (135 * 1) >> 3 = 16 for White. Total (-34, 0).
    EXPECT_EQ(coppia(blocco("7k/8/8/8/8/8/6PP/6KR w - - 0 1")), Coppia(-34, 0));
    // With the h-pawn on h3 the rook pays (40, 0); the storm is unchanged.
    EXPECT_EQ(coppia(blocco("7k/8/8/8/8/7P/6P1/6KR w - - 0 1")), Coppia(-24, 0));
}

// Chess960 arrays start with king and rook there: while the rook may still
// castle it is not shut in; once the right is gone it is, as above.
TEST(ValuRe, TorreCheArroccaNonEChiusa) {
    Modo960 modo;
    EXPECT_EQ(coppia(blocco("7k/8/8/8/8/8/6PP/6KR w H - 0 1")), Coppia(16, 0));
    EXPECT_EQ(coppia(blocco("7k/8/8/8/8/8/6PP/6KR w - - 0 1")), Coppia(-34, 0));
    const Coppia con = coppia(blocco("7k/8/8/8/8/8/PP6/RK6 w A - 0 1"));
    const Coppia senza = coppia(blocco("7k/8/8/8/8/8/PP6/RK6 w - - 0 1"));
    EXPECT_EQ(con.first - senza.first, 50);
    EXPECT_EQ(con.second, senza.second);
    // Black the same: the h8 rook with its right, then without.
    const Coppia nero_con = coppia(blocco("6kr/6pp/8/8/8/8/8/K7 b h - 0 1"));
    const Coppia nero_senza = coppia(blocco("6kr/6pp/8/8/8/8/8/K7 b - - 0 1"));
    EXPECT_EQ(nero_con.first - nero_senza.first, -50);
}

TEST(ValuRe, DonnaETorreSullaZonaDelRe) {
    // Queen h4 (h3 h2 g3 f2) and rook f8 (down to f2) hit the zone of g1:
    // n = 2, w = 40 + 25 = 65, d = (4 * 65) >> 3 = 32. Shelter f2 g2 h2 with
    // no Black pawn on f-h: 35. Black has a queen: -(32 + 35, 0). The Black
    // king faces no White piece and White has none: 0.
    tipo_posizione* P = posizione("1k3r2/8/8/8/7q/8/5PPP/6K1 w - - 0 1");
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(L.re_bianco_attacco, (2u << 16) + 65);
    EXPECT_EQ(PV.bianco_re_periglio, 35u << 16);
    EXPECT_EQ(coppia(blocco_re(P, PV, L)), Coppia(-67, 0));
}

TEST(ValuRe, SenzaDonnaIlPericoloScalaPerIPezzi) {
    // Rooks f8 and h8 hit the zone (n = 2, w = 50, d = 25), knight a5 far
    // away: m = 3. With a shelter danger of 0: ((25 * 3) >> 3, 0) = (9, 0).
    tipo_posizione* P = posizione("1k3r1r/8/8/n7/8/8/5PPP/6K1 w - - 0 1");
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(L.re_bianco_attacco, (2u << 16) + 50);
    tipo_pedone_valu senza = PV;
    senza.bianco_re_periglio = 0;
    EXPECT_EQ(coppia(blocco_re(P, senza, L)), Coppia(-9, 0));
    // With the real shelter danger, 35: ((60 * 3) >> 3, 0) = (22, 0).
    EXPECT_EQ(coppia(blocco_re(P, PV, L)), Coppia(-22, 0));
}

TEST(ValuRe, OttoAttaccantiUsanoCinquanta) {
    // Around the king e4: pawn d6 (e5), queen h5 (f5), rooks a5 (d5) and
    // b3 (d3), bishops f1 (d3) and h6 (f4), knights c7 (d5) and g7 (f5):
    // n = 8, w = 40 + 25 + 25 + 15 + 15 + 15 + 15 = 150. Multiplier 50:
    // d = (50 * 150) >> 3 = 937 (with 64 it would be 1200). Shelter of a
    // king on e4 without pawns: 30 + 55 + 30 + diagonal 4 + storm 5 + 10 (d6
    // on the centre-side file sits on rank index 5, worth 0) = 134.
    // Black has a queen: -(937 + 134, 0).
    tipo_posizione* P = posizione("k7/2n3n1/3p3b/r6q/4K3/1r6/8/5b2 w - - 0 1");
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(L.re_bianco_attacco, (8u << 16) + 150);
    EXPECT_EQ(coppia(blocco_re(P, PV, L)), Coppia(-1071, 0));
}

TEST(ValuRe, DueMinacceContanoUnaNo) {
    // Rook d1 hits the queen d7, knight c3 hits the rook b5.
    tipo_posizione* P = posizione("7k/3q4/8/1r6/8/2N5/8/3R3K w - - 0 1");
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(L.attacco_buono_bianco, 2);
    EXPECT_EQ(L.attacco_buono_nero, 0);
    tipo_valu_lavoro una = L;
    una.attacco_buono_bianco = 1;
    EXPECT_EQ(coppia(blocco_re(P, PV, L) - blocco_re(P, PV, una)), Coppia(15, 25));
    // Without the knight only one threat is left.
    P = posizione("7k/3q4/8/1r6/8/8/8/3R3K w - - 0 1");
    EXPECT_EQ(dopo_pezzi(P, pedoni(P)).attacco_buono_bianco, 1);
}

TEST(ValuRe, ReCostrettoInH8) {
    // Rook g1, Black king h8, no pawns. Black king: the rook reaches g8 and
    // g7: n = 1, w = 25, d = 25 >> 3 = 3; shelter 115 + diagonal 10 + storm
    // 25 = 150; White has no queen and one rook: (153 * 1) >> 3 = 19. The
    // g-file holds the rook: + 5, and no pawn: + (5, 15). The White king a1
    // faces nothing. Total (24, 20).
    EXPECT_EQ(coppia(blocco("7k/8/8/8/8/8/8/K5R1 w - - 0 1")), Coppia(24, 20));
}

int32_t liberi(const char* fen) {
    tipo_posizione* P = posizione(fen);
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    valu_re_pedoni(P, &PV, &L);  // completes the attack maps
    return valu_liberi(P, &PV);
}

TEST(ValuRe, PedonePassatoNelFinaleDiTorri) {
    // e7 with its own rook on e8: -(100, 100); the enemy men leave e8 alone
    // (+ (25, 50)) and no Black attack reaches it (+ (20, 40)). (-55, -10).
    EXPECT_EQ(coppia(liberi("4R3/4P3/8/8/8/r7/k7/7K w - - 0 1")), Coppia(-55, -10));
    // The rook behind it on e1: free square (5, 10), no own man in front
    // (5, 10), no enemy man (25, 50), not attacked (20, 40): (55, 110).
    EXPECT_EQ(coppia(liberi("8/4P3/8/8/8/r7/k7/4R2K w - - 0 1")), Coppia(55, 110));
}

TEST(ValuRe, PedonePassatoInTerzaNonContaQui) {
    EXPECT_EQ(liberi("4k3/8/8/8/8/4P3/8/4K3 w - - 0 1"), 0);
}

TEST(ValuRe, SoloIlPrimoPassatoDellaColonna) {
    // e5 and e6: only e6 (rank index 5) is scored: (3, 5) + (3, 5) +
    // (15, 30) + (10, 20) = (31, 60).
    EXPECT_EQ(coppia(liberi("k7/8/4P3/4P3/8/8/8/K7 w - - 0 1")), Coppia(31, 60));
}

}  // namespace
