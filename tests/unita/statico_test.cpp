// Piece-square table.
#include <gtest/gtest.h>

#include "eval/statico.h"
#include "motore.h"

namespace {

// The table is global and is filled once before the first test here; the tests only read it, so
// their order does not matter.
struct StaticoTest : ::testing::Test {
    static void SetUpTestSuite() { statico_inizializzazione(); }
};

struct Caso {
    int pezzo, q, apertura, finale;
};

TEST_F(StaticoTest, ValoriCitati) {
    // Values are signed from White's side, so a black piece carries the negated score: the black
    // pawn on E7 has -2 and 13 where the white one on E2 has 2 and -13.
    const Caso casi[] = {
        {pedone_bianco, E2, 2, -13},   {pedone_bianco, E7, 8, -8},    {pedone_bianco, E1, 0, 0},
        {pedone_bianco, E8, 0, 0},     {pedone_nero, E7, -2, 13},     {cavallo_bianco, A8, -120, -15},
        {cavallo_bianco, A1, -58, -22}, {cavallo_bianco, D4, 20, 8},  {re_bianco, G1, 49, -50},
        {re_bianco, E4, -10, 22},      {chiaro_bianco, A1, -7, 0},    {scuro_bianco, A1, -7, 0},
        {chiaro_bianco, D4, 15, 5},    {scuro_bianco, D4, 15, 5},
    };
    for (const Caso& c : casi) {
        const int32_t v = statico_valu[c.pezzo][c.q];
        EXPECT_EQ(apertura_valu(v), c.apertura) << c.pezzo << " on " << c.q;
        EXPECT_EQ(finale_valu(v), c.finale) << c.pezzo << " on " << c.q;
    }
    // Checks the packed form itself. The negative low half borrows from the upper one: 2 * 65536 -
    // 13 is 131059, and a bare shift by 16 would give 1, not 2.
    EXPECT_EQ(statico_valu[pedone_bianco][E2], 2 * 65536 - 13);
}

TEST_F(StaticoTest, NeroSpecchiaBianco) {
    for (int q = 0; q < 64; q++) {
        EXPECT_EQ(statico_valu[occupato_bianco][q], 0);
        EXPECT_EQ(statico_valu[occupato_nero][q], 0);
        for (int c = 1; c < 8; c++) {
            // Adding 8 turns a white piece code into the black one, and q ^ 56 flips the rank but
            // keeps the file, so E2 (12) pairs with E7 (52).
            const int32_t b = statico_valu[c][q], n = statico_valu[c + 8][q ^ 56];
            EXPECT_EQ(apertura_valu(n), -apertura_valu(b));
            EXPECT_EQ(finale_valu(n), -finale_valu(b));
        }
    }
}

TEST_F(StaticoTest, PosizioneInizialeSommaZero) {
    const int prima[8] = {torre_bianco, cavallo_bianco, scuro_bianco, donna_bianca,
                          re_bianco,    chiaro_bianco,  cavallo_bianco, torre_bianco};
    // Packed values can be added directly, so one sum covers both the opening and the endgame
    // halves.
    int32_t somma = 0;
    for (int f = 0; f < 8; f++) {
        somma += statico_valu[prima[f]][f] + statico_valu[pedone_bianco][A2 + f];
        somma += statico_valu[prima[f] + 8][A8 + f] + statico_valu[pedone_nero][A7 + f];
    }
    EXPECT_EQ(somma, 0);
}

}  // namespace
