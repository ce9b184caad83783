// The null move at cut, all and exclusion nodes: its depth by margin, and what
// a fail high stores.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"

using namespace nodi_aiuto;

// King, queen and rook against a bare king: the null move always fails high.
const char* const FORTE = "4k3/8/8/8/8/8/8/R2QK3 w - - 0 1";

TEST(NodoNullo, DepthFollowsMargin) {
    const struct {
        int abisso, margine, attesa;
    } casi[] = {
        {8, 100, 1},   // 8 - 8 - 3 < 1: leaf quiescence, which stores depth 1
        {8, 0, 1},     // depth 0 as well
        {12, 20, 4},   // shallow search at 4
        {16, 40, 7},   // 16 - 8 - 1: shallow search at 7
        {16, 20, 8},   // 16 - 8 - 0: the node of the other kind at 8
        {19, 96, 8},   // 19 - 8 - 3
    };
    for (Nodo n : {TAGLIATO, TOTALE, ESCLUDO})
        for (const std::string& fen : due_lati(FORTE))
            for (auto c : casi) {
                posa(fen);
                const int VALU = P->DIN->valu - c.margine;
                const int v = cerca_nodo(n, VALU, c.abisso, mossa(bianco() ? "a1a2" : "a8a7"));
                ASSERT_GE(v, VALU) << nome(n) << " " << fen << " " << c.abisso;
                EXPECT_EQ(profondita(chiave_nulla()), c.attesa) << nome(n) << " " << fen << " " << c.abisso;
            }
}

TEST(NodoNullo, FailHighStoresOnlyWithoutTableMove) {
    for (Nodo n : {TAGLIATO, TOTALE})
        for (const std::string& fen : due_lati(FORTE)) {
            posa(fen);
            int VALU = P->DIN->valu - 20;
            int v = cerca_nodo(n, VALU, 12);
            ASSERT_GE(v, VALU);
            tipo_zobrist* e = voce(Z());
            ASSERT_NE(e, nullptr) << nome(n) << " " << fen;
            EXPECT_EQ(e->abisso_basso, 12);
            EXPECT_EQ(e->abisso_alto, 0);
            EXPECT_EQ(e->valu_bassa, v);
            EXPECT_EQ(e->mossa, 0);
            EXPECT_EQ(e->pietras, n == TOTALE ? 9 : 1) << nome(n);

            // A shallow entry with a move: the node takes it as its table move
            // and leaves the table as it was.
            posa(fen);
            const uint32_t m = mossa(bianco() ? "d1d2" : "d8d7");
            Zobrist_basso(Z(), m, 2, -20000);
            VALU = P->DIN->valu - 20;
            v = cerca_nodo(n, VALU, 12);
            ASSERT_GE(v, VALU);
            EXPECT_EQ(voci(Z()), 1) << nome(n) << " " << fen;
            e = voce(Z());
            EXPECT_EQ(e->abisso_basso, 2);
            EXPECT_EQ(e->valu_bassa, -20000);
            EXPECT_EQ(e->mossa, m);
        }
}
