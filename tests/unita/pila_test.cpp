// Geometric tables and hash keys.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>

#include "board/pila.h"
#include "motore.h"

namespace {

// Checks the precomputed board tables and hash keys after one call of pila_inizializzazione, made
// before the first test of the suite. The tests share those global tables: some compare entries
// with squares or numbers written out by hand, others check relations that must hold between
// entries. The sliding attacks are checked by a slow ray walk, first on random boards and then
// over the diagonal masks. One test runs the set-up again, which leaves the tables fit for the
// others only because it must reproduce the same values.
struct PilaTest : ::testing::Test {
    static void SetUpTestSuite() { pila_inizializzazione(); }
};

// Repeated squares collapse under the OR, and an empty list gives 0. Squares must lie in 0..63,
// the range of the shift.
uint64_t insieme(std::initializer_list<int> qs) {
    uint64_t b = 0;
    for (int q : qs) b |= 1ULL << q;
    return b;
}

TEST_F(PilaTest, MappeRuotateComeLaTabellaStampata) {
    // Rows: rank index 0..7, columns files a..h.
    const int s90[8][8] = {
        {7, 15, 23, 31, 39, 47, 55, 63}, {6, 14, 22, 30, 38, 46, 54, 62},
        {5, 13, 21, 29, 37, 45, 53, 61}, {4, 12, 20, 28, 36, 44, 52, 60},
        {3, 11, 19, 27, 35, 43, 51, 59}, {2, 10, 18, 26, 34, 42, 50, 58},
        {1, 9, 17, 25, 33, 41, 49, 57},  {0, 8, 16, 24, 32, 40, 48, 56}};
    // Squares with equal f + r get consecutive numbers, so a diagonal becomes a run of adjacent
    // bits: a3, b2, c1 are 3, 4, 5. r45 does the same for equal f - r.
    const int s45[8][8] = {
        {0, 2, 5, 9, 14, 20, 27, 35},     {1, 4, 8, 13, 19, 26, 34, 42},
        {3, 7, 12, 18, 25, 33, 41, 48},   {6, 11, 17, 24, 32, 40, 47, 53},
        {10, 16, 23, 31, 39, 46, 52, 57}, {15, 22, 30, 38, 45, 51, 56, 60},
        {21, 29, 37, 44, 50, 55, 59, 62}, {28, 36, 43, 49, 54, 58, 61, 63}};
    const int r45[8][8] = {
        {28, 21, 15, 10, 6, 3, 1, 0},     {36, 29, 22, 16, 11, 7, 4, 2},
        {43, 37, 30, 23, 17, 12, 8, 5},   {49, 44, 38, 31, 24, 18, 13, 9},
        {54, 50, 45, 39, 32, 25, 19, 14}, {58, 55, 51, 46, 40, 33, 26, 20},
        {61, 59, 56, 52, 47, 41, 34, 27}, {63, 62, 60, 57, 53, 48, 42, 35}};
    for (int r = 0; r < 8; r++)
        for (int f = 0; f < 8; f++) {
            int q = QUADRETTO(f, r);
            EXPECT_EQ(sinistro90[q], s90[r][f]) << q;
            EXPECT_EQ(sinistro45[q], s45[r][f]) << q;
            EXPECT_EQ(retto45[q], r45[r][f]) << q;
        }
}

// The first bit of a run is an end square, which hides nothing behind it, so the shift skips it.
// The long diagonal starts at bit 28 and its shift is 29.
TEST_F(PilaTest, TurnoPortaIlSecondoQuadrettoAlBitZero) {
    const int inizio[15] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 43, 49, 54, 58, 61, 63};
    for (int d = 0; d < 15; d++) {
        int fine = d == 14 ? 64 : inizio[d + 1];
        for (int i = inizio[d]; i < fine; i++) EXPECT_EQ(TURNO[i], inizio[d] + 1) << i;
    }
}

TEST_F(PilaTest, AttacchiDiLineaAiBordi) {
    EXPECT_EQ(linea_obscura[2][A1][0], insieme({B1, C1, D1, E1, F1, G1, H1}));
    // Bit 0 of the index stands for b1, not a1: a man there stops the attack at once, and b1
    // itself stays in the set.
    EXPECT_EQ(linea_obscura[2][A1][1], insieme({B1}));

    // Rook on a1, a piece on a8 only: a8 is an end square, so the index is 0.
    uint64_t occ90 = sinistro90_fisso[A1] | sinistro90_fisso[A8];
    // On the turned board the a file fills bits 0 to 7, with a8 at 0 and a1 at 7. The six index
    // bits are a7 to a2, so neither end counts.
    int k = (int)((occ90 >> linea_turno[3][A1]) & 63);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(linea_obscura[3][A1][k], insieme({A2, A3, A4, A5, A6, A7, A8}));

    // These corners are diagonals of a single square. The index bits then belong to other lines,
    // so all 64 entries must be empty.
    for (int k = 0; k < 64; k++) {
        EXPECT_EQ(linea_obscura[0][A1][k], 0u);
        EXPECT_EQ(linea_obscura[1][H1][k], 0u);
        EXPECT_EQ(linea_obscura[0][H8][k], 0u);
        EXPECT_EQ(linea_obscura[1][A8][k], 0u);
    }
}

TEST_F(PilaTest, TurniDiLineaRestanoSottoLaLarghezzaDellaParola) {
    for (int d = 0; d < 4; d++)
        for (int q = 0; q < 64; q++) {
            EXPECT_GE(linea_turno[d][q], 0);
            // TURNO reaches 64 for the last one-square diagonal, and shifting a 64-bit word by 64
            // is undefined in C++. The shifts used for lookups must therefore stay at 63 or less
            // there too.
            EXPECT_LE(linea_turno[d][q], 63);
        }
    EXPECT_EQ(linea_turno[0][D4], TURNO[sinistro45[D4]]);
    EXPECT_EQ(linea_turno[1][D4], TURNO[retto45[D4]]);
    EXPECT_EQ(linea_turno[2][D4], 25);
    EXPECT_EQ(linea_turno[3][D4], 25);
}

TEST_F(PilaTest, IndiceLinea) {
    EXPECT_EQ(indice_linea[A1][B3], LINEA_NESSUNA);
    EXPECT_EQ(indice_linea[D4][G1], 0);
    EXPECT_EQ(indice_linea[A1][H8], 1);
    EXPECT_EQ(indice_linea[A1][H1], 2);
    EXPECT_EQ(indice_linea[E2][E7], 3);
    EXPECT_EQ(indice_linea[E4][E4], LINEA_NESSUNA);
}

// The first square is the king's and the second the checker's. INTERPOSIZIONE holds the squares
// that block or capture, checker included; for a knight's distance only the checker remains.
// EVASIONE drops the king's neighbours on the checking line, but keeps an adjacent checker's
// square, since the king may take it.
TEST_F(PilaTest, InterposizioneEdEvasione) {
    EXPECT_EQ(INTERPOSIZIONE[D4][A1], insieme({C3, B2, A1}));
    EXPECT_EQ(INTERPOSIZIONE[D4][C2], insieme({C2}));
    EXPECT_EQ(INTERPOSIZIONE[D4][D4], insieme({D4}));
    EXPECT_EQ(INTERPOSIZIONE[A1][A8], insieme({A2, A3, A4, A5, A6, A7, A8}));

    EXPECT_EQ(EVASIONE[D4][F6], insieme({C4, E4, C5, D5, D3, E3}));
    EXPECT_EQ(EVASIONE[D4][E5], attaco_re[D4] & ~insieme({C3}));
    EXPECT_EQ(EVASIONE[D4][C2], attaco_re[D4]);
    EXPECT_EQ(EVASIONE[D4][D4], 0u);
    // Corner king checked along the edge: the square behind is off the board.
    EXPECT_EQ(EVASIONE[A1][A8], insieme({B1, B2}));
}

TEST_F(PilaTest, AttacchiDiPezzo) {
    EXPECT_EQ(attaco_cavallo[A1], insieme({B3, C2}));
    EXPECT_EQ(attaco_re[H8], insieme({G8, G7, H7}));
    // Indexed by the attacked square: a white pawn attacks e4 from d3 or f3.
    EXPECT_EQ(attaco_pedone_bianco[E4], insieme({D3, F3}));
    EXPECT_EQ(attaco_pedone_nero[E4], insieme({D5, F5}));
    EXPECT_EQ(attaco_pedone_bianco[A1], 0u);
    EXPECT_EQ(diagonale_lungo[C1], insieme({D2, E3, F4, G5, H6}));
    // Rays of only two squares are left out: g5-h6 and g3-h2 here, b2-a3 from c1.
    EXPECT_EQ(diagonale_lungo[F4], insieme({E5, D6, C7, B8, E3, D2, C1}));
}

TEST_F(PilaTest, MaschereDeiPedoni) {
    // On the a and h files only the neighbouring file is in the mask, while a central pawn also
    // has its own file.
    EXPECT_EQ(bianco_guido[A6], pila_colonna[CB] & (pila_traversa[T7] | pila_traversa[T8]));
    EXPECT_EQ(bianco_guido[H5], insieme({G7}));
    EXPECT_EQ(bianco_guido[E5], insieme({D7, E7, F7}));
    EXPECT_EQ(bianco_guido[E6], insieme({D7, E7, F7, D8, E8, F8}));
    EXPECT_EQ(bianco_guido[E4], 0u);
    EXPECT_EQ(nero_guido[E4], insieme({D2, E2, F2}));
    EXPECT_EQ(nero_guido[H4], pila_colonna[CG] & pila_traversa[T2]);
    EXPECT_EQ(pedone_connesso[A1], insieme({B1, B2, B3}));
    EXPECT_EQ(pedone_protetto_nero[B7], insieme({A7, A8, C7, C8}));
    EXPECT_EQ(ovest2[C3], insieme({A3}));
    EXPECT_EQ(ovest2[B3], 0u);
}

TEST_F(PilaTest, QuadranteDelPedone) {
    // White pawn on e2 (double step), White to move: n = 5.
    uint64_t atteso = 0;
    for (int t = 0; t < 64; t++) {
        int d = std::max(std::abs(COLONNA(t) - CE), std::abs(TRAVERSA(t) - T8));
        // The king needs d moves to reach e8. With d = 5 it still captures on its fifth reply,
        // just after the promotion; from 6 it is too late, which leaves ranks 1 and 2.
        if (d >= 6) atteso |= 1ULL << t;
    }
    EXPECT_EQ(quadrante_nero_mossa_bianca[E2], atteso);
    EXPECT_EQ(quadrante_nero_mossa_bianca[E2], insieme({A2, B2, C2, D2, E2, F2, G2, H2, A1, B1, C1, D1,
                                                        E1, F1, G1, H1}));
    // The mirrored table for a Black pawn on e7 with Black to move.
    for (int q = 0; q < 64; q++) {
        uint64_t specchio = 0;
        for (uint64_t b = quadrante_nero_mossa_bianca[q]; b; b = bit_libero(b)) specchio |= 1ULL << (BSF(b) ^ 56);
        EXPECT_EQ(quadrante_bianco_mossa_nera[q ^ 56], specchio) << q;
    }
    // With Black to move the king gains one step, so only distance 7, the first rank, is outside.
    EXPECT_EQ(quadrante_nero_mossa_nera[E2], insieme({A1, B1, C1, D1, E1, F1, G1, H1}));
}

TEST_F(PilaTest, PrimeChiaviDiHash) {
    EXPECT_EQ(zobrist_mossa_bianca, 0x1220ab8c8d92bd3dULL);
    EXPECT_EQ(zobrist_oo[1], 0x11c6f2a70f50e768ULL);
    EXPECT_EQ(ZOBRIST[0][0], 0x8ebf214fc30500feULL);
    EXPECT_EQ(zobrist_ep[0], 0xf7af5050f048aa92ULL);
}

TEST_F(PilaTest, ChiaviDiArroccoSiSommano) {
    EXPECT_EQ(zobrist_oo[0], 0u);
    EXPECT_EQ(zobrist_oo[15], zobrist_oo[1] ^ zobrist_oo[2] ^ zobrist_oo[4] ^ zobrist_oo[8]);
    // Because of this, a change of rights needs a single XOR: going from 15 to 12 is
    // zobrist_oo[3].
    for (int a = 0; a < 16; a++)
        for (int b = 0; b < 16; b++) EXPECT_EQ(zobrist_oo[a] ^ zobrist_oo[b], zobrist_oo[a ^ b]);
}

TEST_F(PilaTest, ReinizializzareDaGliStessiRisultati) {
    static uint64_t linee[4][64][64], zob[16][64];
    std::memcpy(linee, linea_obscura, sizeof linee);
    std::memcpy(zob, ZOBRIST, sizeof zob);
    uint64_t chiave = zobrist_mossa_bianca, ev = EVASIONE[D4][F6];
    // Draws a number between the two set-ups, so the keys match only if the second does not
    // continue from the generator's current state.
    random16bits();
    pila_inizializzazione();
    EXPECT_EQ(std::memcmp(linee, linea_obscura, sizeof linee), 0);
    EXPECT_EQ(std::memcmp(zob, ZOBRIST, sizeof zob), 0);
    EXPECT_EQ(zobrist_mossa_bianca, chiave);
    EXPECT_EQ(EVASIONE[D4][F6], ev);
}

// Attack along the rays of the given steps, stopping at the first blocker.
uint64_t raggi_ingenui(int q, uint64_t occ, const int (*passi)[2], int n) {
    uint64_t b = 0;
    for (int i = 0; i < n; i++) {
        // Starts one step away, so q is not in its own attack set.
        int f = COLONNA(q) + passi[i][0], r = TRAVERSA(q) + passi[i][1];
        for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += passi[i][0], r += passi[i][1]) {
            // Set before the blocker test, so the blocker's square counts as attacked whatever its
            // colour.
            b |= 1ULL << QUADRETTO(f, r);
            if (occ >> QUADRETTO(f, r) & 1) break;
        }
    }
    return b;
}

TEST_F(PilaTest, AttacchiRuotatiComeIRaggiIngenui) {
    static const int diag0[2][2] = {{1, -1}, {-1, 1}};  // f + r constant
    static const int diag1[2][2] = {{1, 1}, {-1, -1}};  // f - r constant
    static const int traversa[2][2] = {{1, 0}, {-1, 0}};
    static const int colonna[2][2] = {{0, 1}, {0, -1}};
    static tipo_posizione P;
    std::mt19937_64 gen(20260101);
    for (int prova = 0; prova < 3000; prova++) {
        // Vary the density: sparse, medium and dense boards.
        uint64_t occ = gen();
        // Three words ANDed leave about 8 men, two ORed below about 48, and the untouched third
        // case about 32.
        if (prova % 3 == 0) occ &= gen() & gen();
        if (prova % 3 == 1) occ |= gen();
        P.occupato_nero_bianco = occ;
        P.occupato_sinistro90 = 0;
        // The turned occupancy must describe the same board as occ, so it is rebuilt man by man.
        for (uint64_t b = occ; b; b = bit_libero(b)) P.occupato_sinistro90 |= 1ULL << sinistro90[BSF(b)];
        for (int q = 0; q < 64; q++) {
            ASSERT_EQ(attacco_linea0(&P, q), raggi_ingenui(q, occ, diag0, 2)) << q << " " << occ;
            ASSERT_EQ(attacco_linea1(&P, q), raggi_ingenui(q, occ, diag1, 2)) << q << " " << occ;
            ASSERT_EQ(attacco_linea2(&P, q), raggi_ingenui(q, occ, traversa, 2)) << q << " " << occ;
            ASSERT_EQ(attacco_linea3(&P, q), raggi_ingenui(q, occ, colonna, 2)) << q << " " << occ;
        }
    }
}

// Every occupancy of every bishop mask: a slot shared by two occupancies
// with different attack sets would show here, whatever the rest of the board.
TEST_F(PilaTest, AttacchiDiagonaliPerOgniOccupazioneDellaMaschera) {
    static const int diagonali[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static tipo_posizione P;
    std::mt19937_64 gen(20261225);
    uint64_t prove = 0;
    for (int q = 0; q < 64; q++) {
        const uint64_t m = magia_alfiere[q].maschera;
        // The constant covers the whole rim. A man on the rim cannot hide a further square, so
        // masks leave it out, along with the bishop's own square.
        EXPECT_EQ(m & (quadretto_fisso[q] | 0xff818181818181ffULL), 0u) << q;
        EXPECT_EQ(m, raggi_ingenui(q, 0, diagonali, 4) & ~0xff818181818181ffULL) << q;
        uint64_t b = 0;
        do {
            // Men off the mask, and on the edge ends of the rays, must not matter.
            P.occupato_nero_bianco = b | (gen() & ~m);
            ASSERT_EQ(attacco_diagonale(&P, q), raggi_ingenui(q, P.occupato_nero_bianco, diagonali, 4)) << q << " " << b;
            prove++;
            // Steps through the subsets of m in rising order: for m = 5 it gives 0, 1, 4, 5 and
            // then 0 again. The empty set is both first and last, hence the test at the end of the
            // loop.
            b = (b - m) & m;
        } while (b);
    }
    // Sum of 2 to the mask size: 4 squares with 6 bits, 44 with 5, 12 with 7 and 4 with 9 give 256
    // + 1408 + 1536 + 2048.
    EXPECT_EQ(prove, 5248u);
}

}  // namespace
