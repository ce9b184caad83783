// The staged move picker, and the `zolvane-tool moves` lines over a perft walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "comune/dati.h"
#include "comune/mosse_aiuto.h"
#include "movegen/SEE.h"
#include "movegen/mossa_prossimo.h"
#include "comune/processo.h"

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

// ---------------------------------------------------------------- perft walk

struct Nodo {
    std::string fen;
    std::set<std::string> legali;
};

void cammina(tipo_posizione* P, int profondita, std::vector<Nodo>& nodi) {
    tipo_lista_mossa L[256];
    const bool scacco = (P->bianco_en_mossa ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0;
    if (scacco)
        evasione_mossa(P, L, ~0ULL);
    else
        ordinaria_mossa(P, cattura_mossa(P, L, ~0ULL));
    Nodo n{fen_di(P), {}};
    std::vector<uint32_t> legali;
    for (tipo_lista_mossa* l = L; l->mossa; l++) {
        const uint32_t m = l->mossa & 0x7fff;
        fare(P, m);
        mobilita(P);
        if (!(P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco)) legali.push_back(m);
        annullare(P, m);
    }
    for (uint32_t m : legali) n.legali.insert(uci(m));
    nodi.push_back(n);
    if (!profondita) return;
    for (uint32_t m : legali) {
        fare(P, m);
        mobilita(P);
        cammina(P, profondita - 1, nodi);
        annullare(P, m);
    }
}

std::set<std::string> da_esadecimali(const std::string& riga) {
    std::set<std::string> s;
    auto p = parole(riga);
    for (size_t i = 1; i < p.size(); i++) s.insert(uci((uint32_t)std::stoul(p[i], nullptr, 16)));
    return s;
}

TEST(Prossimo, PerftCamminoPermutazione) {
    // Suite lines (start, Kiwipete, castling, rooks, pawns, promotions for
    // both sides): every position of the walk to depth 2.
    const std::vector<std::string> righe_suite = righe_dati("perft/standard.epd");
    ASSERT_GE(righe_suite.size(), 126u);
    uint64_t attese = 0, contate = 0;
    std::vector<Nodo> nodi;
    for (int linea : {1, 2, 30, 58, 74, 122, 126}) {
        const std::string& r = righe_suite[linea - 1];
        const std::string fen = r.substr(0, r.find(';'));
        const size_t d3 = r.find(";D3 ");
        ASSERT_NE(d3, std::string::npos);
        attese += std::stoull(r.substr(d3 + 4));
        tipo_posizione* P = posizione(fen);
        std::vector<Nodo> questi;
        cammina(P, 2, questi);
        // The depth-2 nodes' legal moves add up to perft 3. Nodes are in walk
        // order; `somma` returns the index after the subtree rooted at i.
        std::function<size_t(size_t, int)> somma = [&](size_t i, int d) -> size_t {
            if (d == 2) {
                contate += questi[i].legali.size();
                return i + 1;
            }
            size_t j = i + 1;
            for (size_t k = 0; k < questi[i].legali.size(); k++) j = somma(j, d + 1);
            return j;
        };
        EXPECT_EQ(somma(0, 0), questi.size());
        nodi.insert(nodi.end(), questi.begin(), questi.end());
    }
    EXPECT_EQ(contate, attese);
    EXPECT_GT(nodi.size(), 4000u);

    std::string ingresso;
    for (const Nodo& n : nodi) ingresso += n.fen + "\n";
    Esito e = esegui(ZOLVANE_TOOL, {"moves"}, ingresso, 120);
    ASSERT_EQ(e.status, 0) << e.err;
    auto v = righe(e.out);
    size_t i = 0, k = 0;
    for (; k < nodi.size() && i < v.size(); k++) {
        const Nodo& n = nodi[k];
        std::set<std::string> pseudo, scacchi;
        std::vector<std::string> picker;
        ASSERT_EQ(v[i].rfind("captures:", 0), 0u) << v[i];
        pseudo = da_esadecimali(v[i++]);
        ASSERT_EQ(v[i].rfind("quiet:", 0), 0u);
        for (auto& m : da_esadecimali(v[i++])) EXPECT_TRUE(pseudo.insert(m).second) << n.fen << " " << m;
        if (v[i].rfind("evasions:", 0) == 0) i++;
        ASSERT_EQ(v[i++].rfind("checks:", 0), 0u);
        ASSERT_EQ(v[i].rfind("picker:", 0), 0u);
        auto p = parole(v[i++]);
        picker.assign(p.begin() + 1, p.end());
        ASSERT_EQ(v[i++].rfind("see:", 0), 0u);

        std::set<std::string> visti(picker.begin(), picker.end());
        EXPECT_EQ(visti.size(), picker.size()) << "repeated move: " << n.fen;
        EXPECT_EQ(visti, pseudo) << n.fen;
        for (const std::string& m : n.legali) EXPECT_TRUE(visti.count(m)) << n.fen << " misses " << m;
    }
    EXPECT_EQ(k, nodi.size());
    EXPECT_EQ(i, v.size());
}

// ---------------------------------------------------------------- the tool's lines

TEST(StrumentoMosse, Righe) {
    // White in check by a knight: the evasion line appears (castling and the
    // other quiet moves are listed as generated all the same); a line with
    // EPD text after ';', a blank line, and a four-field FEN.
    Esito e = esegui(ZOLVANE_TOOL, {"moves"},
                     "4k3/8/8/8/8/3n4/8/4K2R w K - 0 1\n"
                     "4k3/8/8/8/8/8/8/4K2R w K - 0 1 ; trailing EPD text\n"
                     "\n"
                     "4k3/8/8/8/8/8/8/4K2R b K -\n");
    ASSERT_EQ(e.status, 0) << e.err;
    const std::vector<std::string> attese{
        "captures:",
        "quiet: 08001106 080001c5 080001c6 080001cf 080001d7 080001df 080001e7 080001ef 080001f7 080081ff "
        "08000103 08000105 0800010b 0800010c",
        "evasions: 07000103 07000105 0700010b 0700010c",
        "checks: 000001ff",
        "picker: h1h8 e1g1 h1h7 h1h6 h1h5 h1h4 h1h3 h1h2 h1g1 h1f1 e1e2 e1d2 e1f1 e1d1",
        "see: e1g1=1 h1f1=1 h1g1=1 h1h2=1 h1h3=1 h1h4=1 h1h5=1 h1h6=1 h1h7=1 h1h8=1 e1d1=1 e1f1=1 e1d2=1 e1e2=1",
        "captures:",
        "quiet: 08001106 080001c5 080001c6 080001cf 080001d7 080001df 080001e7 080001ef 080001f7 080081ff "
        "08000103 08000105 0800010b 0800010c 0800010d",
        "checks: 000001ff",
        "picker: h1h8 e1g1 h1h7 h1h6 h1h5 h1h4 h1h3 h1h2 h1g1 h1f1 e1f2 e1e2 e1d2 e1f1 e1d1",
        "see: e1g1=1 h1f1=1 h1g1=1 h1h2=1 h1h3=1 h1h4=1 h1h5=1 h1h6=1 h1h7=1 h1h8=1 e1d1=1 e1f1=1 e1d2=1 e1e2=1 "
        "e1f2=1",
        "captures:",
        "quiet: 08000f33 08000f34 08000f35 08000f3b 08000f3d",
        "checks:",
        "picker: e8f8 e8d8 e8f7 e8e7 e8d7",
        "see: e8d7=1 e8e7=1 e8f7=1 e8d8=1 e8f8=1",
    };
    EXPECT_EQ(righe(e.out), attese);
}

}  // namespace
