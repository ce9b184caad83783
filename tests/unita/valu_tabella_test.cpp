// The console's evaluation table: on suite positions, random games and
// their colour-flipped twins, the rows add up to the total, the total is
// the evaluation the search starts from, the twin's table is the mirror
// image, and the trace leaves the record and the caches as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "comune/mosse_aiuto.h"
#include "comune/tabella_aiuto.h"
#include "comune/valu_aiuto.h"
#include "eval/valu_traccia.h"

namespace {

struct Esame {
    int posizioni = 0, gemelli = 0, escluse = 0, errori = 0;
    std::map<std::string, int> righe;  // whole-score rows seen
    std::map<int, int> arrotonda;      // rounding rows by their net
};

void errore(Esame& e, const std::string& fen, const std::string& cosa) {
    if (e.errori++ < 10) ADD_FAILURE() << cosa << ": " << fen;
}

// The table of `fen`, checked against the evaluation of the position.
Tabella tabella_di(const std::string& fen, Esame& e) {
    tipo_posizione* P = posizione(fen);  // set-up ends with a full evaluation
    tipo_dinamico* D = P->DIN;
    const tipo_dinamico prima = *D;
    const int32_t bianco = P->bianco_en_mossa ? D->valu : -D->valu;
    const uint64_t voce = valu_zobrist_voce(P, D->Zobrist).load();
    tipo_valu_traccia T;
    const int32_t t = valu_traccia(P, &T);
    const Tabella tab = leggi_tabella(valu_tabella(P, T, D->valu));
    e.posizioni++;
    if (!tab.errore.empty()) errore(e, fen, "shape: " + tab.errore);
    if (tab.totale != bianco) errore(e, fen, "total " + std::to_string(tab.totale) + " != " + std::to_string(bianco));
    if (t != bianco) errore(e, fen, "trace " + std::to_string(t) + " != evaluation " + std::to_string(bianco));
    // The record keeps what the evaluation left in it; the cache its entry.
    if (D->valu != prima.valu || D->valu_posizionale != prima.valu_posizionale || D->pigro != prima.pigro ||
        D->pietras != prima.pietras || D->attacco_bianco != prima.attacco_bianco ||
        D->attacco_nero != prima.attacco_nero || D->bianco_re_scacco != prima.bianco_re_scacco ||
        D->nero_re_scacco != prima.nero_re_scacco || D->bianco_xray != prima.bianco_xray ||
        D->nero_xray != prima.nero_xray)
        errore(e, fen, "record changed by the trace");
    if (valu_zobrist_voce(P, D->Zobrist).load() != voce) errore(e, fen, "evaluation cache changed by the trace");
    // A search starting here evaluates its root again and finds the cache.
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    if ((P->bianco_en_mossa ? D->valu : -D->valu) != bianco) errore(e, fen, "root evaluation differs");
    // Rounding alone: each side's material within one hundredth of the
    // table's blend of the balance.
    const int32_t scarto = T.materiale_bilancio - (T.materiale[BIANCO] - T.materiale[NERO]);
    if (scarto < -1 || scarto > 1) errore(e, fen, "material sides off the balance by " + std::to_string(scarto));
    // The table scales material for the side ahead only when it has fewer
    // than two pawns.
    const int pedoni_avanti = POPCNT(P->bitbordo[T.materiale_bilancio > 0 ? pedone_bianco : pedone_nero]);
    for (size_t k = nomi_termini().size(); k < tab.righe.size(); k++) {
        const std::string& n = tab.righe[k].nome;
        if (n == "unaccounted") errore(e, fen, "rows miss part of the evaluation");
        if (n == "material draw scale" && pedoni_avanti >= 2) errore(e, fen, "material scaled with two pawns");
        e.righe[n.rfind("ending scale", 0) == 0 ? "ending scale" : n]++;
        if (n == "rounding") e.arrotonda[tab.righe[k].netto]++;
    }
    return tab;
}

// The position and its twin with the board turned top to bottom and the
// colours exchanged: the same rows with White and Black exchanged.
void coppia_di(const std::string& fen, Esame& e) {
    const Tabella a = tabella_di(fen, e);
    const bool escluso = asimmetria_documentata(valu_tavole());
    const Tabella b = tabella_di(mosse_aiuto::specchio_fen(fen), e);
    e.gemelli++;
    if (escluso) {
        e.escluse++;
        return;
    }
    if (a.righe.size() != b.righe.size()) {
        errore(e, fen, "twin has other rows");
        return;
    }
    for (size_t k = 0; k < a.righe.size(); k++) {
        const Riga_tabella &x = a.righe[k], &y = b.righe[k];
        if (x.nome != y.nome || x.bianco != y.nero || x.nero != y.bianco || x.netto != -y.netto)
            errore(e, fen, "twin's row " + x.nome + " is not the mirror image");
    }
    if (a.totale != -b.totale || a.sua != b.sua || a.bianco_muove == b.bianco_muove) errore(e, fen, "twin's total");
}

// A FEN from an EPD line: its first four fields and zero counters.
std::string fen_epd(const std::string& riga) {
    auto w = mosse_aiuto::parole(riga);
    return w[0] + " " + w[1] + " " + w[2] + " " + w[3] + " 0 1";
}

// `plies` random legal moves from `fen`, every position on the way and its twin.
void partita(const std::string& fen, Caso& caso, int plies, Esame& e) {
    Posizione G = nuova_posizione();
    imposta(G, fen);
    for (int i = 0; i < plies; i++) {
        coppia_di(fen_di(G), e);
        if (partita_casuale(G, caso, 1).empty()) break;
    }
}

TEST(ValuTabella, RigheSommanoAlTotaleCheELaValutazione) {
    valu_tavole();
    Esame e;
    for (const std::string& f : fen_della_suite("standard.epd")) coppia_di(f, e);
    for (const std::string& r : righe_dati("tactics/wac.epd")) coppia_di(fen_epd(r), e);
    const char* partenze[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1",
        "2b1k1n1/pppppppp/8/8/8/8/PPPPPPPP/1N2KB2 w - - 0 1",
        "r3k3/pppppppp/8/8/8/8/PPPPPPPP/R3K3 b Qq - 0 1",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
    };
    Caso caso(2027);
    for (const char* f : partenze)
        for (int g = 0; g < 6; g++) partita(f, caso, 160, e);
    {
        Modo960 modo;
        const auto suite = fen_della_suite("fischer.epd");
        for (size_t i = 0; i < suite.size(); i += 8) coppia_di(suite[i], e);
    }
    EXPECT_EQ(e.errori, 0);
    EXPECT_GE(e.posizioni, 5000);
    EXPECT_LE(e.escluse, e.gemelli / 100);
    EXPECT_GT(e.righe["rounding"], 100);
    printf("%d positions (%d pairs, %d excluded as documented asymmetries); whole-score rows:", e.posizioni,
           e.gemelli, e.escluse);
    for (const auto& r : e.righe) printf(" %s %d,", r.first.c_str(), r.second);
    printf("\nrounding rows by hundredths:");
    for (auto& r : e.arrotonda) printf(" %+d: %d,", r.first, r.second);
    printf("\n");
    // The rows are rounded one by one: their sum stays within a few hundredths.
    EXPECT_GE(e.arrotonda.begin()->first, -6);
    EXPECT_LE(e.arrotonda.rbegin()->first, 6);
}

// Each step after the sum of the terms shows as its own row where it acts.
TEST(ValuTabella, OgniPassoHaLaSuaRiga) {
    valu_tavole();
    const struct {
        const char* fen;
        const char* riga;
    } casi[] = {
        {"8/8/8/4k3/8/8/8/KBN5 w - - 0 1", "B+N: king to corner"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 80 100", "fifty-move rule"},
        {"7k/8/8/8/8/8/7P/5B1K w - - 0 1", "known draw"},
        {"8/8/4k3/8/8/3b4/8/R3K3 w - - 0 1", "material draw scale"},
        {"4k3/5p2/8/3b4/8/8/3P1B2/4K3 w - - 0 1", "ending scale 52/128"},
        {"r3k3/5ppp/8/8/8/8/4PPPP/R3K3 w - - 0 1", "drawish pawns"},
        {"4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", "king and pawn table"},
        {"k7/8/8/8/P7/P7/8/7K w - - 0 1", "rook pawn, corner"},
        {"8/8/8/8/8/k7/6p1/K7 w - - 0 1", "unstoppable pawn"},
    };
    for (const auto& c : casi) {
        Esame e;
        const Tabella t = tabella_di(c.fen, e);
        EXPECT_EQ(e.errori, 0) << c.fen;
        EXPECT_TRUE(std::any_of(t.righe.begin(), t.righe.end(), [&](const Riga_tabella& r) { return r.nome == c.riga; }))
            << c.fen << " has no row " << c.riga;
        coppia_di(c.fen, e);
        EXPECT_EQ(e.errori, 0) << c.fen;
    }
}

// Each row takes its own terms: one feature, the row it moves and which
// way (White's view).
TEST(ValuTabella, OgniTermineNellaSuaRiga) {
    valu_tavole();
    const struct {
        const char* fen;
        const char* riga;
        int segno;
    } casi[] = {
        {"4k3/pppp4/8/8/8/2P5/2P5/R3K3 w - - 0 1", "pawn structure", -1},         // doubled isolated c-pawns
        {"4k3/pp3ppp/2P5/8/8/8/PP3PPP/4K2R w - - 0 1", "passed pawns", +1},       // c6
        {"rnbq1rk1/pppppppp/8/8/8/8/PPPPP3/RNBQ1RK1 w - - 0 1", "king safety", -1},  // no shelter
        {"8/p7/8/3k4/8/8/P7/7K w - - 0 1", "king activity", -1},                  // White king far from the pawns
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/N3K3 w - - 0 1", "mobility", +1},
        {"4k3/pp3ppp/8/3N4/4P3/8/PP3PPP/6K1 w - - 0 1", "knights", +1},           // outpost on d5
        {"4k3/B7/1p6/8/8/8/5PPP/6K1 w - - 0 1", "bishops", -1},                   // shut in on a7
        {"4k3/pp3ppp/8/8/8/8/PP3PPP/3RK3 w - - 0 1", "rooks", +1},                // open file
        {"4k3/Q4ppp/8/8/8/8/5PPP/6K1 w - - 0 1", "queens", +1},                   // seventh rank
        {"r3k3/pp3ppp/2n5/3P4/8/8/PP3PPP/4K2R w - - 0 1", "threats", +1},        // d5 attacks c6
    };
    for (const auto& c : casi) {
        Esame e;
        const Tabella t = tabella_di(c.fen, e);
        ASSERT_EQ(e.errori, 0) << c.fen;
        const auto r = std::find_if(t.righe.begin(), t.righe.end(), [&](const Riga_tabella& x) { return x.nome == c.riga; });
        ASSERT_NE(r, t.righe.end());
        EXPECT_EQ(r->netto > 0 ? 1 : r->netto < 0 ? -1 : 0, c.segno) << c.fen << " " << c.riga << " " << r->netto;
    }
}

// Material beyond the table's counts is weighed piece by piece, each side's own.
TEST(ValuTabella, MaterialeFuoriTavola) {
    valu_tavole();
    Esame e;
    const Tabella t = tabella_di("3qk3/8/8/8/8/8/8/QQ2K3 w - - 0 1", e);
    ASSERT_EQ(e.errori, 0);
    EXPECT_EQ(t.righe[0].bianco, 1950);
    EXPECT_EQ(t.righe[0].nero, 975);
}

// The start position: both sides the same in every row, total zero.
TEST(ValuTabella, PosizioneInizialePari) {
    valu_tavole();
    Esame e;
    const Tabella t = tabella_di("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", e);
    ASSERT_EQ(e.errori, 0);
    ASSERT_EQ(t.righe.size(), nomi_termini().size());
    for (const auto& r : t.righe) EXPECT_EQ(r.bianco, r.nero) << r.nome;
    EXPECT_EQ(t.totale, 0);
    EXPECT_TRUE(t.bianco_muove);
}

}  // namespace
