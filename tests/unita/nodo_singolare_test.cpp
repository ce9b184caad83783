// Singular extension of the table move at cut nodes.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"

using namespace nodi_aiuto;

// White wins the queen with e3xd4; every other move leaves it en prise.
TEST(NodoSingolare, TableMoveDepthByExtension) {
    const struct {
        const char* fen;
        const char* m;
        int altezza, abisso, attesa;
    } casi[] = {
        // Quiet recapture: searched at abisso - 2 + SINGOLARE.
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 16, 16},  // 1 + 1
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 3, 16, 17},  // 2 + 1
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 1, 16, 18},  // 2 + 1 + 1
        // No test at 15 and below; the pawn on d4 is passed, which extends the
        // table move by 1.
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 14, 13},
        // Recapture with check: abisso - 2 + max(ESTENSIONE, 1).
        {"8/8/8/2k5/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 16, 16},
        {"8/8/8/2k5/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 14, 13},
    };
    for (auto c : casi)
        for (int lato = 0; lato < 2; lato++) {
            const std::string fen = lato ? specchio_fen(c.fen) : c.fen;
            const std::string mt = lato ? specchio_mossa(c.m) : c.m;
            posa(fen, c.altezza);
            const uint32_t m = mossa(mt.c_str());
            Zobrist_basso(Z(), m, 2, -20000);
            const int VALU = -200;
            const int v = cerca_nodo(TAGLIATO, VALU, c.abisso);
            EXPECT_GE(v, VALU) << fen;
            EXPECT_EQ((P->DIN + 1)->mossa, m) << "the cutoff move is left behind: " << fen;
            EXPECT_EQ(profondita(chiave_dopo(m)), c.attesa) << fen << " height " << c.altezza << " depth " << c.abisso;
        }
}
