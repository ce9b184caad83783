// The root search: its list, its flags for the time control, its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/posizione.h"
#include "frontend/cerca.h"
#include "comune/partita_aiuto.h"
#include "search/nodo_alto.h"
#include "search/nodo_superiore.h"

namespace {

uint32_t mossa(int da, int a) { return (uint32_t)(da << 6 | a); }

std::vector<uint32_t> lista() {
    std::vector<uint32_t> v;
    for (int i = 0; RADICE_LISTA_MOSSA[i].mossa; i++) v.push_back(RADICE_LISTA_MOSSA[i].mossa);
    return v;
}

void metti_lista(const std::vector<uint32_t>& v) {
    for (size_t i = 0; i < v.size(); i++) RADICE_LISTA_MOSSA[i].mossa = v[i];
    RADICE_LISTA_MOSSA[v.size()].mossa = 0;
}

// One iteration of the root search on the root left by a search of `pos`,
// over the moves `mosse` in this order.
int iterazione(const std::vector<uint32_t>& mosse, int BASSO, int ALTO, int abisso, int precedente) {
    metti_lista(mosse);
    radice_precedente = precedente;
    FACILE = 1;
    MOSSA_BATTAGLIA = MOSSA_BRUTTA = 0;
    testing::internal::CaptureStdout();
    int v = BASSO;
    // The flags are reset per iteration by the caller, not here.
    v = nodo_superiore_bianco(&ROOT_POSIZIONE0, BASSO, ALTO, abisso);
    testing::internal::GetCapturedStdout();
    return v;
}

// White wins a queen with Rxd5; the king moves lose nothing but gain nothing.
const char* REGINA = "fen 4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1";
const uint32_t PRENDE = mossa(D2, D5), KF1 = mossa(E1, F1), KE2 = mossa(E1, E2), KF2 = mossa(E1, F2);

TEST(Radice, ListIsLegalAndOrderedByCapturesThenTheRest) {
    cerca_qui(REGINA, "go depth 1");
    auto v = lista();
    posizione_qui(REGINA);
    auto l = legali();
    ASSERT_EQ(v.size(), l.size());
    for (uint32_t m : v) {
        char t[8];
        EXPECT_TRUE(contiene(l, mossa_notazione(m, t))) << t;
    }
    // After the iteration the capture scored best: it stands first.
    EXPECT_EQ(v[0] & 0xffff, PRENDE);
    for (size_t i = 1; i < v.size(); i++) EXPECT_GE(v[i - 1] >> 16, v[i] >> 16);
}

TEST(Radice, FlagsOfOneIteration) {
    cerca_qui(REGINA, "go depth 1");

    // A later move fails high: contested, not easy.
    iterazione({KF1, PRENDE}, -30000, 30000, 4, 0);
    EXPECT_EQ(MOSSA_BATTAGLIA, 1);
    EXPECT_EQ(FACILE, 0);
    EXPECT_EQ(MOSSA_BRUTTA, 0);
    EXPECT_EQ(radice_mossa, PRENDE);
    EXPECT_EQ(radice_abisso, 4);
    EXPECT_EQ(RADICE_LISTA_MOSSA[0].mossa & 0xffff, PRENDE);
    EXPECT_EQ((int)(RADICE_LISTA_MOSSA[0].mossa >> 16) - 0x8000, radice_valu);

    // The best move first: nothing contested.
    iterazione({PRENDE, KF1}, -30000, 30000, 4, 0);
    EXPECT_EQ(MOSSA_BATTAGLIA, 0);
    EXPECT_EQ(FACILE, 1);
    EXPECT_EQ(MOSSA_BRUTTA, 0);
    int valu = radice_valu;
    EXPECT_GT(valu, 500);

    // More than 25 below the previous iteration: in trouble.
    iterazione({PRENDE, KF1}, -30000, 30000, 4, valu + 26);
    EXPECT_EQ(MOSSA_BRUTTA, 1);
    EXPECT_EQ(FACILE, 0);
    // Within 25: not.
    iterazione({PRENDE, KF1}, -30000, 30000, 4, valu + 25);
    EXPECT_EQ(MOSSA_BRUTTA, 0);
    EXPECT_EQ(FACILE, 1);

    // The first move fails low: in trouble; every key is the starting bound.
    int v = iterazione({PRENDE, KF1, KE2}, valu + 100, valu + 200, 4, valu + 150);
    EXPECT_LE(v, valu + 100);
    EXPECT_EQ(MOSSA_BRUTTA, 1);
    EXPECT_EQ(FACILE, 0);
    for (uint32_t m : lista()) EXPECT_EQ((int)(m >> 16) - 0x8000, valu + 100);
    EXPECT_EQ(lista()[0] & 0xffff, PRENDE);  // equal keys keep their order

    // A fail high ends the iteration: the moves not searched keep their
    // order, behind the searched ones.
    iterazione({KF2, PRENDE, KE2, KF1}, -30000, 100, 4, 0);
    auto l = lista();
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0] & 0xffff, PRENDE);
    EXPECT_EQ(l[1] & 0xffff, KF2);
    EXPECT_EQ(l[2], KE2);
    EXPECT_EQ(l[3], KF1);
}

TEST(Radice, OneLegalMoveIsEasy) {
    // Kxg2 is the only move.
    cerca_qui("fen 7k/8/8/8/8/8/6q1/7K w - - 0 1", "go depth 1");
    EXPECT_EQ(lista().size(), 1u);
    EXPECT_EQ(FACILE, 1);
    EXPECT_EQ(radice_mossa, mossa(H1, G2));
    // In the start position the first move in the first order (h2h4) is
    // overtaken by moves that score alike: not easy.
    cerca_qui("startpos", "go depth 1");
    auto l = lista();
    EXPECT_LE(l[0] - l[1], 0xc7ffffu);
    EXPECT_EQ(FACILE, 0);
}

TEST(Radice, NoLegalMove) {
    cerca_qui("fen r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", "go depth 3");
    EXPECT_EQ(radice_mossa, 0u);
    EXPECT_EQ(radice_valu, -30000);
    EXPECT_EQ(radice_abisso, 0);
    cerca_qui("fen 8/8/8/8/8/6k1/6p1/6K1 w - - 0 1", "go depth 3");
    EXPECT_EQ(radice_mossa, 0u);
    EXPECT_EQ(radice_valu, 0);
}

}  // namespace
