// Make and unmake: every incremental field against a from-scratch derivation
// of the same position, along random games, and the edge cases.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "comune/aiuto.h"
#include "board/posizione.h"
#include "eval/statico.h"
#include "movegen/perft.h"

namespace {

// Board side of a position record and the current per-ply record.
struct Foto {
    uint8_t qu[64];
    uint64_t bb[16], occ, s90;
    uint8_t lato, re_b, re_n, height;
    tipo_dinamico* DIN;
    uint64_t mucchio, chiave_in_cima;
    tipo_dinamico corrente;
};

Foto foto(const tipo_posizione* P) {
    Foto f;
    memset((void*)&f, 0, sizeof f);
    memcpy(f.qu, P->qu, 64);
    memcpy(f.bb, P->bitbordo, sizeof f.bb);
    f.occ = P->occupato_nero_bianco;
    f.s90 = P->occupato_sinistro90;
    f.lato = P->bianco_en_mossa;
    f.re_b = P->bianco_re_quadretto;
    f.re_n = P->nero_re_quadretto;
    f.height = P->height;
    f.DIN = P->DIN;
    f.mucchio = P->mucchio_altezzo;
    f.chiave_in_cima = P->MUCCHIO[P->mucchio_altezzo];
    memcpy((void*)&f.corrente, (const void*)P->DIN, sizeof(tipo_dinamico));
    return f;
}

bool uguali(const Foto& a, const Foto& b) { return memcmp(&a, &b, sizeof(Foto)) == 0; }

// Differences between the incremental state of P and a fresh set-up of the
// same board, side, castling rights, en passant square and move counter.
std::string confronta_con_derivazione(tipo_posizione* P, tipo_posizione* S) {
    memcpy(S->qu, P->qu, 64);
    S->bianco_en_mossa = P->bianco_en_mossa;
    S->DIN = S->din_iniz;
    memset((void*)S->DIN, 0, sizeof(tipo_dinamico));
    S->DIN->arrocco = P->DIN->arrocco;
    S->DIN->en_passant = P->DIN->en_passant;
    S->DIN->mossa50 = P->DIN->mossa50;
    memcpy(S->arrocco.torre, P->arrocco.torre, sizeof S->arrocco.torre);  // read in Chess960 only
    bitbordo_inizializzazione(S);
    const tipo_dinamico *d = P->DIN, *s = S->DIN;
    std::ostringstream o;
    if (d->Zobrist != s->Zobrist) o << " Zobrist";
    if (d->ZobristPedone != s->ZobristPedone) o << " ZobristPedone";
    if ((d->materiale & 0x7fffffff) != (s->materiale & 0x7fffffff)) o << " materiale";
    if ((s->materiale & MATERIALE_TRABOCCO) && !(d->materiale & MATERIALE_TRABOCCO)) o << " materiale-overflow";
    if (d->statico != s->statico) o << " statico";
    for (int c = 0; c < 16; c++)
        if (P->bitbordo[c] != S->bitbordo[c]) o << " bitbordo[" << c << "]";
    if (P->occupato_nero_bianco != S->occupato_nero_bianco) o << " occupato";
    if (P->occupato_sinistro90 != S->occupato_sinistro90) o << " sinistro90";
    if (P->bianco_re_quadretto != S->bianco_re_quadretto || P->nero_re_quadretto != S->nero_re_quadretto)
        o << " re_quadretto";
    if (P->MUCCHIO[P->mucchio_altezzo] != d->Zobrist) o << " MUCCHIO";
    return o.str();
}

class StaticoCasuale : public ::testing::Test {
  protected:
    // Make keeps the positional sum incrementally; with the real table still
    // zero, random values are what can show a wrong update.
    void SetUp() override {
        prepara();
        memcpy(salvato, statico_valu, sizeof salvato);
        Caso c(7);
        for (auto& riga : statico_valu)
            for (auto& v : riga) v = S(c.sotto(401) - 200, c.sotto(401) - 200);
    }
    void TearDown() override { memcpy(statico_valu, salvato, sizeof salvato); }
    int32_t salvato[16][64];
};

// Random games from each start: every generated move made, checked against
// the rules and a fresh derivation when legal, and unmade. Returns the
// number of legal moves checked.
int partite_controllate(const std::vector<std::string>& partenze, Caso& caso) {
    auto P = nuova_posizione();
    auto S = nuova_posizione();
    int controllate = 0;
    for (const auto& fen : partenze) {
        imposta(P, fen);
        bool trabocco = (P->DIN->materiale & MATERIALE_TRABOCCO) != 0;
        for (int ply = 0; ply < 50; ply++) {
            mobilita(P);
            tipo_lista_mossa lista[PERFT_LISTA];
            perft_genera(P, lista);
            std::vector<uint32_t> legali;
            for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
                const uint32_t m = (l->mossa & 0x7fff) | (caso.sotto(2) ? 0x8000 : 0);
                const int da = MOSSA_DA(m), a = MOSSA_A(m), pezzo = P->qu[da];
                const bool bianco = P->bianco_en_mossa;
                const Foto prima = foto(P);
                const uint64_t nodi = P->nodes;
                const bool pedone = (pezzo & 7) == pedone_bianco;
                // Expected bits of the new record, from the rules.
                int promosso = 0;
                if (MOSSA_PROMOZIONE(m)) {
                    promosso = (int)((m >> 12) & 7) - 4;
                    static const int codice[4] = {cavallo_bianco, chiaro_bianco, torre_bianco, donna_bianca};
                    promosso = codice[promosso] + (bianco ? 0 : 8);
                    if ((promosso & 7) == chiaro_bianco && ((QUADRETTI_SCURI >> a) & 1)) promosso++;
                }
                const bool trabocco_atteso = trabocco || (promosso && P->bitbordo[promosso]);
                const bool arrocco = MOSSA_ARROCCO(m) || MOSSA_ARROCCO960(m);
                const int cattura_attesa = MOSSA_EP(m) || MOSSA_ARROCCO960(m) ? 0 : P->qu[a];
                const int m50 = (cattura_attesa || pedone || arrocco) ? 0 : P->DIN->mossa50 + 1;
                int ep_atteso = 0;
                if (pedone && (a ^ da) == 16) {
                    const int nemico = bianco ? pedone_nero : pedone_bianco;
                    if ((COLONNA(a) > 0 && P->qu[a - 1] == nemico) || (COLONNA(a) < 7 && P->qu[a + 1] == nemico))
                        ep_atteso = (a + da) / 2;
                }
                const uint8_t diritti_prima = P->DIN->arrocco;
                // Each right's king and rook squares (where they stand while it is held).
                struct {
                    int diritto, re, torre;
                } diritti[4];
                for (int i = 0; i < 4; i++)
                    diritti[i] = {1 << i, i < 2 ? P->bianco_re_quadretto : P->nero_re_quadretto, P->arrocco.torre[i]};

                if (bianco) fare_bianco(P, m);
                else fare_nero(P, m);
                const tipo_dinamico* N = P->DIN;
                EXPECT_EQ(N, prima.DIN + 1);
                EXPECT_EQ(P->height, (uint8_t)(prima.height + 1));
                EXPECT_EQ(P->mucchio_altezzo, prima.mucchio + 1);
                EXPECT_EQ(P->nodes, nodi + 1);
                EXPECT_EQ(N->mossa, m);
                EXPECT_EQ(N->cattura, cattura_attesa);
                EXPECT_EQ(N->mossa50, (uint8_t)m50);
                EXPECT_EQ(N->en_passant, ep_atteso) << fen_di(P);
                EXPECT_EQ((N->materiale & MATERIALE_TRABOCCO) != 0, trabocco_atteso) << testo(m);
                for (const auto& d : diritti) {
                    const bool toccato = da == d.re || da == d.torre || a == d.re || a == d.torre;
                    EXPECT_EQ((N->arrocco & d.diritto) != 0, (diritti_prima & d.diritto) && !toccato);
                }
                mobilita(P);
                const bool legale = !(bianco ? N->bianco_re_scacco : N->nero_re_scacco);
                if (legale) {
                    std::string diff = confronta_con_derivazione(P, S);
                    EXPECT_EQ(diff, "") << "after " << testo(m) << " from " << fen;
                    controllate++;
                    legali.push_back(m);
                }
                if (bianco) annullare_bianco(P, m);
                else annullare_nero(P, m);
                EXPECT_TRUE(uguali(foto(P), prima)) << "unmake of " << testo(m) << " in " << fen_di(P);
            }
            if (legali.empty()) break;
            const uint32_t m = legali[caso.sotto((int)legali.size())];
            if (MOSSA_PROMOZIONE(m)) {
                tipo_posizione* Q = P;
                fare(Q, m);
                trabocco = (Q->DIN->materiale & MATERIALE_TRABOCCO) != 0;
                annullare(Q, m);
            }
            fare(P, m);
            if (::testing::Test::HasFailure()) return controllate;
        }
    }
    return controllate;
}

TEST_F(StaticoCasuale, MakeMatchesDerivationAndUnmakeRestoresAlongRandomGames) {
    Caso caso(424242);
    std::vector<std::string> partenze = fen_della_suite("standard.epd");
    for (const auto& f : fen_della_suite("stockfish_perft_sh.epd")) partenze.push_back(f);
    partenze.push_back("4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1");  // promotions on both sides
    EXPECT_GT(partite_controllate(partenze, caso), 50000);
}

// The same from Chess960 start arrays, where the king may land on its rook's
// square and the rook on the king's.
TEST_F(StaticoCasuale, Chess960MakeMatchesDerivationAndUnmakeRestores) {
    Modo960 modo;
    Caso caso(960960);
    std::vector<std::string> partenze;
    for (int i = 0; i < 40; i++) partenze.push_back(fen960(caso.sotto(960)));
    const auto fischer = fen_della_suite("fischer.epd");
    for (int i = 0; i < 20; i++) partenze.push_back(fischer[caso.sotto((int)fischer.size())]);
    // King and rook on each other's target squares, both wings.
    partenze.push_back("1r1k1r2/pppppppp/8/8/8/8/PPPPPPPP/2RK1R2 w CFbf - 0 1");
    partenze.push_back("2rkr3/pppppppp/8/8/8/8/PPPPPPPP/3RKR2 w DFce - 0 1");
    EXPECT_GT(partite_controllate(partenze, caso), 40000);
}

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
