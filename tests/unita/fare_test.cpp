// Make and unmake on the edge cases: castling, rights, promotions, the
// material overflow, en passant, and what the dispatcher counts.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "board/posizione.h"
#include "comune/aiuto.h"
#include "comune/fare_aiuto.h"
#include "eval/statico.h"
#include "movegen/perft.h"

using namespace fare_aiuto;

namespace {

// Plays the moves (UCI text) on P; each must be legal.
void gioca(tipo_posizione* P, std::initializer_list<const char*> mosse) {
    for (const char* t : mosse) {
        uint32_t m = mossa_da_testo(P, t);
        ASSERT_NE(m, 0u);
        fare(P, m);
        mobilita(P);
    }
}

TEST(Fare, ShortCastlingMovesTheRookAndUnmakeRestores) {
    auto P = nuova_posizione();
    imposta(P, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2R w KQkq - 3 1");
    const Foto prima = foto(P);
    const uint64_t chiave = P->DIN->Zobrist;
    fare(P, 0x1106);
    EXPECT_EQ(P->qu[G1], re_bianco);
    EXPECT_EQ(P->qu[F1], torre_bianco);
    EXPECT_EQ(P->qu[H1], 0);
    EXPECT_EQ(P->qu[E1], 0);
    EXPECT_EQ(P->DIN->arrocco, 12);
    EXPECT_EQ(P->DIN->mossa50, 0);
    EXPECT_EQ(P->bianco_re_quadretto, G1);
    annullare(P, 0x1106);
    EXPECT_TRUE(uguali(foto(P), prima));
    EXPECT_EQ(P->DIN->Zobrist, chiave);
}

TEST(Fare, TouchingARookOrKingSquareClearsItsRight) {
    auto P = nuova_posizione();
    // A rook leaving a1 clears only the long right of White.
    imposta(P, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    gioca(P, {"a1b1"});
    EXPECT_EQ(P->DIN->arrocco, 13);
    // A capture landing on h8 clears Black's short right.
    imposta(P, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    gioca(P, {"h1h8"});
    EXPECT_EQ(P->DIN->arrocco, 15 & ~ooK & ~ook);
    // A king move clears both rights of its side.
    imposta(P, "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    gioca(P, {"e8d8"});
    EXPECT_EQ(P->DIN->arrocco, 3);
}

TEST(Fare, BishopPromotionTakesTheCodeOfItsSquareColour) {
    auto P = nuova_posizione();
    const struct {
        const char *fen, *mossa;
        int quadretto, codice;
    } casi[] = {
        {"4k3/7P/8/8/8/8/8/4K3 w - - 0 1", "h7h8b", H8, scuro_bianco},
        {"4k3/6P1/8/8/8/8/8/4K3 w - - 0 1", "g7g8b", G8, chiaro_bianco},
        {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", "a2a1b", A1, scuro_nero},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", "b2b1b", B1, chiaro_nero},
    };
    for (const auto& c : casi) {
        imposta(P, c.fen);
        gioca(P, {c.mossa});
        EXPECT_EQ(P->qu[c.quadretto], c.codice) << c.fen;
    }
}

TEST(Fare, SecondQueenSetsTheMaterialOverflowBit) {
    auto P = nuova_posizione();
    imposta(P, "4k3/1P6/8/8/8/8/8/3QK3 w - - 0 1");
    EXPECT_FALSE(P->DIN->materiale & MATERIALE_TRABOCCO);
    gioca(P, {"b7b8q"});
    EXPECT_TRUE(P->DIN->materiale & MATERIALE_TRABOCCO);
    // A first rook is within the digit.
    imposta(P, "4k3/1P6/8/8/8/8/8/3QK3 w - - 0 1");
    gioca(P, {"b7b8r"});
    EXPECT_FALSE(P->DIN->materiale & MATERIALE_TRABOCCO);
}

TEST(Fare, EnPassantCaptureAndUnmake) {
    auto P = nuova_posizione();
    imposta(P, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    gioca(P, {"e2e4"});
    EXPECT_EQ(P->DIN->en_passant, 0);  // no black pawn beside e4
    gioca(P, {"d7d5", "e4e5", "f7f5"});
    EXPECT_EQ(P->DIN->en_passant, F6);
    const Foto prima = foto(P);
    const uint32_t m = mossa_da_testo(P, "e5f6");
    EXPECT_EQ(m & 0x7000, flag_en_passant);
    fare(P, m);
    EXPECT_EQ(P->DIN->cattura, 0);
    EXPECT_EQ(P->qu[F5], 0);
    EXPECT_EQ(P->qu[F6], pedone_bianco);
    annullare(P, m);
    EXPECT_TRUE(uguali(foto(P), prima));
    EXPECT_EQ(P->qu[F5], pedone_nero);
}

TEST(Fare, DispatcherCountsNoNodeAndNoClockTick) {
    auto P = nuova_posizione();
    imposta(P, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    P->nodes = 5;
    NODE_CHECK.v = 100;
    gioca(P, {"e2e4", "e7e5"});
    EXPECT_EQ(P->nodes, 5u);
    EXPECT_EQ(NODE_CHECK.v, 100u);
    // The colour routines count: every White move of thread 0 ticks the clock.
    fare_bianco(P, mossa_da_testo(P, "g1f3"));
    mobilita(P);
    fare_nero(P, mossa_da_testo(P, "g8f6"));
    EXPECT_EQ(P->nodes, 7u);
    EXPECT_EQ(NODE_CHECK.v, 101u);
    // Other threads leave it alone.
    P->cpu = 1;
    mobilita(P);
    fare_bianco(P, mossa_da_testo(P, "f3g1"));
    EXPECT_EQ(NODE_CHECK.v, 101u);
}

}  // namespace

namespace {

TEST(Fare, CastlingRookMasksAreTheRotatedBitsOfBothSquares) {
    prepara();
    for (int c = 0; c < 2; c++)
        for (int l = 0; l < 2; l++) {
            const tipo_arrocco_torre& T = arrocco_torre[c][l];
            EXPECT_EQ(T.normale, quadretto_fisso[T.da] | quadretto_fisso[T.a]);
            EXPECT_EQ(T.s90, sinistro90_fisso[T.da] | sinistro90_fisso[T.a]);
        }
}

}  // namespace
