// UCI_ShowWDL over UCI: off, the lines of before; on, the odds right after
// the score and before its bound word; mates and endgame-table results give
// their fixed triples.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comune/dati.h"
#include "comune/dialogo.h"
#include "comune/partita_aiuto.h"

namespace {

// The lines of one search, up to and including bestmove.
std::vector<std::string> cerca(Dialogo& d, const std::string& comandi) {
    d.scrivi(comandi + "\n");
    std::vector<std::string> r;
    EXPECT_TRUE(d.aspetta("bestmove", 120 * LENTEZZA, &r)) << comandi;
    return r;
}

// The line without the word `parola` and the `n` words after it (the
// engine writes one blank between words).
std::string senza_parole(const std::string& riga, const std::string& parola, int n) {
    auto w = parole(riga);
    for (size_t i = 0; i < w.size(); i++)
        if (w[i] == parola) w.erase(w.begin() + (long)i, w.begin() + (long)std::min(w.size(), i + 1 + n));
    std::string t;
    for (const std::string& x : w) t += (t.empty() ? "" : " ") + x;
    return t;
}

// The lines with time and nps blanked (the only fields that vary between
// runs), without the status lines that come by the clock.
std::vector<std::string> senza_tempi(const std::vector<std::string>& r) {
    std::vector<std::string> v;
    for (const std::string& riga : r) {
        auto w = parole(riga);
        if (riga_stato(riga)) continue;
        if (w.size() > 6 && w[0] == "info" && w[1] == "time" && w[5] == "nps") {
            std::string t = "info time 0 nodes " + w[4] + " nps 0";
            for (size_t i = 7; i < w.size(); i++) t += " " + w[i];
            v.push_back(t);
        } else {
            v.push_back(riga);
        }
    }
    return v;
}

// A middlegame whose search at depth 11 fails high and low on its way.
constexpr const char* FINESTRE =
    "position fen r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq - 0 1\ngo depth 11";

// The lines of a new engine given `comandi` and then the search of
// FINESTRE, its "uci" reply in *risposta_uci.
std::vector<std::string> righe_motore(const std::string& comandi, std::vector<std::string>* risposta_uci = nullptr) {
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("uci\n");
    std::vector<std::string> r;
    EXPECT_TRUE(d.aspetta("uciok", 30 * LENTEZZA, &r));
    if (risposta_uci) *risposta_uci = r;
    r = senza_tempi(cerca(d, comandi + FINESTRE));
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
    return r;
}

TEST(WdlUci, SpentaLeRigheDiSempreAccesaLeQuoteDopoIlPunteggio) {
    std::vector<std::string> r;
    const auto prima = righe_motore("", &r);
    EXPECT_NE(std::find(r.begin(), r.end(), "option name UCI_ShowWDL type check default false"), r.end());
    const auto con = righe_motore("setoption name UCI_ShowWDL value true\n");
    const auto senza =
        righe_motore("setoption name UCI_ShowWDL value true\nsetoption name UCI_ShowWDL value false\n");
    EXPECT_EQ(senza, prima);

    // On: each line with a score has the odds right after it, and without
    // them it is the line of before.
    ASSERT_EQ(con.size(), prima.size());
    int limiti = 0, punteggi = 0;
    for (size_t i = 0; i < con.size(); i++) {
        EXPECT_EQ(senza_parole(con[i], "wdl", 3), prima[i]);
        Info info;
        if (!riga_info(con[i], &info)) {
            EXPECT_EQ(con[i], prima[i]);
            continue;
        }
        punteggi++;
        ASSERT_GE(info.wdl[0], 0) << con[i];
        EXPECT_EQ(info.wdl[0] + info.wdl[1] + info.wdl[2], 1000) << con[i];
        limiti += info.limite != "score";
    }
    EXPECT_GT(punteggi, 10);
    EXPECT_GT(limiti, 0) << "no bound line to place the odds before";
}

// The odds of every scored line of a search of `fen`.
std::vector<Info> righe_quote(Dialogo& d, const std::string& fen, const std::string& go) {
    std::vector<Info> v;
    for (const std::string& riga : cerca(d, "position fen " + fen + "\n" + go)) {
        // tbhits stands before the score and is no part of it.
        const std::string senza = senza_parole(riga, "tbhits", 1);
        Info info;
        if (riga_info(senza, &info)) v.push_back(info);
    }
    EXPECT_FALSE(v.empty()) << fen;
    return v;
}

void quote_uguali(const Info& i, const int (&w)[3], const std::string& caso) {
    EXPECT_EQ(i.wdl[0], w[0]) << caso << " " << i.tipo << " " << i.valu;
    EXPECT_EQ(i.wdl[1], w[1]) << caso << " " << i.tipo << " " << i.valu;
    EXPECT_EQ(i.wdl[2], w[2]) << caso << " " << i.tipo << " " << i.valu;
}

TEST(WdlUci, MattiERisultatiDelleTavole) {
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("setoption name UCI_ShowWDL value true\n");
    const int vinta[3] = {1000, 0, 0}, patta[3] = {0, 1000, 0}, persa[3] = {0, 0, 1000};
    // Mate in one for White, and Black mated after its only move.
    for (const Info& i : righe_quote(d, "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "go depth 6"))
        if (i.tipo == "mate") quote_uguali(i, vinta, "mate in 1");
    for (const Info& i : righe_quote(d, "k7/8/1K6/8/8/8/8/7R b - - 0 1", "go depth 6")) {
        EXPECT_EQ(i.tipo + " " + std::to_string(i.valu), "mate -1");
        quote_uguali(i, persa, "mated in 1");
    }
#ifndef ZOLVANE_FATHOM
    GTEST_SKIP() << "built without Fathom (libfathom-dev): no endgame tables";
#else
    d.scrivi("setoption name SyzygyPath value " + percorso_dati("syzygy") + "\nisready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    struct Caso {
        const char* fen;
        const int (&w)[3];
    } casi[] = {
        {"8/8/8/6k1/8/8/8/KQ6 w - - 0 1", vinta},      // KQvK, White wins
        {"8/8/8/8/8/3k4/8/3K2Q1 b - - 0 1", persa},    // the same, Black loses
        {"8/8/8/3k4/8/8/4P3/4K3 w - - 0 1", patta},    // KPvK drawn
        {"8/8/8/8/8/3k4/8/3K2Q1 w - - 90 1", patta},   // a cursed win, drawn by the fifty-move rule
    };
    for (const Caso& c : casi)
        for (const Info& i : righe_quote(d, c.fen, "go depth 6")) quote_uguali(i, c.w, c.fen);
    d.scrivi("setoption name Syzygy50MoveRule value false\n");
    for (const Info& i : righe_quote(d, "8/8/8/8/8/3k4/8/3K2Q1 w - - 90 1", "go depth 6"))
        quote_uguali(i, vinta, "cursed win, rule off");
#endif
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
}
}  // namespace
