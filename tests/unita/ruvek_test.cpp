// King and pawn against king tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "eval/ruvek.h"
#include "motore.h"

namespace {

struct RuvekTest : ::testing::Test {
    static void SetUpTestSuite() { kpk_inizializzazione(); }
};

bool vinto(const uint8_t* t, int kp, int kd, int p) {
    return t[kp * 384 + kd * 6 + TRAVERSA(p) - 1] >> COLONNA(p) & 1;
}

bool vicini(int a, int b) { return std::abs(COLONNA(a) - COLONNA(b)) <= 1 && std::abs(TRAVERSA(a) - TRAVERSA(b)) <= 1; }
bool pedone_attacca(int p, int q) { return TRAVERSA(q) == TRAVERSA(p) + 1 && std::abs(COLONNA(q) - COLONNA(p)) == 1; }

TEST_F(RuvekTest, ConteggiDellePosizioniLegali) {
    long vinte_mossa = 0, legali_mossa = 0, vinte_difesa = 0, legali_difesa = 0;
    for (int p = A2; p <= H7; p++)
        for (int kp = 0; kp < 64; kp++)
            for (int kd = 0; kd < 64; kd++) {
                if (kp == p || kd == p || vicini(kp, kd)) continue;
                legali_difesa++;
                vinte_difesa += vinto(Ruvek_nero, kp, kd, p);
                if (pedone_attacca(p, kd)) continue;
                legali_mossa++;
                vinte_mossa += vinto(Ruvek_bianco, kp, kd, p);
            }
    EXPECT_EQ(legali_mossa, 163328);
    EXPECT_EQ(vinte_mossa, 124960);
    EXPECT_EQ(legali_difesa, 168024);
    EXPECT_EQ(vinte_difesa, 97604);
}

TEST_F(RuvekTest, PosizioniNote) {
    struct Caso {
        int kp, p, kd;
        bool mossa, difesa;  // won with the pawn's side / the defender to move
    } casi[] = {
        {D6, D5, D8, true, true},
        {E6, E5, E8, true, true},     // king on the sixth ahead of its pawn
        {E5, E4, E7, false, true},    // the defender holds the opposition only when not on move
        {H6, H5, H8, false, false},   // rook pawn, defender in the corner
        {A6, A4, A8, false, false},
        {H7, H6, F7, false, false},   // the attacker's king is shut in front of its pawn
        {A1, H2, B8, true, false},    // pawn race: the defender is in the square only on move
        {A5, C7, A7, true, false},    // only c8=R wins: c8=Q stalemates
        {E2, E3, E4, false, false},   // the defender blocks far ahead
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(vinto(Ruvek_bianco, c.kp, c.kd, c.p), c.mossa) << c.kp << " " << c.p << " " << c.kd;
        EXPECT_EQ(vinto(Ruvek_nero, c.kp, c.kd, c.p), c.difesa) << c.kp << " " << c.p << " " << c.kd;
    }
}

TEST_F(RuvekTest, PosizioniImpossibiliRestanoVuote) {
    for (int kp = 0; kp < 64; kp++)
        for (int kd = 0; kd < 64; kd++)
            for (int p = A2; p <= H7; p++)
                if (kp == p || kd == p || vicini(kp, kd)) {
                    EXPECT_FALSE(vinto(Ruvek_bianco, kp, kd, p));
                    EXPECT_FALSE(vinto(Ruvek_nero, kp, kd, p));
                } else if (pedone_attacca(p, kd)) {
                    EXPECT_FALSE(vinto(Ruvek_bianco, kp, kd, p));
                }
}

TEST_F(RuvekTest, RigenerareDaLoStessoRisultato) {
    static uint8_t bianco[24576], nero[24576];
    std::copy(Ruvek_bianco, Ruvek_bianco + 24576, bianco);
    std::copy(Ruvek_nero, Ruvek_nero + 24576, nero);
    kpk_inizializzazione();
    EXPECT_TRUE(std::equal(bianco, bianco + 24576, Ruvek_bianco));
    EXPECT_TRUE(std::equal(nero, nero + 24576, Ruvek_nero));
}

}  // namespace
