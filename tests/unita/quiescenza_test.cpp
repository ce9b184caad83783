// The shallow searches and the quiescence searches on small fixtures, each
// also run on the colour-mirrored position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/posizione.h"
#include "eval/guadagno.h"
#include "eval/valu.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "comune/mosse_aiuto.h"
#include "motore.h"
#include "movegen/mossa_gen.h"
#include "search/Zobrist.h"
#include "search/cerca_comune.h"
#include "search/cerca_fine.h"
#include "search/cerca_fine_pv.h"
#include "search/cerca_mezzo.h"

namespace {

// The same position with the colours exchanged (ranks mirrored).
using mosse_aiuto::specchio_fen;

uint32_t specchio_mossa(uint32_t m) { return (m & 0xf000) | (((m >> 6) & 63) ^ 56) << 6 | ((m & 63) ^ 56); }

void avvio_motore() {
    static bool fatto = false;
    if (!fatto) tavole_inizializzazione();
    fatto = true;
    inizializzazione_zobrist(32);
}

// Sets the position up from a new game as a search root: a neutral record
// before it, height 0, the repetition stack holding only the root, and a
// full evaluation.
tipo_posizione* radice(const std::string& fen) {
    tipo_posizione* P = &ROOT_POSIZIONE0;
    partita_nuova(P, true);
    zobrist_libero();
    guadagno_reset();
    const std::string comando = "fen " + fen;
    posizionale_inizializzazione(P, comando.c_str());
    EXPECT_TRUE(bordo_legittimo) << fen;
    P->din_iniz[1] = *P->DIN;
    P->DIN = P->din_iniz + 1;
    memset((void*)P->din_iniz, 0, sizeof(tipo_dinamico));
    P->height = 0;
    P->halt = 0;
    P->nodes = 0;
    P->mucchio_altezzo = 0;
    P->MUCCHIO[0] = P->DIN->Zobrist;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    return P;
}

bool in_scacco(tipo_posizione* P) {
    return P->bianco_en_mossa ? P->DIN->bianco_re_scacco != 0 : P->DIN->nero_re_scacco != 0;
}

// The routines of each family for the side to move and its check state.
int32_t mezzo(tipo_posizione* P, int32_t VALU, int32_t abisso) {
    if (P->bianco_en_mossa)
        return in_scacco(P) ? cerca_mezzo_scacco_bianco(P, VALU, abisso) : cerca_mezzo_bianco(P, VALU, abisso);
    return in_scacco(P) ? cerca_mezzo_scacco_nero(P, VALU, abisso) : cerca_mezzo_nero(P, VALU, abisso);
}
int32_t fine(tipo_posizione* P, int32_t VALU, int32_t abisso) {
    if (P->bianco_en_mossa)
        return in_scacco(P) ? cerca_fine_scacco_bianco(P, VALU, abisso) : cerca_fine_bianco(P, VALU, abisso);
    return in_scacco(P) ? cerca_fine_scacco_nero(P, VALU, abisso) : cerca_fine_nero(P, VALU, abisso);
}
int32_t pv(tipo_posizione* P, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    if (P->bianco_en_mossa)
        return in_scacco(P) ? pv_cerca_fine_scacco_bianco(P, BASSO, ALTO, abisso)
                            : pv_cerca_fine_bianco(P, BASSO, ALTO, abisso);
    return in_scacco(P) ? pv_cerca_fine_scacco_nero(P, BASSO, ALTO, abisso) : pv_cerca_fine_nero(P, BASSO, ALTO, abisso);
}

// Plays a move of the side to move, evaluates the result in full and returns
// its score for the side that is then to move; the move is taken back.
int32_t valu_dopo(tipo_posizione* P, uint32_t m) {
    if (P->bianco_en_mossa) fare_bianco(P, m);
    else fare_nero(P, m);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
    const int32_t v = P->DIN->valu;
    if (P->bianco_en_mossa) annullare_nero(P, m);
    else annullare_bianco(P, m);
    return v;
}

uint32_t mossa(int da, int a) { return (uint32_t)(da << 6 | a); }

class Quiescenza : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { avvio_motore(); }
    // The fixture as written, or mirrored when the parameter is true.
    std::string fen(const std::string& f) const { return GetParam() ? specchio_fen(f) : f; }
    uint32_t m(int da, int a) const {
        const uint32_t x = mossa(da, a);
        return GetParam() ? specchio_mossa(x) : x;
    }
};

// White is a rook up in a quiet position.
const char* TORRE_IN_PIU = "4k3/pp6/8/8/8/8/PP6/R3K3 w - - 0 1";
// Ra8 mates: a quiet check.
const char* MATTO_TRAVERSA = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
// Black in check by the knight has one evasion, Kg8, and then Ra8 mates.
const char* EVASIONE_UNICA = "7k/5Npp/8/8/2B5/8/8/R5K1 b - - 0 1";
// White in check along the first rank can only interpose the knight on d1
// or f1, where the rook takes it for nothing.
const char* INTERPOSIZIONI = "2k5/8/8/8/8/4N3/6PP/r6K w - - 0 1";
// White's only move is Kg1; the halfmove clock allows a reversal.
const char* SOLO_RE = "8/4k3/1p6/pPp5/P1P5/7p/7P/7K w - - 5 1";
// White to move is stalemated; its bishop keeps the evaluation from calling it a draw.
const char* STALLO = "8/8/8/8/8/1q4p1/2k3P1/K6B w - - 0 1";

TEST_P(Quiescenza, HopelessShallowNodeReturnsBelowBoundBeforeAnyTest) {
    tipo_posizione* P = radice(fen(TORRE_IN_PIU));
    const int32_t s = P->DIN->valu;
    // Stop request, 50-move draw and a repetition are all pending ...
    P->halt = 1;
    P->DIN->mossa50 = 100;
    P->MUCCHIO[4] = P->DIN->Zobrist;
    P->mucchio_altezzo = 4;
    // ... but a bound more than 1125 above the static score wins.
    EXPECT_EQ(mezzo(P, s + 1126, 4), s + 1125);
    EXPECT_EQ(mezzo(P, s + 1125, 4), 0);
    P->halt = 0;
    EXPECT_EQ(mezzo(P, s + 1125, 4), 0);   // 50-move rule
}

TEST_P(Quiescenza, RepetitionFourPliesBackDrawsTwoDoesNot) {
    tipo_posizione* P = radice(fen(TORRE_IN_PIU));
    const uint64_t Z = P->DIN->Zobrist;
    const int32_t atteso = pv(P, -30000, 30000, 1);
    ASSERT_GT(atteso, 300);
    struct {
        int distanza, mossa50;
        bool patta;
    } casi[] = {{4, 4, true}, {6, 9, true}, {2, 9, false}, {4, 3, false}};
    for (auto c : casi) {
        radice(fen(TORRE_IN_PIU));
        for (int i = 0; i < 8; i++) P->MUCCHIO[i] = 0x1234 + i;
        P->mucchio_altezzo = 7;
        P->MUCCHIO[7] = Z;
        P->MUCCHIO[7 - c.distanza] = Z;
        P->DIN->mossa50 = (uint8_t)c.mossa50;
        const int32_t v1 = pv(P, -30000, 30000, 1);
        const int32_t v2 = fine(P, 1, 0);
        const int32_t v3 = mezzo(P, 1, 2);
        if (c.patta) {
            EXPECT_EQ(v1, 0) << c.distanza << " " << c.mossa50;
            EXPECT_EQ(v2, 0);
            EXPECT_EQ(v3, 0);
        } else {
            EXPECT_EQ(v1, atteso) << c.distanza << " " << c.mossa50;
            EXPECT_GT(v2, 300);
            EXPECT_GT(v3, 300);
        }
    }
}

TEST_P(Quiescenza, QuietChecksOnlyAtTheirDepthsAndMargins) {
    // Found quiet check: a mate score; otherwise the stand-pat bound.
    const struct {
        int abisso, margine;
        bool matto;
    } casi[] = {{0, 292, true}, {0, 293, false}, {-1, 196, true}, {-1, 197, false}, {-2, 50, false}};
    for (auto c : casi) {
        tipo_posizione* P = radice(fen(MATTO_TRAVERSA));
        const int32_t s = P->DIN->valu;
        const int32_t v = fine(P, s + c.margine, c.abisso);
        if (c.matto) {
            EXPECT_EQ(v, 29999) << c.abisso << " " << c.margine;
        } else {
            EXPECT_LT(v, s + c.margine) << c.abisso << " " << c.margine;
        }
    }
    // The PV quiescence: the margins count from its lower bound, one level further.
    const struct {
        int abisso, margine;
        bool matto;
    } casi_pv[] = {{0, 484, true}, {0, 485, false}, {-1, 292, true}, {-1, 293, false},
                   {-2, 196, true}, {-2, 197, false}, {-3, -1000, false}, {1, 868, true}};
    for (auto c : casi_pv) {
        tipo_posizione* P = radice(fen(MATTO_TRAVERSA));
        const int32_t s = P->DIN->valu;
        const int32_t v = pv(P, s + c.margine, 30000, c.abisso);
        if (c.matto) {
            EXPECT_EQ(v, 29999) << c.abisso << " " << c.margine;
        } else {
            EXPECT_LT(v, 29000) << c.abisso << " " << c.margine;
        }
    }
}

TEST_P(Quiescenza, SingleEvasionKeepsTheDepth) {
    tipo_posizione* P = radice(fen(EVASIONE_UNICA));
    // The bound puts the static score after Kg8 just within the quiet-check margin.
    const int32_t dopo = valu_dopo(P, m(H8, G8));
    const int32_t VALU = -(dopo + 100) + 1;
    // At -1 the reply Kg8 is searched at -1 and finds Ra8 mate; at -2 no quiet check is tried.
    EXPECT_EQ(fine(radice(fen(EVASIONE_UNICA)), VALU, -1), -29998);
    EXPECT_GT(fine(radice(fen(EVASIONE_UNICA)), VALU, -2), -25000);
    EXPECT_EQ(pv(radice(fen(EVASIONE_UNICA)), -30000, 30000, -2), -29998);
    EXPECT_GT(pv(radice(fen(EVASIONE_UNICA)), -30000, 30000, -3), -25000);
}

TEST_P(Quiescenza, PrunedEvasionsClaimNoMate) {
    tipo_posizione* P = radice(fen(INTERPOSIZIONI));
    ASSERT_TRUE(in_scacco(P));
    const int32_t s = P->DIN->valu;
    EXPECT_EQ(fine(P, s, 0), s - 1);
    EXPECT_EQ(mezzo(radice(fen(INTERPOSIZIONI)), s, 2), s - 1);
    // Near a mate bound nothing is pruned: the interpositions are searched
    // (and hold, since the reply captures are not even generated that far
    // below the bound).
    const int32_t v = fine(radice(fen(INTERPOSIZIONI)), -25000, 0);
    EXPECT_GE(v, -25000);
    // The PV quiescence prunes nothing and sees the mate after either interposition.
    EXPECT_EQ(pv(radice(fen(INTERPOSIZIONI)), -30000, 30000, 1), -29998);
}

TEST_P(Quiescenza, CastlingFromTheTableIsNeverTriedInCheck) {
    // In check along the e-file with f1 and g1 free and unattacked: the
    // validity test would let a colliding table entry's castling through, and
    // the king would land on a safe square.
    const char* f = "4r1k1/8/8/8/8/8/8/4K2R w K - 0 1";
    tipo_posizione* P = radice(fen(f));
    ASSERT_TRUE(in_scacco(P));
    const int32_t s = P->DIN->valu;
    const int32_t v = mezzo(P, s, 4);
    const uint64_t nodi = P->nodes;
    P = radice(fen(f));
    // A lower bound too shallow to end the node: its move is the table move.
    Zobrist_basso(P->DIN->Zobrist, m(E1, G1) | flag_arrocco, 1, -30000);
    EXPECT_EQ(mezzo(P, s, 4), v);
    EXPECT_EQ(P->nodes, nodi);
}

TEST_P(Quiescenza, PvQuiescencePostponesEveryLosingCapture) {
    // Far more losing captures than 64: at positive depth all of them are
    // kept and searched after the others.
    tipo_posizione* P = radice(fen("1bQQ1r1k/Q2n1QpN/r2Q1p1q/bQn2QpN/4NpK1/1pQpQ1pN/4Np2/7N w - - 0 1"));
    ASSERT_FALSE(in_scacco(P));
    tipo_lista_mossa L[256];
    const bool b = P->bianco_en_mossa;
    b ? cattura_bianca(P, L, P->bitbordo[occupato_nero]) : cattura_nera(P, L, P->bitbordo[occupato_bianco]);
    uint64_t rinviate = 0;
    for (tipo_lista_mossa* l = L; l->mossa; l++)
        rinviate += !(l->mossa & 0x300000) && !(b ? SEE_bianca(P, l->mossa) : SEE_nera(P, l->mossa));
    ASSERT_GT(rinviate, 64u);
    // White mates in two; nothing cuts below the full window.
    EXPECT_EQ(pv(P, -30000, 30000, 1), 29997);
    EXPECT_GT(P->nodes, rinviate);
}

TEST_P(Quiescenza, PvQuiescenceReturnsAnExactEntryWhateverWindowAndDepth) {
    for (const char* f : {TORRE_IN_PIU, INTERPOSIZIONI}) {
        for (auto finestra : {std::make_pair(-30000, 30000), std::make_pair(200, 300), std::make_pair(-500, -400)}) {
            tipo_posizione* P = radice(fen(f));
            Zobrist_preciso(P, 0, 9, 123, 16);
            EXPECT_EQ(pv(P, finestra.first, finestra.second, 1), 123) << f;
            EXPECT_EQ(P->nodes, 0u);
        }
    }
    // A bound inside the window is not enough.
    tipo_posizione* P = radice(fen(TORRE_IN_PIU));
    Zobrist_basso(P->DIN->Zobrist, 0, 9, 123);
    EXPECT_NE(pv(P, -30000, 30000, 1), 123);
}

TEST_P(Quiescenza, TakingBackTheOwnMoveIsNotSearched) {
    const uint32_t ritorno = m(H1, G1);
    const uint32_t andata = m(G1, H1);
    tipo_posizione* P = radice(fen(SOLO_RE));
    const int32_t s = P->DIN->valu;
    // The shallowest depth that searches every move against the bound 1.
    int a = 4;
    while (s + 8 * a + 50 < 1) a++;
    ASSERT_LE(a, 8) << s;
    ASSERT_LT(s - 10 * a - 70, 0) << s;
    // Not a reversal: Kg1 is searched and is the last move made.
    P->din_iniz->mossa = 0;
    mezzo(P, 1, a);
    EXPECT_EQ((P->DIN + 1)->mossa, ritorno);
    // The previous move was Kg1-h1: going back is skipped, and the result is 0.
    P = radice(fen(SOLO_RE));
    P->din_iniz->mossa = (uint16_t)andata;
    EXPECT_EQ(mezzo(P, 1, a), 0);
    EXPECT_EQ((P->DIN + 1)->mossa, 0);
    // With a bound of 0 or below it is searched.
    P = radice(fen(SOLO_RE));
    P->din_iniz->mossa = (uint16_t)andata;
    mezzo(P, 0, a);
    EXPECT_EQ((P->DIN + 1)->mossa, ritorno);
}

TEST_P(Quiescenza, StalemateIsZeroOnlyInFullWidthMode) {
    tipo_posizione* P = radice(fen(STALLO));
    const int32_t s = P->DIN->valu;
    ASSERT_LT(s, -300);
    EXPECT_EQ(mezzo(P, s, 4), 0);                          // full width
    EXPECT_EQ(mezzo(radice(fen(STALLO)), s + 100, 4), s);  // captures and checks
    EXPECT_EQ(mezzo(radice(fen(STALLO)), s + 20, 2), s);   // captures, checks and gains
}

INSTANTIATE_TEST_SUITE_P(Colori, Quiescenza, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Nero" : "Bianco"; });

}  // namespace
