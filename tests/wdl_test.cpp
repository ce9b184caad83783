// Win/draw/loss odds (UCI_ShowWDL): the model's triples, their place in the
// info lines, the fixed triples of mates and table results, SAN reading,
// and the fitter of zolvane-tool recovering a known model from games drawn
// from it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "aiuto.h"
#include "dialogo.h"
#include "frontend/wdl.h"
#include "movegen/mossa_san.h"
#include "partita_aiuto.h"

namespace {

// ------------------------------------------------------------ the model

TEST(Wdl, TripleSommanoMilleSonoMonotoneESimmetriche) {
    for (int m = 0; m <= 80; m++) {
        tipo_wdl prima = wdl_per_mille(WDL_MODELLO, -3000, m);
        for (int s = -3000; s <= 3000; s += 5) {
            const tipo_wdl w = wdl_per_mille(WDL_MODELLO, s, m), r = wdl_per_mille(WDL_MODELLO, -s, m);
            ASSERT_EQ(w.vinta + w.patta + w.persa, 1000) << m << " " << s;
            ASSERT_GE(w.patta, 0) << m << " " << s;
            ASSERT_GE(w.vinta, prima.vinta) << m << " " << s;
            ASSERT_LE(w.persa, prima.persa) << m << " " << s;
            ASSERT_EQ(w.vinta, r.persa) << m << " " << s;
            prima = w;
        }
        EXPECT_EQ(wdl_per_mille(WDL_MODELLO, 20000, m).vinta, 1000) << m;
    }
    // The rates depend on the material.
    EXPECT_NE(wdl_per_mille(WDL_MODELLO, 100, 78).vinta, wdl_per_mille(WDL_MODELLO, 100, 20).vinta);
}

TEST(Wdl, MaterialeEPunteggiCerti) {
    prepara();
    Posizione P = nuova_posizione();
    struct Caso {
        const char* fen;
        int materiale;
    } casi[] = {
        {FEN_INIZIALE, 78},
        {"8/8/8/6k1/8/8/8/KQ6 w - - 0 1", 9},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", 36},
        {"4k3/8/8/8/8/8/3BB3/1N2K3 w - - 0 1", 9},
    };
    for (const Caso& c : casi) {
        imposta(P, c.fen);
        EXPECT_EQ(wdl_materiale(P), c.materiale) << c.fen;
    }
    struct Certo {
        int valu;
        bool tavola;
        tipo_wdl w;
    } certi[] = {
        {29999, false, {1000, 0, 0}}, {-29998, false, {0, 0, 1000}}, {20000, true, {1000, 0, 0}},
        {-20000, true, {0, 0, 1000}}, {0, true, {0, 1000, 0}},
    };
    for (const Certo& c : certi) {
        const tipo_wdl w = wdl_punteggio(P, c.valu, c.tavola);
        EXPECT_EQ(w.vinta, c.w.vinta) << c.valu;
        EXPECT_EQ(w.patta, c.w.patta) << c.valu;
        EXPECT_EQ(w.persa, c.w.persa) << c.valu;
    }
}

// ------------------------------------------------------------ SAN

TEST(Wdl, MosseSanDiUnaPartita) {
    prepara();
    Posizione P = nuova_posizione();
    struct Caso {
        const char* fen;
        const char* san;
        const char* uci;  // "" when no legal move or more than one fits
    } casi[] = {
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "O-O-O", "e8c8"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "Kg1", ""},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=Q+", "b7b8q"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=N", "b7b8n"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "Rd1", "a1d1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rd1", ""},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rad1", "a1d1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rfd1!?", "f1d1"},
        {FEN_INIZIALE, "Nf3", "g1f3"},
        {FEN_INIZIALE, "e5", ""},
    };
    for (const Caso& c : casi) {
        imposta(P, c.fen);
        const uint32_t m = mossa_da_san(P, c.san);
        EXPECT_EQ(m ? testo(m) : "", c.uci) << c.fen << " " << c.san;
    }
}

// ------------------------------------------------------------ over UCI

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

// ------------------------------------------------------------ the fitter

// A known model, and positions of seven materials (both sides to move,
// castling among the moves) whose games are drawn from it.
constexpr tipo_wdl_modello VERO = {{20, -30, 90, 60}, {10, -10, 30, 50}};
struct tipo_inizio {
    const char* fen;
    const char* san;
};
constexpr tipo_inizio INIZI[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "h3"},   // 78
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "Nf6"},  // 78
    {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", "h3"},   // 60
    {"1nb1kbn1/pppppppp/8/8/8/8/PPPPPPPP/1NB1KBN1 b - - 0 1", "h6"},      // 50
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "O-O"},        // 36
    {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "O-O-O"},      // 36
    {"2b1kb2/pppppppp/8/8/8/8/PPPPPPPP/2B1KB2 w - - 0 1", "h3"},          // 28
    {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 b - - 0 1", "h5"},                // 16
    {"4k3/4pppp/8/8/8/8/4PPPP/4K3 w - - 0 1", "h4"},                      // 8, counted as 10
};

std::string partite_sintetiche(int n) {
    prepara();
    Posizione P = nuova_posizione();
    Caso caso(29);
    std::string pgn;
    for (int g = 0; g < n; g++) {
        const tipo_inizio& i = INIZI[g % (sizeof INIZI / sizeof *INIZI)];
        imposta(P, i.fen);
        const bool bianco = P->bianco_en_mossa;
        const int s = caso.sotto(1201) - 600;
        const tipo_wdl_probabilita p = wdl_probabilita(VERO, s, wdl_materiale(P));
        const double u = (double)(caso() >> 11) / 9007199254740992.0;
        const int esito = u < p.vinta ? 0 : u < p.vinta + p.patta ? 1 : 2;  // for the mover
        static const char* risultati[3] = {"1-0", "1/2-1/2", "0-1"};
        const char* risultato = risultati[bianco ? esito : 2 - esito];
        char punteggio[32];
        snprintf(punteggio, sizeof punteggio, "%s%.2f", s > 0 ? "+" : "", s / 100.0);
        pgn += "[Event \"synthetic\"]\n[Round \"" + std::to_string(g + 1) + "\"]\n[Result \"" + risultato +
               "\"]\n[SetUp \"1\"]\n[FEN \"" + i.fen + "\"]\n\n" + (bianco ? "1. " : "1... ") + i.san + " {" +
               punteggio + "/12 0.10s}";
        // Now and then what PGN files also hold, which gives no sample.
        if (g % 7 == 0) pgn += " $1 (1... a6 {+9.99/1 0.01s})";
        pgn += std::string(" ") + risultato + "\n\n";
    }
    // A game without a result and one with a score-less comment add nothing.
    pgn += "[Event \"unfinished\"]\n[Result \"*\"]\n\n1. e4 {+0.20/10 0.1s} e5 {-0.20/10 0.1s} *\n\n";
    pgn += "[Event \"book\"]\n[Result \"1-0\"]\n\n1. e4 {book} 1-0\n\n";
    return pgn;
}

struct tipo_file_temporaneo {
    std::string nome;
    explicit tipo_file_temporaneo(const std::string& testo, const char* suffisso = ".pgn") {
        char modello[] = "/tmp/zolvane-wdl-XXXXXX";
        const int fd = mkstemp(modello);
        EXPECT_GE(fd, 0);
        close(fd);
        nome = std::string(modello) + suffisso;
        std::rename(modello, nome.c_str());
        std::ofstream(nome) << testo;
    }
    ~tipo_file_temporaneo() { std::remove(nome.c_str()); }
};

TEST(WdlTool, AdattaRitrovaUnModelloNoto) {
    constexpr int PARTITE = 18000;
    tipo_file_temporaneo pgn(partite_sintetiche(PARTITE));
    const Esito e = esegui(ZOLVANE_TOOL, {"wdlfit", pgn.nome}, "", 300 * LENTEZZA);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.err.find(std::to_string(PARTITE + 2) + " games (1 unfinished, 0 with an unreadable move), " +
                         std::to_string(PARTITE) + " positions"),
              std::string::npos)
        << e.err;
    tipo_wdl_modello M;
    const size_t riga = e.out.find("\nmodel ");
    ASSERT_NE(riga, std::string::npos) << e.out;
    ASSERT_EQ(sscanf(e.out.c_str() + riga, "\nmodel %lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &M.a[0], &M.a[1], &M.a[2],
                     &M.a[3], &M.b[0], &M.b[1], &M.b[2], &M.b[3]),
              8)
        << e.out;
    // The coefficients of a cubic trade off against each other; what must
    // come back is the odds at the materials the games had.
    for (const int materiale : {10, 16, 28, 36, 50, 60, 78})
        for (int s = -400; s <= 400; s += 100) {
            const tipo_wdl trovato = wdl_per_mille(M, s, materiale), vero = wdl_per_mille(VERO, s, materiale);
            EXPECT_NEAR(trovato.vinta, vero.vinta, 40) << materiale << " " << s;
            EXPECT_NEAR(trovato.persa, vero.persa, 40) << materiale << " " << s;
        }

    // Checked on games of the same kind, the true model beats the constant
    // forecast, and the picture is written.
    tipo_file_temporaneo svg("", ".svg");
    char modello[256];
    snprintf(modello, sizeof modello, "%g,%g,%g,%g,%g,%g,%g,%g", VERO.a[0], VERO.a[1], VERO.a[2], VERO.a[3],
             VERO.b[0], VERO.b[1], VERO.b[2], VERO.b[3]);
    const Esito c = esegui(ZOLVANE_TOOL, {"wdlcheck", "--model", modello, "--svg", svg.nome, pgn.nome}, "",
                           300 * LENTEZZA);
    ASSERT_EQ(c.status, 0) << c.err;
    const size_t tutte = c.out.find("material 0-78 (all)");
    ASSERT_NE(tutte, std::string::npos) << c.out;
    int posizioni = 0;
    double modello_brier = 1, costante_brier = 0;
    ASSERT_EQ(sscanf(c.out.c_str() + tutte,
                     "material 0-78 (all) positions %d Brier %lf constant forecast (W %*f D %*f L %*f) %lf",
                     &posizioni, &modello_brier, &costante_brier),
              3)
        << c.out;
    EXPECT_EQ(posizioni, PARTITE);
    EXPECT_LT(modello_brier, costante_brier - 0.05) << c.out;
    std::ifstream f(svg.nome);
    const std::string figura((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(figura.rfind("<svg ", 0), 0u);
    EXPECT_NE(figura.find("<polyline"), std::string::npos);
    EXPECT_NE(figura.find("</svg>"), std::string::npos);
}

}  // namespace
