// Interior nodes in check: a castling table move is never played out of check,
// a castling code on an ordinary king move is.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"

using namespace nodi_aiuto;

// A table entry can hand an in-check node a castling move (another position
// under the same check key). The validity check accepts it and the legality
// test only looks at the king's new square, so it would be played out of
// check. Such a move must fare like any table move the validity check
// rejects: the same score, the same tree.
TEST(NodoScacco, CastlingTableMoveIsNeverPlayed) {
    const char* const fen = "1k2r3/8/8/8/8/8/8/R3K2R w KQ - 0 1";  // the rook on e8 gives check
    const struct {
        Nodo n;  // the PV node when pv is set
        bool pv;
        int abisso;
    } casi[] = {
        {TAGLIATO, false, 8}, {TAGLIATO, false, 16}, {TOTALE, false, 8},
        {ESCLUDO, false, 8},  {TAGLIATO, true, 16},  {TAGLIATO, true, 18},
    };
    for (int lato = 0; lato < 2; lato++)
        for (const char* arrocco : {"e1g1", "e1c1"})
            for (auto c : casi) {
                const std::string f = lato ? specchio_fen(fen) : fen;
                auto m = [&](const char* t) { return mossa((lato ? specchio_mossa(t) : std::string(t)).c_str()); };
                const uint32_t escl = m("e1d2");  // the exclusion search leaves out a real evasion
                // Deep enough that the PV node keeps it as its table move, too
                // low to end any node.
                auto cerca = [&](uint32_t tras, uint64_t& nodi) {
                    posa(f);
                    Zobrist_basso(c.n == ESCLUDO ? chiave_esclusa(escl) : Z(), tras, c.abisso, -20000);
                    const int v = c.pv ? cerca_pv(-30000, 30000, c.abisso) : cerca_nodo(c.n, 0, c.abisso, escl);
                    nodi = P->nodes;
                    return v;
                };
                const std::string cosa = (c.pv ? std::string("PV") : nome(c.n)) + " " + f + " " + arrocco +
                                         " depth " + std::to_string(c.abisso);
                posa(f);
                ASSERT_TRUE(sca()) << cosa;
                const uint32_t a = m(arrocco) | flag_arrocco;
                ASSERT_TRUE(bianco() ? garantire_bianco(P, a) : garantire_nero(P, a)) << cosa;
                const uint32_t nessuna = m("b3b4");  // no piece on b3: rejected
                ASSERT_FALSE(bianco() ? garantire_bianco(P, nessuna) : garantire_nero(P, nessuna)) << cosa;

                uint64_t n_arrocco = 0, n_nessuna = 0;
                const int v_arrocco = cerca(a, n_arrocco);
                // Too shallow to reach that position by three ordinary moves.
                if (c.abisso <= 8) {
                    EXPECT_EQ(profondita(chiave_dopo(a)), -1) << "castling out of check was searched: " << cosa;
                }
                const int v_nessuna = cerca(nessuna, n_nessuna);
                EXPECT_EQ(v_arrocco, v_nessuna) << cosa;
                EXPECT_EQ(n_arrocco, n_nessuna) << cosa;
            }
}

// The castling code on a move to any other square is an ordinary move of its
// piece for the validity check and for make: such a table move is played
// first like any other.
TEST(NodoScacco, CastlingCodeOnAnOrdinaryKingMoveIsPlayed) {
    const std::string fen = "1k2r3/8/8/8/8/8/8/R3K2R w KQ - 0 1";
    for (int lato = 0; lato < 2; lato++)
        for (Nodo n : {TAGLIATO, TOTALE}) {
            const std::string f = lato ? specchio_fen(fen) : fen;
            posa(f);
            ASSERT_TRUE(sca());
            const uint32_t m = mossa(lato ? "e8f8" : "e1f1") | flag_arrocco;
            ASSERT_TRUE(bianco() ? garantire_bianco(P, m) : garantire_nero(P, m));
            Zobrist_basso(Z(), m, 2, -20000);
            const int VALU = -1000;  // a rook up: the first evasion fails high
            EXPECT_GE(cerca_nodo(n, VALU, 8), VALU) << nome(n) << " " << f;
            EXPECT_EQ((P->DIN + 1)->mossa, m) << nome(n) << " " << f;
        }
}
