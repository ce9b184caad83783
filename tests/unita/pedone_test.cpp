// Pawn structure records, and colour symmetry of the pawn and material terms.
#include <gtest/gtest.h>

#include <string>

#include "comune/aiuto.h"
#include "board/mossa_fare.h"
#include "eval/mobilita.h"
#include "eval/pedone_valu.h"
#include "eval/valore.h"
#include "motore.h"
#include "comune/mosse_aiuto.h"
#include "comune/valu_aiuto.h"

namespace {

tipo_pedone_valu record(const std::string& fen) {
    static auto P = nuova_posizione();
    imposta(P, fen);
    tipo_pedone_valu R = {};
    valutazione_pedone(P, &R);
    return R;
}

int apertura(uint32_t v) { return apertura_valu((int32_t)v); }
int finale(uint32_t v) { return finale_valu((int32_t)v); }

struct Struttura {
    const char* fen;
    int apertura, finale;
    int libero_bianco, libero_nero;
};

// Every value below is worked out term by term in the comments.
TEST(Pedone, StruttureCalcolateAMano) {
    const Struttura casi[] = {
        // Lone e5: passed (20,25), wide (2,5), isolated on a free file -(15,20),
        // island -3; king terms on e6: Black king 6 x 4, White king 30 x 2;
        // nearest kings: Black 9, White 24.
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", 20 + 2 - 15, 25 + 5 - 20 - 3 + 24 - 60 + 9 - 24, 0x10, 0},
        // a2 against b7: both on free files, neither passed, candidates of
        // relative rank 1 worth 0; isolated and island terms cancel.
        {"4k3/1p6/8/8/8/8/P7/4K3 w - - 0 1", 0, 0, 0, 0},
        // d5 and e5: e5, scored second, adds the connected values of both ranks.
        {"4k3/8/8/3PP3/8/8/8/4K3 w - - 0 1", 2 * (20 + 2) + 2 * 5, 2 * (25 + 5) + 2 * 10 - 3 + 2 * (24 - 60) + 9 - 24,
         0x18, 0},
        // e4, c5, d5: e4 (10,10) and kings 18 - 24; c5 (22,30) and kings 48 - 60;
        // d5, scored last, (20,25) + defended (5,10) + wide (2,5) + connected
        // to e4 (5,10)+(0,0) and to c5 (5,10)+(5,10), kings 24 - 60; island -3;
        // nearest kings: Black 9, White 18.
        {"4k3/8/8/2PP4/4P3/8/8/4K3 w - - 0 1", 10 + 22 + 42, 4 + 18 + 34 - 3 + 9 - 18, 0x1c, 0},
        // The same with c4: closed behind c5, so never a passed pawn, and
        // doubled -(2,4); c5 doubled on a free file -(4,8). d5 pairs with e4
        // and c5, not with c4.
        {"4k3/8/8/2PP4/2P1P3/8/8/4K3 w - - 0 1", 74 - 2 - 4, 44 - 4 - 8, 0x1c, 0},
        // c2 is backward: support from d4 comes on c4, which b5 attacks,
        // -(10,15); d4 passed (10,10) with kings 18 - 24; b5 isolated on a free
        // file and a candidate of relative rank 3, (15,20) - (5,5) for White.
        {"4k3/8/8/1p6/3P4/8/2P5/4K3 w - - 0 1", -10 + 10 + 15 - 5, -3 - 15 + 4 + 3 + 20 - 5, 0x08, 0},
        // e4 facing f5 with d3 behind it: one against one, so passed.
        {"4k3/8/8/5p2/4P3/3P4/8/4K3 w - - 0 1", 20, 19, 0x18, 0},
        // Without d3 the f5 pawn wins: both are candidates.
        {"4k3/8/8/5p2/4P3/8/8/4K3 w - - 0 1", 0, 0, 0, 0},
        // Black d2 next to the White king and undefended: +5; passed on relative
        // rank 6 (60,75) + wide (10,20), isolated (15,20) for White, island +3;
        // kings on d1: White 6 x 10, Black 42 x 5; nearest kings: Black 36, White 6.
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", 15 - 70, 3 + 20 - 95 - 60 + 210 + 36 - 6 + 5, 0, 0x08},
        // No pawns: nothing but the castling rights, (5,0) each.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 0, 0},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 10, 0, 0, 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0, 0, 0, 0},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", -5, 0, 0, 0},
    };
    for (const Struttura& c : casi) {
        const tipo_pedone_valu R = record(c.fen);
        EXPECT_EQ(apertura(R.puntos), c.apertura) << c.fen;
        EXPECT_EQ(finale(R.puntos), c.finale) << c.fen;
        EXPECT_EQ(R.bianco_pedone_libero_linea, c.libero_bianco) << c.fen;
        EXPECT_EQ(R.nero_pedone_libero_linea, c.libero_nero) << c.fen;
    }
}

TEST(Pedone, CampiDelPedoneSoloInE5) {
    const tipo_pedone_valu R = record("4k3/8/8/4P3/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(R.bianco_pedone_linea_conteggio, 1);
    EXPECT_EQ(R.nero_pedone_linea_conteggio, 0);
    EXPECT_EQ(R.aperto_colonna_conteggio, 7);
    EXPECT_EQ(R.bianco_pedone_chiaro, 0);
    EXPECT_EQ(R.bianco_pedone_scuro, 5);  // e5 is dark
    EXPECT_EQ(R.nero_pedone_chiaro + R.nero_pedone_scuro, 0);
    // e1 with no shelter but e5 on the middle file: 30 + 50 + 30, diagonal 4, storm 25.
    EXPECT_EQ(R.bianco_re_periglio, (uint32_t)139 << 16);
    // e8: 115, diagonal 4, storm 5 + 20 (e5 at relative rank 3) + 10.
    EXPECT_EQ(R.nero_re_periglio, (uint32_t)154 << 16);
    EXPECT_EQ(R.bianco_patta_numero, 25);  // one file, free of Black pawns: 5 x 5
    EXPECT_EQ(R.nero_patta_numero, 36);    // no pawns
}

TEST(Pedone, NumeriDiPatta) {
    // Four files each, none free of enemy pawns: 2 x 6.
    const tipo_pedone_valu R = record("4k3/pppp4/8/8/8/8/PPPP4/4K3 w - - 0 1");
    EXPECT_EQ(R.bianco_patta_numero, 12);
    EXPECT_EQ(R.nero_patta_numero, 12);
    const tipo_pedone_valu V = record("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(V.bianco_patta_numero, 36);
    EXPECT_EQ(V.nero_patta_numero, 36);
    EXPECT_EQ(V.aperto_colonna_conteggio, 8);
}

TEST(Pedone, PericoloConArrocco) {
    // The king on e1 may still castle short behind f2, g2, h2: g1 costs 35 + 5.
    const tipo_pedone_valu R = record("4k3/8/8/8/8/8/5PPP/4K2R w K - 0 1");
    EXPECT_EQ(R.bianco_re_periglio, (uint32_t)40 << 16);
    // Without the right the king is judged where it stands.
    static auto P = nuova_posizione();
    imposta(P, "4k3/8/8/8/8/8/5PPP/4K2R w - - 0 1");
    const tipo_pedone_valu S = record("4k3/8/8/8/8/8/5PPP/4K2R w - - 0 1");
    EXPECT_EQ(S.bianco_re_periglio, (uint32_t)re_bianco_periglio(P, E1) << 16);
    EXPECT_GT(re_bianco_periglio(P, E1), 40);
}

// ---------------------------------------------------------------- symmetry
// The colour-flipped twin of a FEN.
using mosse_aiuto::specchio_fen;

TEST(Pedone, GemelloDiUnaFen) {
    EXPECT_EQ(specchio_fen("r3k2r/1pp5/8/3Pp3/8/8/8/R3K3 w Qkq e6 0 1"), "r3k3/8/8/8/3pP3/8/1PP5/R3K2R b KQq e3 0 1");
}

// The one colour asymmetry of the material table: a side with two knights
// and nothing else, no pawns, ahead of a side with pawns only keeps 3/10 of
// its balance when it is White and nothing when it is Black.
bool eccezione_materiale(const tipo_posizione* P) {
    const uint64_t* bb = P->bitbordo;
    auto solo_due_cavalli = [&](int base) {
        return POPCNT(bb[base + 2]) == 2 && !bb[base + 1] && !bb[base + 4] && !bb[base + 5] && !bb[base + 6] &&
               !bb[base + 7];
    };
    auto solo_pedoni = [&](int base) {
        return bb[base + 1] && !bb[base + 2] && !bb[base + 4] && !bb[base + 5] && !bb[base + 6] && !bb[base + 7];
    };
    return (solo_due_cavalli(0) && solo_pedoni(8)) || (solo_due_cavalli(8) && solo_pedoni(0));
}

TEST(Pedone, SimmetriaDeiColoriSuPartiteCasuali) {
    static auto P = nuova_posizione();
    static auto Q = nuova_posizione();
    Caso caso(20260105);
    int posizioni = 0, con_pedoni_liberi = 0, fuori_tabella = 0;
    for (int partita = 0; partita < 60; partita++) {
        imposta(P, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (int ply = 0; ply < 300; ply++) {
            auto mosse = mosse_legali(P);
            if (mosse.empty()) break;
            const std::string fen = fen_di(P);
            imposta(Q, specchio_fen(fen));
            ASSERT_EQ(fen_di(Q), specchio_fen(fen));
            // P is the position after the moves; Q stands alone.
            tipo_pedone_valu A = {}, B = {};
            valutazione_pedone(P, &A);
            valutazione_pedone(Q, &B);
            SCOPED_TRACE(fen);
            EXPECT_EQ(A.bianco_pedone_linea_conteggio, B.nero_pedone_linea_conteggio);
            EXPECT_EQ(A.nero_pedone_linea_conteggio, B.bianco_pedone_linea_conteggio);
            EXPECT_EQ(A.aperto_colonna_conteggio, B.aperto_colonna_conteggio);
            EXPECT_EQ(A.bianco_re_periglio, B.nero_re_periglio);
            EXPECT_EQ(A.nero_re_periglio, B.bianco_re_periglio);
            // Flipping the ranks turns light squares dark.
            EXPECT_EQ(A.bianco_pedone_chiaro, B.nero_pedone_scuro);
            EXPECT_EQ(A.bianco_pedone_scuro, B.nero_pedone_chiaro);
            EXPECT_EQ(A.nero_pedone_chiaro, B.bianco_pedone_scuro);
            EXPECT_EQ(A.nero_pedone_scuro, B.bianco_pedone_chiaro);
            EXPECT_EQ(A.bianco_pedone_libero_linea, B.nero_pedone_libero_linea);
            EXPECT_EQ(A.nero_pedone_libero_linea, B.bianco_pedone_libero_linea);
            EXPECT_EQ(A.bianco_patta_numero, B.nero_patta_numero);
            EXPECT_EQ(A.nero_patta_numero, B.bianco_patta_numero);
            EXPECT_EQ(apertura(A.puntos), -apertura(B.puntos));
            EXPECT_EQ(finale(A.puntos), -finale(B.puntos));

            int32_t sa = 0, sb = 0;
            fuori_tabella += (P->DIN->materiale & MATERIALE_TRABOCCO) != 0;
            const int32_t va = materiale_consulta(P, &sa), vb = materiale_consulta(Q, &sb);
            EXPECT_EQ(sa, sb);
            EXPECT_EQ(P->DIN->pietras, pietras_speculari(Q->DIN->pietras));
            if (eccezione_materiale(P)) {
                EXPECT_TRUE(va == 0 || vb == 0);
            } else {
                EXPECT_EQ(va, -vb);
            }
            posizioni++;
            con_pedoni_liberi += A.bianco_pedone_libero_linea != 0;

            const uint32_t m = mosse[caso.sotto((int)mosse.size())];
            fare(P, m);
            mobilita(P);
        }
    }
    EXPECT_GT(posizioni, 5000);
    EXPECT_GT(con_pedoni_liberi, 500);
    EXPECT_GT(fuori_tabella, 0);  // promotions reach the plain count
}

}  // namespace
