// The exclusion search: the only legal move excluded, and a record of its own
// for each excluded move.
#include <gtest/gtest.h>

#include "comune/nodi_aiuto.h"

using namespace nodi_aiuto;

TEST(Escludo, OnlyLegalMoveExcluded) {
    const struct {
        const char* fen;
        const char* m;
        int altezza;
        int attesa;  // with VALU = 0
    } casi[] = {
        {"8/8/8/8/8/8/2k5/K7 w - - 0 1", "a1a2", 0, -1},            // not in check: VALU - 1
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", 0, -30000},       // in check: mated
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", 3, 3 - 30000},
    };
    for (auto c : casi)
        for (int lato = 0; lato < 2; lato++) {
            const std::string fen = lato ? specchio_fen(c.fen) : c.fen;
            const std::string mt = lato ? specchio_mossa(c.m) : c.m;
            posa(fen, c.altezza);
            ASSERT_EQ(legali().size(), 1u) << fen;
            EXPECT_EQ(cerca_nodo(ESCLUDO, 0, 8, mossa(mt.c_str())), c.attesa) << fen;
            // The same move as the search's table move and as a killer is
            // skipped too.
            posa(fen, c.altezza);
            const uint32_t m = mossa(mt.c_str());
            Zobrist_basso(chiave_esclusa(m), m, 2, -20000);
            P->DIN->uccisore_uno = (uint16_t)m;
            EXPECT_EQ(cerca_nodo(ESCLUDO, 0, 8, m), c.attesa) << fen;
        }
}

TEST(Escludo, OwnRecordsPerExcludedMove) {
    for (const std::string& fen : due_lati("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")) {
        posa(fen);
        const uint32_t A = mossa(bianco() ? "f1b5" : "f8b4"), B = mossa(bianco() ? "d2d4" : "d7d5");
        auto chiave = chiave_esclusa;

        // A bound of the position itself that would end any normal node.
        Zobrist_basso(Z(), A, 50, 12345);
        const int valu = P->DIN->valu;
        const int vA = cerca_nodo(ESCLUDO, valu, 10, A);
        EXPECT_NE(vA, 12345) << fen;
        const int vB = cerca_nodo(ESCLUDO, valu, 10, B);
        EXPECT_NE(vB, 12345) << fen;
        EXPECT_EQ(voci(Z()), 1) << "the normal record is left alone: " << fen;
        EXPECT_EQ(voce(Z())->abisso_basso, 50);
        ASSERT_NE(chiave(A), chiave(B));
        EXPECT_EQ(profondita(chiave(A)), 10) << fen;
        EXPECT_EQ(profondita(chiave(B)), 10) << fen;
        const tipo_zobrist* e = voce(chiave(A));
        EXPECT_EQ(e->abisso_basso ? (int)e->valu_bassa : (int)e->valu_alta, vA);

        // And each reads back its own record.
        P->nodes = 0;
        EXPECT_EQ(cerca_nodo(ESCLUDO, valu, 10, A), vA);
        EXPECT_EQ(P->nodes, 0u) << fen;
    }
}
