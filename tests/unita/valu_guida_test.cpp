// The evaluation driver: start position, cache, lazy estimate, final
// scoring steps and the gain table.
#include <gtest/gtest.h>

#include "board/mossa_fare.h"
#include "eval/guadagno.h"
#include "eval/statico.h"
#include "frontend/partita.h"
#include "movegen/mossa_scacco.h"
#include "comune/valu_aiuto.h"

namespace {

constexpr uint32_t mossa(int da, int a, uint32_t speciale = 0) { return (uint32_t)(da << 6 | a) | speciale; }

bool in_cache(const tipo_posizione* P) {
    const uint64_t z = P->DIN->Zobrist;
    return !((valu_zobrist[z & (VALU_ZOBRIST_SIZE - 1)].load() ^ z) & 0xffffffffffff0000ULL);
}

TEST(ValuGuida, PosizioneIniziale) {
    // Every term of the start position has its mirror for the other side,
    // so the sum is 0. White's half, by hand:
    // - piece-square sum: the table is symmetric, 0 for both halves together;
    // - pawns: one island -3; every pawn closed (an enemy pawn ahead), none
    //   isolated or backward, no gaps; nearest king-pawn distance 6 for both
    //   kings; two castling rights (10, 0). Black mirrors it: puntos = 0;
    // - pieces: queen d1 touches d2 e2 of its king zone (5, 2), no safe
    //   square; rooks a1, h1 each one safe square (b1 / g1) (2, 3) each;
    //   bishops c1, f1 touch d2 / e2 of the zone (2, 1) each and pay their
    //   colour: 6 own pawns + 6 / 2 enemy pawns -> -(9, 9) each; knights
    //   b1, g1 touch d2 / e2 (4, 2) each and have two safe forward squares
    //   (a3 c3 / f3 h3) 2 x (6, 8) each: (27, 28) in all;
    // - king e1: shelter d2 e2 f2 unmoved, 0 -> 10; diagonal d2 at index 1,
    //   0; storm pawns on d7 e7 f7 at index 6, 0; castling squares g1 and c1
    //   cost 10 + 5: danger (10, 0), Black has its queen: -(10, 0);
    // - no threats, no passed pawns, no cramped king, no x-ray.
    // Black's half is the same with the sign changed: posizionale = 0, the
    // material is level (0, scale 128), so valu = 0.
    tipo_posizione* P = posizione(FEN_INIZIALE);
    const tipo_dinamico* D = P->DIN;
    EXPECT_EQ(D->valu, 0);
    EXPECT_EQ(D->valu_posizionale, 0);
    EXPECT_EQ(D->pigro, 0);
    EXPECT_EQ(D->pietras, 0x03);
    // Rank 3 (pawns), rank 2 (pieces and king), rank 1 but a1 and h1.
    EXPECT_EQ(D->attacco_bianco, 0x0000000000ffff7eULL);
    EXPECT_EQ(D->attacco_nero, 0x7effff0000000000ULL);
    EXPECT_EQ(D->bianco_re_scacco | D->nero_re_scacco | D->bianco_xray | D->nero_xray, 0u);
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    EXPECT_EQ(L.posizionale, 0);
    EXPECT_EQ(PV.puntos, 0u);
    EXPECT_EQ(PV.bianco_re_periglio, 10u << 16);
    EXPECT_TRUE(in_cache(P));
}

TEST(ValuGuida, StimaPigraEIlSuoMargine) {
    tipo_posizione* P = posizione(FEN_INIZIALE);
    // g1f3: knight opening values -42 -> 7, so the estimate moves by 49
    // (phase 32 takes the opening half); from White's view 49.
    const uint32_t m1 = mossa(G1, F3);
    fare(P, m1);
    EXPECT_EQ(apertura_valu(statico_valu[cavallo_bianco][F3] - statico_valu[cavallo_bianco][G1]), 49);
    valutazione(P, 49 + 200, 49 + 300, m1);
    EXPECT_EQ(P->DIN->pigro, 1);
    EXPECT_EQ(P->DIN->valu, -49);
    EXPECT_EQ(P->DIN->valu_posizionale, 49);
    EXPECT_FALSE(in_cache(P));
    // g8f6 brings the estimate back to 0; the previous pigro of 1 widens the
    // margin to 16: a miss by 17 is lazy, a miss by 16 is not.
    const uint32_t m2 = mossa(G8, F6);
    fare(P, m2);
    valutazione(P, 17, 1000, m2);
    EXPECT_EQ(P->DIN->pigro, 2);
    EXPECT_EQ(P->DIN->valu, 0);
    EXPECT_FALSE(in_cache(P));
    valutazione(P, 16, 1000, m2);
    EXPECT_EQ(P->DIN->pigro, 0);
    EXPECT_TRUE(in_cache(P));
}

TEST(ValuGuida, FinestraPienaMaiPigra) {
    tipo_posizione* P = posizione(FEN_INIZIALE);
    const uint32_t m = mossa(E2, E4);
    fare(P, m);
    (P->DIN - 1)->pigro = 250;
    (P->DIN - 1)->valu_posizionale = 30000;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
    EXPECT_EQ(P->DIN->pigro, 0);
    EXPECT_TRUE(in_cache(P));
    const int32_t v = P->DIN->valu;
    valu_zobrist_libero();
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    EXPECT_EQ(P->DIN->valu, v);
}

TEST(ValuGuida, CacheRicalcolaLaParteposizionale) {
    tipo_posizione* P = posizione("r1bqk2r/ppp2ppp/2n2n2/3pp3/1b1PP3/2N2N2/PPP2PPP/R1BQKB1R w KQkq - 0 1");
    tipo_dinamico* D = P->DIN;
    const int32_t v = D->valu, vp = D->valu_posizionale;
    D->valu_posizionale = 12345;
    D->pigro = 9;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    EXPECT_EQ(D->valu, v);
    EXPECT_EQ(D->valu_posizionale, vp);
    EXPECT_EQ(D->pigro, 0);
    // A score from the pawn-ending path: 585, material 125 -> 460, pigro 0.
    P = posizione("3k4/8/3K4/3P4/8/8/8/8 w - - 0 1");
    EXPECT_EQ(P->DIN->valu_posizionale, 0);
    EXPECT_EQ(P->DIN->pigro, 1);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    EXPECT_EQ(P->DIN->valu, 585);
    EXPECT_EQ(P->DIN->valu_posizionale, 460);
    EXPECT_EQ(P->DIN->pigro, 0);
}

// The final score of the current position with the bishop-and-knight flag
// on and off; `forzato`, when not 0, stands in for the material balance.
int32_t finale_con(tipo_posizione* P, bool alfiere_cavallo, int32_t forzato = 0) {
    tipo_pedone_valu PV = pedoni(P);
    tipo_valu_lavoro L = dopo_pezzi(P, PV);
    L.posizionale += (int32_t)(PV.puntos + (uint32_t)P->DIN->statico);
    valu_re_pedoni(P, &PV, &L);
    int32_t segno;
    int32_t mat = materiale_consulta(P, &segno);
    if (forzato) mat = forzato;
    const uint8_t p = P->DIN->pietras;
    if (!alfiere_cavallo) P->DIN->pietras &= ~PIETRAS_ALFIERE_CAVALLO;
    const int32_t t = valu_finale(P, &PV, L.posizionale, mat, segno);
    P->DIN->pietras = p;
    return t;
}

TEST(ValuGuida, AlfiereECavalloSpingonoNellAngoloGiusto) {
    // Light-square bishop: corners a8 and h1.
    const struct {
        const char* fen;
        int termine;
    } casi[] = {
        {"k7/8/8/8/8/8/8/2K2BN1 w - - 0 1", 0},
        {"8/8/8/8/8/8/2K5/4NB1k w - - 0 1", 0},
        {"8/8/8/8/8/8/8/k1K2BN1 w - - 0 1", 140},  // 7 + 7 to either corner
        {"7k/8/8/8/8/8/8/2K2BN1 w - - 0 1", 140},
        {"8/8/8/8/4k3/8/8/2K2BN1 w - - 0 1", 90},  // 3 + 6 to h1
    };
    for (const auto& c : casi) {
        tipo_posizione* P = posizione(c.fen);
        EXPECT_EQ(P->DIN->pietras & PIETRAS_ALFIERE_CAVALLO, PIETRAS_ALFIERE_CAVALLO) << c.fen;
        EXPECT_EQ(P->DIN->pigro, 0) << c.fen;
        EXPECT_EQ(finale_con(P, false) - finale_con(P, true), c.termine) << c.fen;
    }
}

TEST(ValuGuida, AngoloDelFinaleAlfiereCavalloSegueIlSegno) {
    // The side ahead by the score gets the term, whoever holds the pieces;
    // without a light-square bishop the corners are a1 and h8.
    const struct {
        const char* fen;
        int32_t materiale;
        int termine;  // final score with the term minus without it
    } casi[] = {
        // White ahead against Black's pieces: -10 x (c8 to h8: 5 + 5).
        {"2k2bn1/8/8/8/8/8/8/K7 w - - 0 1", 1000, -100},
        // Black ahead against White's pieces: +10 x (c1 to a1: 2 + 2).
        {"k7/8/8/8/8/8/8/2K2BN1 w - - 0 1", -1000, 40},
    };
    for (const auto& c : casi) {
        tipo_posizione* P = posizione(c.fen);
        ASSERT_EQ(P->DIN->pietras & PIETRAS_ALFIERE_CAVALLO, PIETRAS_ALFIERE_CAVALLO) << c.fen;
        EXPECT_EQ(finale_con(P, true, c.materiale) - finale_con(P, false, c.materiale), c.termine) << c.fen;
    }
}

TEST(ValuGuida, CinquantaMosseENumeriDiPatta) {
    tipo_posizione* P = posizione(FEN_INIZIALE);
    tipo_pedone_valu PV{};
    P->DIN->mossa50 = 82;
    EXPECT_EQ(valu_finale(P, &PV, 0, 256, 128), 128);  // 256 x 32 / 64
    P->DIN->mossa50 = 50;
    EXPECT_EQ(valu_finale(P, &PV, 0, 256, 128), 256);
    // Beyond 114 plies the factor would turn negative and hand the lead to
    // the other side; it stops at 0.
    P->DIN->mossa50 = 150;
    EXPECT_EQ(valu_finale(P, &PV, 0, 256, 128), 0);
    P->DIN->mossa50 = 0;
    PV.bianco_patta_numero = 36;
    EXPECT_EQ(valu_finale(P, &PV, 0, 300, 128), 244);  // 300 - 100 x 36 / 64
    EXPECT_EQ(valu_finale(P, &PV, 0, 50, 128), 22);    // 50 - 50 x 36 / 64
    EXPECT_EQ(valu_finale(P, &PV, 0, -300, 128), -300);
    PV.nero_patta_numero = 36;
    EXPECT_EQ(valu_finale(P, &PV, 0, -300, 128), -244);
}

TEST(ValuGuida, PatteSpeciali) {
    // Wrong bishop for the h-pawn, and its mirror for Black.
    EXPECT_EQ(bianco("8/6k1/8/8/8/8/7P/5B1K w - - 0 1"), 0);
    EXPECT_EQ(bianco("5b1k/7p/8/8/8/8/6K1/8 b - - 0 1"), 0);
    // h5 against g7 and h6: not this draw.
    EXPECT_GT(bianco("7k/6p1/7p/7P/8/8/8/5B1K w - - 0 1"), 0);
    // Knight and the a7 pawn with the king in the corner.
    EXPECT_EQ(bianco("k7/P7/8/8/8/8/8/4K1N1 b - - 0 1"), 0);
    // A lone minor without pawns wins nothing, whatever lead it is given.
    tipo_posizione* P = posizione("7k/8/8/8/3N4/3K4/8/8 w - - 0 1");
    tipo_pedone_valu PV{};
    EXPECT_EQ(valu_finale(P, &PV, 0, 300, 128), 0);
    P = posizione("7k/8/8/8/3N4/3K4/P7/8 w - - 0 1");
    EXPECT_EQ(valu_finale(P, &PV, 0, 300, 128), 300);
    // Black to move with a king that cannot move and pawns that cannot
    // push: 0; with White to move the lead counts.
    EXPECT_EQ(bianco("k7/p1K5/PP6/8/8/8/8/7R b - - 0 1"), 0);
    EXPECT_GT(bianco("k7/p1K5/PP6/8/8/8/8/7R w - - 0 1"), 500);
}

TEST(ValuGuida, GuadagnoDopoEnPassantMaNonDopoCattura) {
    int16_t* G;
    // The en passant capture leaves cattura at 0 and feeds the table.
    tipo_posizione* P = posizione("r3k3/8/8/3pP3/8/8/8/R3K3 w - d6 0 1");
    guadagno_reset();
    const uint32_t ep = mossa(E5, D6, flag_en_passant);
    G = &massimo_posizionale_guadagno[0][pedone_bianco][ep & 0xfff];
    *G = 1000;
    fare(P, ep);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, ep);
    EXPECT_EQ(P->DIN->cattura, 0);
    EXPECT_EQ(*G, 999);
    *G = -1000;
    valu_zobrist_libero();
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, ep);
    EXPECT_EQ(*G, P->DIN->valu_posizionale - (P->DIN - 1)->valu_posizionale);
    // A capture does not.
    P = posizione("r3k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1");
    const uint32_t x = mossa(E4, D5);
    G = &massimo_posizionale_guadagno[0][pedone_bianco][x & 0xfff];
    *G = 1000;
    fare(P, x);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, x);
    EXPECT_EQ(*G, 1000);
    // Nor does a move from the pawn-ending path.
    P = posizione("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    const uint32_t q = mossa(E2, E3);
    G = &massimo_posizionale_guadagno[0][pedone_bianco][q & 0xfff];
    *G = 1000;
    fare(P, q);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, q);
    EXPECT_EQ(*G, 1000);
    EXPECT_EQ(P->DIN->pigro, 1);
}

}  // namespace

namespace {

TEST(ValuGuida, PartitaNuovaSvuotaLaCache) {
    tipo_posizione* P = posizione("r3k3/8/8/3p4/4P3/8/8/R3K3 w - - 0 1");
    EXPECT_TRUE(in_cache(P));
    partita_nuova(P, true);
    // The cache is emptied after the start position was set up and scored.
    int piene = 0;
    for (const auto& e : valu_zobrist) piene += e.load() != 0;
    EXPECT_EQ(piene, 0);
    EXPECT_EQ(P->DIN->valu, 0);
}

}  // namespace
