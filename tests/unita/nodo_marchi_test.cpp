// The table's node-kind marks: which bounds cut and all nodes trust.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"

using namespace nodi_aiuto;

TEST(NodoMarchi, CutAndAllTrustDifferentBounds) {
    // Scores no search of these positions can produce.
    constexpr int ALTO = 12345, BASSO = -12345;
    enum Scrittura { BASSO_TOTALE, ALTO_TAGLIATO, BASSO_SENZA_MOSSA, BASSO_CON_MOSSA };
    const struct {
        const char* fen;
        Scrittura s;
        bool taglia_cut, taglia_all;
    } casi[] = {
        // Quiet position, White has a rook.
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1", BASSO_TOTALE, false, true},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1", ALTO_TAGLIATO, true, false},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1", BASSO_SENZA_MOSSA, true, true},
        // White has only pawns: a lower bound without a move is not trusted.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", BASSO_SENZA_MOSSA, false, false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", BASSO_CON_MOSSA, true, true},
        // In check: the material rule is gone, the marks stay.
        {"4k3/8/8/8/8/8/4P3/4K2r w - - 0 1", BASSO_TOTALE, false, true},
        {"4k3/8/8/8/8/8/4P3/4K2r w - - 0 1", ALTO_TAGLIATO, true, false},
        {"4k3/8/8/8/8/8/4P3/4K2r w - - 0 1", BASSO_SENZA_MOSSA, true, true},
    };
    for (auto c : casi)
        for (const std::string& fen : due_lati(c.fen))
            for (Nodo n : {TAGLIATO, TOTALE}) {
                posa(fen);
                const uint32_t m = mossa(bianco() ? "e1d2" : "e8d7");
                switch (c.s) {
                case BASSO_TOTALE: Zobrist_basso_totale(P, m, 30, ALTO); break;
                case ALTO_TAGLIATO: Zobrist_alto_tagliato(P, 30, BASSO); break;
                case BASSO_SENZA_MOSSA: Zobrist_basso(Z(), 0, 30, ALTO); break;
                case BASSO_CON_MOSSA: Zobrist_basso(Z(), m, 30, ALTO); break;
                }
                anno_incremento();
                const int v = cerca_nodo(n, 0, 8);
                const bool taglia = n == TAGLIATO ? c.taglia_cut : c.taglia_all;
                const std::string cosa = std::string(nome(n)) + " " + fen + " " + std::to_string(c.s);
                if (taglia) {
                    EXPECT_EQ(v, c.s == ALTO_TAGLIATO ? BASSO : ALTO) << cosa;
                    EXPECT_EQ(P->nodes, 0u) << cosa;
                    EXPECT_EQ(voce(Z())->anni, (uint8_t)(uint64_t)ANNI) << "a cutoff refreshes the age: " << cosa;
                } else {
                    EXPECT_NE(v, ALTO) << cosa;
                    EXPECT_NE(v, BASSO) << cosa;
                    EXPECT_GT(P->nodes, 0u) << cosa;
                }
            }
}
