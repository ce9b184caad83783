// PV nodes: depth one is the PV quiescence, an exact entry ends the node
// except in analysis, internal deepening, a single evasion at full depth, and
// no moves. Each edge case is seen from outside: through the scores, the node
// counts and the table entries the searches leave behind.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"
#include "search/cerca_fine_pv.h"

using namespace nodi_aiuto;

TEST(NodoPv, DepthOneIsThePvQuiescence) {
    const char* const fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1",
        "4k3/8/8/8/8/8/4P3/4K2r w - - 0 1",  // in check
    };
    for (const char* f : fens)
        for (const std::string& fen : due_lati(f))
            for (int abisso : {1, 0, -2}) {
                posa(fen);
                const int v = cerca_pv(-50, 80, abisso);
                const uint64_t n = P->nodes;
                posa(fen);
                const bool b = bianco();
                const int q = sca() ? (b ? pv_cerca_fine_scacco_bianco : pv_cerca_fine_scacco_nero)(P, -50, 80, 1)
                                    : (b ? pv_cerca_fine_bianco : pv_cerca_fine_nero)(P, -50, 80, 1);
                EXPECT_EQ(v, q) << fen << " " << abisso;
                EXPECT_EQ(n, P->nodes) << fen << " " << abisso;
            }
}

TEST(NodoPv, ExactEntryEndsTheNodeExceptInAnalysis) {
    const uint8_t analisi = ANALISI;
    for (const std::string& fen : due_lati("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")) {
        for (int a : {0, 1}) {
            posa(fen);
            const uint32_t m = mossa(bianco() ? "f1c4" : "f8c5");
            Zobrist_preciso(P, m, 12, 1234, 16);
            anno_incremento();
            ANALISI = (uint8_t)a;
            const int v = cerca_pv(-30000, 30000, 10);
            ANALISI = analisi;
            EXPECT_EQ(voce(Z())->anni, (uint8_t)(uint64_t)ANNI) << fen;
            if (!a) {
                EXPECT_EQ(v, 1234) << fen;
                EXPECT_EQ(P->nodes, 0u);
                EXPECT_EQ((P->DIN + 1)->mossa, m) << "the table move is left behind";
            } else {
                EXPECT_NE(v, 1234) << fen;
                EXPECT_GT(P->nodes, 0u);
            }
        }
        // Not deep enough: searched in any mode.
        posa(fen);
        Zobrist_preciso(P, mossa(bianco() ? "f1c4" : "f8c5"), 9, 1234, 16);
        EXPECT_NE(cerca_pv(-30000, 30000, 10), 1234);
        EXPECT_GT(P->nodes, 0u);
    }
}

// Internal deepening runs the node itself at abisso - 8 and abisso - 4 with a
// window widened by abisso: the node at 20 costs exactly those two searches
// plus a node at 20 that finds their result in the table.
TEST(NodoPv, InternalDeepeningAt12And16) {
    const char* const f = "6k1/5ppp/8/3p4/3P4/2N5/5PPP/6K1 w - - 0 1";
    for (const std::string& fen : due_lati(f))
        for (int con_mossa = 0; con_mossa < 2; con_mossa++) {
            const int BASSO = -100, ALTO = 200;
            auto prepara = [&]() {
                posa(fen);
                if (con_mossa) Zobrist_basso(Z(), mossa(bianco() ? "g1f1" : "g8f8"), 10, -20000);
            };
            prepara();
            const int v = cerca_pv(BASSO, ALTO, 20);
            const uint64_t n = P->nodes;
            const uint16_t m = (P->DIN + 1)->mossa;

            prepara();
            const int v12 = cerca_pv(BASSO - 20, ALTO + 20, 12);
            const uint64_t n12 = P->nodes;
            ASSERT_GT(v12, BASSO - 20) << "the fixture needs the first search above the widened bound";
            P->nodes = 0;
            const int v16 = cerca_pv(BASSO - 20, ALTO + 20, 16);
            const uint64_t n16 = P->nodes;
            ASSERT_GT(v16, BASSO - 20);
            P->nodes = 0;
            EXPECT_EQ(cerca_pv(BASSO, ALTO, 20), v) << fen;
            EXPECT_EQ(n12 + n16 + P->nodes, n) << fen << " with table move " << con_mossa;
            EXPECT_EQ((P->DIN + 1)->mossa, m);
        }
}

// A single legal evasion that is the table move is searched at the node's own
// depth (SINGOLARE 2), one of two at one half ply less (SINGOLARE 1). Without
// a table move the extension is cleared at the first move like any other.
TEST(NodoPv, SingleEvasionSearchedAtFullDepth) {
    const struct {
        const char* fen;
        const char* m;
        bool tras;
        int attesa;
    } casi[] = {
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", true, 4},
        {"8/8/8/8/8/8/3k4/K6r w - - 0 1", "a1a2", true, 3},
        {"8/8/8/8/8/8/3k4/K6r w - - 0 1", "a1b2", true, 3},
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", false, 2},
    };
    for (auto c : casi)
        for (int lato = 0; lato < 2; lato++) {
            const std::string fen = lato ? specchio_fen(c.fen) : c.fen;
            const std::string mt = lato ? specchio_mossa(c.m) : c.m;
            posa(fen);
            ASSERT_TRUE(sca());
            const uint32_t m = mossa(mt.c_str());
            if (c.tras) Zobrist_basso(Z(), m, 2, -20000);
            cerca_pv(-30000, 30000, 4);
            EXPECT_EQ(profondita(chiave_dopo(m)), c.attesa) << fen << " " << mt;
        }
}

TEST(NodoPv, NoMovesMateOrStalemate) {
    const struct {
        const char* fen;
        int altezza, attesa;
    } casi[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, 0},          // stalemate
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 0, -30000},     // mate
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 5, -29995},
    };
    for (auto c : casi)
        for (const std::string& fen : due_lati(c.fen))
            for (int abisso : {2, 10}) {
                posa(fen, c.altezza);
                EXPECT_EQ(cerca_pv(-30000, 30000, abisso), c.attesa) << fen;
                EXPECT_EQ((P->DIN + 1)->mossa, 0) << fen;
            }
}
