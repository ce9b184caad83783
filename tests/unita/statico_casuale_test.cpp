// Make and unmake along random games: every incremental field against a
// from-scratch derivation of the same position, with random piece-square
// values so that a wrong positional update shows.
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

}  // namespace
