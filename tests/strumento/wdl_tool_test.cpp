// zolvane-tool wdlfit and wdlcheck: the fitter recovers a known model from
// games drawn from it, and the check scores it and draws the picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "comune/aiuto.h"
#include "comune/processo.h"
#include "frontend/wdl.h"

namespace {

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
