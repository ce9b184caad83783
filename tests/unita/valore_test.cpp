// Material table and its lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "eval/valore.h"
#include "motore.h"
#include "comune/valu_aiuto.h"

namespace {

struct ValoreTest : ::testing::Test {
    static void SetUpTestSuite() { inizializzazione_valore(); }
};

struct Voce {
    int indice;
    int valu, segno, pietras;  // -1: not checked
};

TEST_F(ValoreTest, VociCitate) {
    const Voce casi[] = {
        {0, 0, 192, 0x00},            // bare kings
        {419903, 0, 128, 0x03},       // starting material
        {1, 1056, 128, 0x02},         // White queen alone
        {4, 591, -1, -1},             // White rook alone
        {576, 0, -1, 0x20},           // lone knight: single-minor exception clears bit 1
        {36, 0, -1, -1},              // lone bishop
        {2 * 576, 0, -1, -1},         // two knights against a bare king
        {47808, 159, -1, -1},         // two White knights against a lone Black pawn
        {8640, 0, -1, -1},            // two Black knights against a lone White pawn
        {5184, 125, 184, 0x1c},       // king and pawn against king
        {612, 680, -1, 0x82},         // bishop and knight against a bare king
        {148, 23, -1, -1},            // rook against bishop
        {1732, 52, -1, -1},           // rook against knight
        {5200, 89, 98, 0x0b},         // rook and pawn against rook
        {5508, 36, 52, 0x70},         // bishop and pawn against bishop, opposite colours
        {5364, 36, 122, 0x6c},        // the same, bishops on the same colour
        {418175, 287, -1, -1},        // starting material less a Black knight
    };
    for (const Voce& c : casi) {
        const tipo_materiale& m = MATERIALE[c.indice];
        EXPECT_EQ(m.valu, c.valu) << "index " << c.indice;
        if (c.segno >= 0) {
            EXPECT_EQ(m.segno, c.segno) << "index " << c.indice;
        }
        if (c.pietras >= 0) {
            EXPECT_EQ(m.pietras, c.pietras) << "index " << c.indice;
        }
    }
}

// The index of the same material with the colours exchanged. Flipping the
// board also turns light squares into dark ones, so bishops change colour.
int speculare(int i) {
    int d[12];
    const int base[12] = {2, 2, 3, 3, 2, 2, 2, 2, 3, 3, 9, 9};
    for (int k = 0; k < 12; k++) {
        d[k] = i % base[k];
        i /= base[k];
    }
    // queen, rook, knight, pawn digits swap pairwise; White light <-> Black dark.
    int e[12] = {d[1], d[0], d[3], d[2], d[7], d[6], d[5], d[4], d[9], d[8], d[11], d[10]};
    int r = 0, w = 1;
    for (int k = 0; k < 12; k++) {
        r += e[k] * w;
        w *= base[k];
    }
    return r;
}

// Every entry equals the negated entry of its colour-flipped material, except
// for two knights and nothing else against pawns only: White's knights keep
// three tenths of their balance when the lone side has pawns, Black's none.
TEST_F(ValoreTest, SimmetriaDeiColoriConLeSueEccezioni) {
    std::vector<int> eccezioni;
    for (int i = 0; i < MATERIALE_SIZE; i++) {
        const int j = speculare(i);
        ASSERT_EQ(speculare(j), i);
        const tipo_materiale &a = MATERIALE[i], &b = MATERIALE[j];
        EXPECT_EQ(a.segno, b.segno) << i;
        EXPECT_EQ(a.pietras, pietras_speculari(b.pietras)) << i;
        if (a.valu != -b.valu) eccezioni.push_back(i);
    }
    // White: two knights (576 each), Black: k pawns (46656 each), nothing
    // else; from six pawns on the pawns are ahead and the rule is not used.
    std::vector<int> attese;
    for (int k = 1; k <= 5; k++) attese.push_back(2 * 576 + k * 46656);
    std::vector<int> speculari;
    for (int i : attese) speculari.push_back(speculare(i));
    std::vector<int> tutte = attese;
    tutte.insert(tutte.end(), speculari.begin(), speculari.end());
    std::sort(tutte.begin(), tutte.end());
    EXPECT_EQ(eccezioni, tutte);
    for (int i : attese) {
        EXPECT_GT(MATERIALE[i].valu, 0) << i;
        EXPECT_EQ(MATERIALE[speculare(i)].valu, 0) << i;
    }
}

TEST_F(ValoreTest, FaseDelPunteggioCorrispondeAllaChiave) {
    // The phase points of the key weigh the same pieces as the table's blend:
    // bare kings 0, full set 32.
    uint32_t k = 0;
    const int pezzi[] = {pedone_bianco, cavallo_bianco, chiaro_bianco, scuro_bianco, torre_bianco, donna_bianca};
    const int n[] = {8, 2, 1, 1, 2, 1};
    for (int i = 0; i < 6; i++) k += n[i] * (valu_materiale[pezzi[i]] + valu_materiale[pezzi[i] + 8]);
    EXPECT_EQ(k & 0xff, 32u);
    EXPECT_EQ((k >> 8) & 0x7ffff, 419903u);
}

// A position record holding just the piece bitboards the lookup counts.
struct Materia {
    tipo_posizione P;
    tipo_dinamico D[2];
    Materia() {
        memset((void*)&P, 0, sizeof P);
        memset((void*)D, 0, sizeof D);
        P.DIN = P.din_iniz = D;
    }
    void metti(int pezzo, int q) {
        P.bitbordo[pezzo] |= 1ULL << q;
        P.DIN->materiale += valu_materiale[pezzo];
    }
};

TEST_F(ValoreTest, SecondaDonnaUsaIlConteggioSemplice) {
    Materia m;
    // Full armies except that a White pawn promoted to a second queen.
    const int squares_w[] = {A2, B2, C2, D2, E2, F2, G2};
    for (int q : squares_w) m.metti(pedone_bianco, q);
    for (int q = A7; q <= H7; q++) m.metti(pedone_nero, q);
    m.metti(torre_bianco, A1); m.metti(torre_bianco, H1);
    m.metti(cavallo_bianco, B1); m.metti(cavallo_bianco, G1);
    m.metti(chiaro_bianco, F1); m.metti(scuro_bianco, C1);
    m.metti(donna_bianca, D1); m.metti(donna_bianca, E4);
    m.metti(torre_nero, A8); m.metti(torre_nero, H8);
    m.metti(cavallo_nero, B8); m.metti(cavallo_nero, G8);
    m.metti(chiaro_nero, C8); m.metti(scuro_nero, F8);
    m.metti(donna_nera, D8);
    m.P.DIN->materiale |= MATERIALE_TRABOCCO;

    int32_t segno = 0;
    m.P.DIN->pietras = 0xff;
    int32_t v = materiale_consulta(&m.P, &segno);
    // One queen more, one pawn fewer; both sides have the bishop pair.
    EXPECT_EQ(v, 975 - 100);
    EXPECT_EQ(segno, 128);
    EXPECT_EQ(m.P.DIN->pietras, 0x03);
    EXPECT_TRUE(m.P.DIN->materiale & MATERIALE_TRABOCCO);

    // Black captures the extra queen: the counts fit, the bit goes, the table answers.
    m.P.bitbordo[donna_bianca] &= ~(1ULL << E4);
    m.P.DIN->materiale -= valu_materiale[donna_bianca];
    v = materiale_consulta(&m.P, &segno);
    EXPECT_FALSE(m.P.DIN->materiale & MATERIALE_TRABOCCO);
    const tipo_materiale& e = MATERIALE[419903 - 5184];
    EXPECT_EQ(v, e.valu);
    EXPECT_EQ(segno, e.segno);
    EXPECT_EQ(m.P.DIN->pietras, e.pietras);
}

TEST_F(ValoreTest, ConteggioSempliceCoppiaEPezziMinori) {
    Materia m;
    // Three White knights and a bishop pair against a lone Black light bishop.
    m.metti(cavallo_bianco, B1); m.metti(cavallo_bianco, G1); m.metti(cavallo_bianco, D4);
    m.metti(chiaro_bianco, F1); m.metti(scuro_bianco, C1);
    m.metti(chiaro_nero, C8);
    m.P.DIN->materiale |= MATERIALE_TRABOCCO;
    int32_t segno = 0;
    EXPECT_EQ(materiale_consulta(&m.P, &segno), 325 * 3 + 325 * (2 - 1) + 50);
    EXPECT_EQ(segno, 128);
    // No single-minor exception in the plain count.
    EXPECT_EQ(m.P.DIN->pietras, 0x03);
}

}  // namespace
