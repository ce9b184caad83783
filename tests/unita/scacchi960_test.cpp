// Chess960: the FEN castling fields, the castling layout of a game (moves,
// keys, the validity check) and the evaluation's castling terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "comune/aiuto.h"
#include "board/mossa_garantire.h"
#include "board/posizione.h"
#include "comune/mosse_aiuto.h"
#include "movegen/perft.h"
#include "comune/valu_aiuto.h"

namespace {

std::vector<std::string> arrocchi(tipo_posizione* P) {
    std::vector<std::string> v;
    for (uint32_t m : mosse_legali(P))
        if (MOSSA_ARROCCO(m) || MOSSA_ARROCCO960(m)) v.push_back(testo(m));
    return v;
}

TEST(Scacchi960, ShredderAndXFenOfTheUsualArrayAreStandardChess) {
    auto P = nuova_posizione();
    const std::string inizio = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w ";
    imposta(P, inizio + "KQkq - 0 1");
    const uint64_t chiave = P->DIN->Zobrist, pedone = P->DIN->ZobristPedone;
    Modo960 modo;
    for (const char* oo : {"KQkq", "HAha", "AHah", "kqKQ", "HQah"}) {
        imposta(P, inizio + oo + " - 0 1");
        EXPECT_EQ(P->DIN->arrocco, 15) << oo;
        EXPECT_EQ(P->arrocco.standard, 15) << oo;
        EXPECT_EQ(P->DIN->Zobrist, chiave) << oo;
        EXPECT_EQ(P->DIN->ZobristPedone, pedone) << oo;
    }
    // The usual castling code and tables, only the text differs.
    imposta(P, "r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1");
    EXPECT_EQ(arrocchi(P), (std::vector<std::string>{"e1h1", "e1a1"}));
    for (uint32_t m : mosse_legali(P))
        if (MOSSA_ARROCCO(m)) {
            EXPECT_TRUE(MOSSA_A(m) == G1 || MOSSA_A(m) == C1) << testo(m);
        }
    char M[8];
    EXPECT_STREQ(mossa_testo(flag_arrocco | E1 << 6 | G1, M, false), "e1g1");
    EXPECT_STREQ(mossa_testo(flag_arrocco | E8 << 6 | C8, M, true), "e8a8");
}

TEST(Scacchi960, CastlingRightsNameTheirRook) {
    Modo960 modo;
    auto P = nuova_posizione();
    // X-FEN letters name the outermost rook; a file letter any rook.
    imposta(P, "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1");
    const uint64_t xfen = P->DIN->Zobrist;
    EXPECT_EQ(P->arrocco.torre[0], G1);
    EXPECT_EQ(P->arrocco.torre[1], B1);
    EXPECT_EQ(P->arrocco.torre[2], G8);
    EXPECT_EQ(P->arrocco.torre[3], B8);
    EXPECT_EQ(P->arrocco.standard, 0);
    imposta(P, "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1");
    EXPECT_EQ(P->DIN->Zobrist, xfen);
    EXPECT_EQ(fen_di(P), "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1");

    // Two rooks on the short side: K is the h-rook, G the g-rook; they are
    // different positions with different moves.
    struct {
        const char* oo;
        std::vector<std::string> arrocchi;
    } casi[] = {{"K", {}}, {"G", {"e1g1"}}, {"-", {}}};
    std::set<uint64_t> chiavi;
    for (const auto& c : casi) {
        imposta(P, std::string("4k3/8/8/8/8/8/8/4K1RR w ") + c.oo + " - 0 1");
        EXPECT_EQ(arrocchi(P), c.arrocchi) << c.oo;
        chiavi.insert(P->DIN->Zobrist);
    }
    EXPECT_EQ(chiavi.size(), 3u);
}

// King and rook targets, the squares that must be empty, the king's path,
// and a rook that shields its king's target square.
TEST(Scacchi960, CastlingFromAnyArray) {
    Modo960 modo;
    auto P = nuova_posizione();
    struct {
        const char* fen;
        std::vector<std::string> arrocchi;
        const char* dopo;  // the board after the first castling, or null
    } casi[] = {
        // King b1 to c1, rook a1 to d1.
        {"4k3/8/8/8/8/8/8/RK6 w A - 0 1", {"b1a1"}, "4k3/8/8/8/8/8/8/2KR4 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/RK1N4 w A - 0 1", {}, nullptr},
        // King g1 stays, rook h1 to f1; f1 must be free.
        {"4k3/8/8/8/8/8/8/6KR w H - 0 1", {"g1h1"}, "4k3/8/8/8/8/8/8/5RK1 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/5BKR w H - 0 1", {}, nullptr},
        // King and rook change places, both wings.
        {"4k3/8/8/8/8/8/8/2RK1R2 w FC - 0 1", {"d1f1", "d1c1"}, "4k3/8/8/8/8/8/8/2R2RK1 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/5KR1 w G - 0 1", {"f1g1"}, "4k3/8/8/8/8/8/8/5RK1 b - - 0 1"},
        // The king's path: c1 attacked stops b1-c1 castling only when the
        // king crosses it (e1 to g1 does not).
        {"2r1k3/8/8/8/8/8/8/1R2K1R1 w GB - 0 1", {"e1g1"}, nullptr},
        {"4kr2/8/8/8/8/8/8/1R2K1R1 w GB - 0 1", {"e1b1"}, nullptr},
        // The rook on b1 shields c1 from the a1 rook: castling would leave
        // the king in check there.
        {"4k3/8/8/8/8/8/8/rR2K3 w B - 0 1", {}, nullptr},
        // Black, king d8 to c8 over the rook's square, rook b8 to d8.
        {"1rk4r/8/8/8/8/8/8/4K3 b hb - 0 1", {"c8h8", "c8b8"}, "1r3rk1/8/8/8/8/8/8/4K3 w - - 0 2"},
    };
    for (const auto& c : casi) {
        imposta(P, c.fen);
        EXPECT_EQ(arrocchi(P), c.arrocchi) << c.fen;
        if (!c.dopo) continue;
        fare(P, mossa_da_testo(P, c.arrocchi[0]));
        mobilita(P);
        std::string f = fen_testo(P, 0, P->bianco_en_mossa ? 2 : 1);
        EXPECT_EQ(f, c.dopo) << c.fen;
        annullare(P, P->DIN->mossa);
        EXPECT_EQ(fen_di(P), std::string(c.fen)) << c.fen;
    }
}

// Every generated move passes the validity check; a castling move of other
// positions passes exactly when it is one of this position's own.
TEST(Scacchi960, ValidityCheckOfTableMoves) {
    Modo960 modo;
    auto P = nuova_posizione();
    Caso caso(31415);
    std::vector<std::string> posizioni;
    for (int i = 0; i < 200; i++) {
        imposta(P, fen960(caso.sotto(960)));
        mobilita(P);
        partita_casuale(P, caso, caso.sotto(16));
        posizioni.push_back(fen_di(P));
    }
    std::set<uint32_t> candidati;
    for (const auto& f : posizioni) {
        imposta(P, f);
        tipo_lista_mossa lista[PERFT_LISTA];
        for (const tipo_lista_mossa* l = perft_genera(P, lista), *q = lista; q < l; q++)
            candidati.insert(q->mossa & 0x7fff);
    }
    int arrocchi_provati = 0, arrocchi_buoni = 0;
    for (const auto& f : posizioni) {
        imposta(P, f);
        auto garantire = [&](uint32_t m) { return P->bianco_en_mossa ? garantire_bianco(P, m) : garantire_nero(P, m); };
        tipo_lista_mossa lista[PERFT_LISTA];
        perft_genera(P, lista);
        std::set<uint32_t> propri;
        for (const tipo_lista_mossa* l = lista; l->mossa; l++) propri.insert(l->mossa & 0x7fff);
        for (uint32_t m : propri)
            if (MOSSA_ARROCCO(m) || MOSSA_ARROCCO960(m)) {
                EXPECT_TRUE(garantire(m)) << f << " " << testo(m);
            }
        for (uint32_t m : candidati) {
            const int a = MOSSA_A(m) & 7;
            if (!MOSSA_ARROCCO960(m) && !(MOSSA_ARROCCO(m) && (a == CG || a == CC))) continue;
            EXPECT_EQ(garantire(m), propri.count(m) == 1) << f << " " << testo(m);
            arrocchi_provati++;
            arrocchi_buoni += propri.count(m) == 1;
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(arrocchi_provati, 2000);
    EXPECT_GT(arrocchi_buoni, 20);
}

}  // namespace
