// The staged move picker: the order of its stages, table move, killers,
// captures, evasions and losing captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "comune/mosse_aiuto.h"
#include "movegen/SEE.h"
#include "movegen/mossa_prossimo.h"

using namespace mosse_aiuto;

namespace {

const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct Uscita {
    std::vector<std::string> mosse;
    std::vector<int> fasi;  // the phase after each move was handed out
};

Uscita sequenza(tipo_posizione* P, int fase, uint32_t tras = 0, uint16_t u1 = 0, uint16_t u2 = 0,
                uint64_t targa = 0, int32_t celare = 0) {
    static tipo_prossimo X;
    memset((void*)&X, 0, sizeof X);
    X.fase = fase;
    X.mossa_tras = tras;
    X.targa = targa;
    X.celare = celare;
    P->DIN->uccisore_uno = u1;
    P->DIN->uccisore_due = u2;
    Uscita u;
    for (uint32_t m; (m = P->bianco_en_mossa ? prossimo_bianco(P, &X) : prossimo_nero(P, &X));) {
        u.mosse.push_back(uci(m));
        u.fasi.push_back(X.fase);
        EXPECT_LT(u.mosse.size(), 400u);
        if (u.mosse.size() >= 400) break;
    }
    // Exhausted for good.
    EXPECT_EQ(P->bianco_en_mossa ? prossimo_bianco(P, &X) : prossimo_nero(P, &X), 0u);
    return u;
}

std::vector<std::string> senza(std::vector<std::string> v, const std::string& m) {
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
    return v;
}

std::vector<std::string> ordinate(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Quiet list of the position as the picker sorts it.
std::vector<std::string> quiete_ordinate(tipo_posizione* P) {
    tipo_lista_mossa L[256];
    tipo_lista_mossa* fine = P->bianco_en_mossa ? ordinaria_bianca(P, L) : ordinaria_nera(P, L);
    std::sort(L, fine, [](tipo_lista_mossa a, tipo_lista_mossa b) { return a.mossa > b.mossa; });
    fine->mossa = 0;
    return testi(L);
}

TEST(Prossimo, SequenzaPiena) {
    tipo_posizione* P = posizione(KIWIPETE);
    Uscita u = sequenza(P, TRAS);
    // Captures of trade class 1 or 2 first, by key; then the quiet moves by
    // history (all equal here, so by check mark, code, origin, target); the
    // losing captures last, in the order in which they were rejected.
    const std::vector<std::string> buone{"e2a6", "d5e6", "g2h3"}, brutte{"f3f6", "e5f7", "e5d7", "e5g6", "f3h3"};
    std::vector<std::string> attese = buone;
    for (auto& m : quiete_ordinate(P)) attese.push_back(m);
    for (auto& m : brutte) attese.push_back(m);
    EXPECT_EQ(u.mosse, attese);
    for (size_t i = 0; i < u.fasi.size(); i++)
        EXPECT_EQ(u.fasi[i], i < 3 ? mossa_cattura : i < attese.size() - 5 ? mossa_ordinaria : cattura_brutta);
}

TEST(Prossimo, MossaTabella) {
    // A valid table move comes first and never again.
    tipo_posizione* P = posizione(KIWIPETE);
    const auto tutte = sequenza(P, TRAS).mosse;
    for (const char* t : {"e2a6", "f3f6", "a2a3", "e1g1"}) {
        Uscita u = sequenza(P, TRAS, mossa(t) | (std::string(t) == "e1g1" ? flag_arrocco : 0));
        ASSERT_FALSE(u.mosse.empty());
        EXPECT_EQ(u.mosse[0], t);
        EXPECT_EQ(u.fasi[0], cattura_gen);
        EXPECT_EQ(std::vector<std::string>(u.mosse.begin() + 1, u.mosse.end()), senza(tutte, t)) << t;
    }
    // A table move that fails the validity test (the king taking a defended
    // pawn) is not returned, and the generated capture equal to it is skipped.
    const std::string fen = "4k3/8/8/8/5p2/4p3/4K3/8 w - - 0 1";
    for (const std::string& f : {fen, specchio_fen(fen)}) {
        const std::string re = f == fen ? "e2e3" : "e7e6";
        P = posizione(f);
        const auto ogni = sequenza(P, TRAS).mosse;
        EXPECT_EQ(ogni.back(), re) << "a losing capture: last";
        EXPECT_EQ(sequenza(P, TRAS, mossa(re)).mosse, senza(ogni, re));
        EXPECT_EQ(sequenza(P, TRAS2, mossa(re), 0, 0, P->bitbordo[f == fen ? occupato_nero : occupato_bianco]).mosse,
                  std::vector<std::string>{});
    }
}

TEST(Prossimo, Uccisori) {
    tipo_posizione* P = posizione(FEN_INIZIALE);
    // The first killer equals the table move: returned once, as the table move.
    Uscita u = sequenza(P, TRAS, mossa("e2e4"), (uint16_t)mossa("e2e4"), (uint16_t)mossa("g1f3"));
    ASSERT_EQ(u.mosse.size(), 20u);
    EXPECT_EQ(u.mosse[0], "e2e4");
    EXPECT_EQ(u.mosse[1], "g1f3");
    EXPECT_EQ(u.fasi[1], UCCISORE_DUE);
    EXPECT_EQ(ordinate(u.mosse), ordinate(sequenza(P, TRAS).mosse));

    // Killers onto occupied squares or impossible here are not returned in
    // their phases; a capture killer still comes once among the captures.
    P = posizione(KIWIPETE);
    const auto tutte = sequenza(P, TRAS).mosse;
    u = sequenza(P, TRAS, 0, (uint16_t)mossa("e2a6"), (uint16_t)mossa("a2a3"));
    EXPECT_EQ(ordinate(u.mosse), ordinate(tutte));
    EXPECT_EQ(u.mosse[0], "e2a6");
    EXPECT_EQ(u.mosse[3], "a2a3");
    EXPECT_EQ(u.fasi[3], UCCISORE_DUE);
    u = sequenza(P, TRAS, 0, (uint16_t)mossa("b1c3"), (uint16_t)mossa("h1h8"));
    EXPECT_EQ(u.mosse, tutte);

    // Both killers playable: in order, after the good captures.
    u = sequenza(P, TRAS, 0, (uint16_t)mossa("a2a4"), (uint16_t)mossa("c3b1"));
    EXPECT_EQ(std::vector<std::string>(u.mosse.begin() + 3, u.mosse.begin() + 5),
              (std::vector<std::string>{"a2a4", "c3b1"}));
    EXPECT_EQ(u.fasi[3], UCCISORE_UNO);
    EXPECT_EQ(u.fasi[4], UCCISORE_DUE);
    EXPECT_EQ(ordinate(u.mosse), ordinate(tutte));
}

TEST(Prossimo, CattureSenzaScambioEPromozioni) {
    // En passant has trade class 1: handed out among the good captures although
    // the exchange test (a pawn move onto a square a pawn attacks) fails it.
    const std::string ep = "4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1";
    for (const std::string& f : {ep, specchio_fen(ep)}) {
        tipo_posizione* P = posizione(f);
        const std::string m = f == ep ? "e5d6" : "e4d3";
        EXPECT_FALSE(P->bianco_en_mossa ? SEE_bianca(P, mossa(m)) : SEE_nera(P, mossa(m)));
        Uscita u = sequenza(P, TRAS);
        EXPECT_EQ(u.mosse[0], m);
        EXPECT_EQ(u.fasi[0], mossa_cattura);
    }
    // The queen push has trade class 0: onto an attacked, unsupported square it
    // comes last among the losing captures; the capture-promotion comes first.
    const std::string promo = "3r3k/4P3/8/8/8/8/8/5K2 w - - 0 1";
    for (const std::string& f : {promo, specchio_fen(promo)}) {
        tipo_posizione* P = posizione(f);
        Uscita u = sequenza(P, TRAS);
        EXPECT_EQ(u.mosse.front(), f == promo ? "e7d8q" : "e2d1q");
        EXPECT_EQ(u.mosse.back(), f == promo ? "e7e8q" : "e2e1q");
        EXPECT_EQ(u.fasi.back(), cattura_brutta);
        EXPECT_EQ(u.mosse.size(), 13u);  // 1 + 5 king steps + 6 under-promotions + 1
    }
}

TEST(Prossimo, SequenzaRidotta) {
    // TRAS2: every capture onto targa in key order, the losing ones among
    // them, then the quiet checks leaving targa out.
    tipo_posizione* P = posizione(KIWIPETE);
    Uscita u = sequenza(P, TRAS2, 0, 0, 0, P->bitbordo[occupato_nero]);
    EXPECT_EQ(u.mosse, (std::vector<std::string>{"e2a6", "f3f6", "d5e6", "g2h3", "e5f7", "e5d7", "e5g6", "f3h3"}));
    u = sequenza(P, TRAS2, mossa("f3f6"), 0, 0, P->bitbordo[occupato_nero] & ~P->bitbordo[pedone_nero]);
    EXPECT_EQ(u.mosse, (std::vector<std::string>{"f3f6", "e2a6"}));
    EXPECT_EQ(u.fasi[0], cattura_gen2);

    // Captures onto targa, then checks with targa left out: the rook capture
    // outside targa that checks comes among the checks.
    const std::string fen = "r3k3/8/8/8/R1p5/8/8/4K3 w - - 0 1";
    for (const std::string& f : {fen, specchio_fen(fen)}) {
        P = posizione(f);
        const bool b = f == fen;
        u = sequenza(P, TRAS2, 0, 0, 0, P->bitbordo[b ? pedone_nero : pedone_bianco]);
        const std::vector<std::string> attese =
            b ? std::vector<std::string>{"a4c4", "a4a8"} : std::vector<std::string>{"a5c5", "a5a1"};
        EXPECT_EQ(u.mosse, attese);
        ASSERT_EQ(u.fasi.size(), 2u);
        EXPECT_EQ(u.fasi[0], mossa_cattura2);
        EXPECT_EQ(u.fasi[1], scacco_zitto);
    }
}

TEST(Prossimo, SequenzaMinima) {
    // TRAS3: captures, quiet checks, then the gain moves of at least celare.
    const std::string fen = "4k3/8/8/7N/8/8/p7/R3K3 w - - 0 1";
    for (const std::string& f : {fen, specchio_fen(fen)}) {
        tipo_posizione* P = posizione(f);
        const bool b = f == fen;
        const int s = b ? 0 : 56;
        massimo_posizionale_guadagno[0][b ? re_bianco : re_nero][(E1 ^ s) << 6 | (D2 ^ s)] = 12;
        massimo_posizionale_guadagno[0][b ? torre_bianco : torre_nero][(A1 ^ s) << 6 | (B1 ^ s)] = 4;
        Uscita u = sequenza(P, TRAS3, 0, 0, 0, 0, 5);
        const std::vector<std::string> attese = b ? std::vector<std::string>{"a1a2", "h5f6", "h5g7", "e1d2"}
                                                  : std::vector<std::string>{"a8a7", "h4g2", "h4f3", "e8d7"};
        EXPECT_EQ(u.mosse, attese);
        EXPECT_EQ(u.fasi, (std::vector<int>{mossa_cattura3, scacco_zitto3, scacco_zitto3, guadagno}));
        // A lower threshold lets the rook's smaller gain in, after the king's.
        u = sequenza(P, TRAS3, 0, 0, 0, 0, 4);
        ASSERT_EQ(u.mosse.size(), 5u);
        EXPECT_EQ(u.mosse[4], b ? "a1b1" : "a8b8");
    }
}

TEST(Prossimo, EvasioniEFase0) {
    tipo_posizione* P = posizione(FEN_INIZIALE);
    static tipo_prossimo X;
    memset((void*)&X, 0, sizeof X);
    X.fase = elusione;
    X.LISTA[0].mossa = mossa("g1f3") | 0x12340000;
    X.LISTA[1].mossa = mossa("e2e4");
    X.LISTA[2].mossa = 0;
    EXPECT_EQ(prossimo_bianco(P, &X), mossa("g1f3") | 0x12340000);
    EXPECT_EQ(prossimo_bianco(P, &X), mossa("e2e4"));
    EXPECT_EQ(prossimo_bianco(P, &X), 0u);
    EXPECT_EQ(prossimo_bianco(P, &X), 0u);
    for (int f : {(int)FASE_0, 18, 99, -1}) {
        X.fase = f;
        EXPECT_EQ(prossimo_bianco(P, &X), 0u);
        EXPECT_EQ(prossimo_nero(P, &X), 0u);
        EXPECT_EQ(X.fase, f);
    }
}

TEST(Prossimo, CattureBrutteAffollate) {
    // Nine queens, six knights and a crowd of defended black men: far more
    // losing captures than 63, all kept, all handed out at the end in order.
    const std::string fen = "1bQQ1r1k/Q2n1QpN/r2Q1p1q/bQn2QpN/4NpK1/1pQpQ1pN/4Np2/7N w - - 0 1";
    for (const std::string& f : {fen, specchio_fen(fen)}) {
        tipo_posizione* P = posizione(f);
        static tipo_prossimo X;
        memset((void*)&X, 0, sizeof X);
        X.fase = TRAS;
        std::vector<uint32_t> date;
        for (uint32_t m; (m = P->bianco_en_mossa ? prossimo_bianco(P, &X) : prossimo_nero(P, &X));) date.push_back(m);
        EXPECT_GE(X.cb, 64);
        EXPECT_LT(X.cb, CATTURA_BRUTTA_SIZE);
        ASSERT_GE(date.size(), (size_t)X.cb);
        for (int i = 0; i < X.cb; i++) EXPECT_EQ(date[date.size() - X.cb + i], X.cattura_brutta[i]);
        // The losing captures are the class-0 captures that fail the exchange test.
        tipo_lista_mossa L[256];
        P->bianco_en_mossa ? cattura_bianca(P, L, P->bitbordo[occupato_nero]) : cattura_nera(P, L, P->bitbordo[occupato_bianco]);
        int perdenti = 0;
        for (tipo_lista_mossa* l = L; l->mossa; l++)
            if (!(l->mossa & 0x300000) && !(P->bianco_en_mossa ? SEE_bianca(P, l->mossa) : SEE_nera(P, l->mossa)))
                perdenti++;
        EXPECT_EQ(perdenti, X.cb);
        std::set<uint32_t> uniche(date.begin(), date.end());
        EXPECT_EQ(uniche.size(), date.size());
    }
}

}  // namespace
