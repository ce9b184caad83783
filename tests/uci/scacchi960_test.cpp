// Chess960 through the engine binary: the FEN castling errors, castling text
// in both modes in searches and move lists, and games against stockfish with
// UCI_Chess960 on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "board/mossa_fare.h"
#include "comune/aiuto.h"
#include "comune/dialogo.h"
#include "comune/mosse_aiuto.h"
#include "comune/processo.h"

namespace {

struct Errore {
    std::string input, atteso;
};

TEST(Scacchi960, FenErrorsInTheUsualStyle) {
    const std::string su = "setoption name UCI_Chess960 value true\n";
    const std::string pos = "errore posizionale: ";
    const Errore casi[] = {
        // Off: the standard texts, as always.
        {"position fen 4k3/8/8/8/8/8/8/R3K2R w HA - 0 1\n", "*** FEN ERR ***\nFEN oo HA\n"},
        {"position fen 1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1\n", "*** ERRORE ***\n" + pos + "arrocco illegale\n"},
        // On.
        {su + "position fen 4k3/8/8/8/8/8/8/4K3 w H - 0 1\n", "*** ERRORE ***\n" + pos + "arrocco senza torre\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K3 w K - 0 1\n", "*** ERRORE ***\n" + pos + "arrocco senza torre\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K2R w Q - 0 1\n", "*** ERRORE ***\n" + pos + "arrocco senza torre\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K2r w H - 0 1\n", "*** ERRORE ***\n" + pos + "arrocco senza torre\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K2R w Hh - 0 1\n", "*** ERRORE ***\n" + pos + "arrocco senza torre\n"},
        {su + "position fen 4k3/8/8/8/8/8/4K3/7R w K - 0 1\n",
         "*** ERRORE ***\n" + pos + "arrocco re non tra le torri\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/R6K w H - 0 1\n",
         "*** ERRORE ***\n" + pos + "arrocco re non tra le torri\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/RK4RR w HG - 0 1\n", "*** FEN ERR ***\nFEN oo HG\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K2R w KX - 0 1\n", "*** FEN ERR ***\nFEN oo KX\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K2R w -K - 0 1\n", "*** FEN ERR ***\nFEN oo -K\n"},
        // The earlier checks keep their order.
        {su + "position fen 8/8/8/8/8/8/8/4K3 w H - 0 1\n", "*** ERRORE ***\n" + pos + "re nero != 1\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/4K2p w H - 0 1\n",
         "*** ERRORE ***\n" + pos + "pedone traversa prima o ottava\n"},
    };
    for (const auto& c : casi) {
        Esito e = motore(c.input + "isready\n");
        EXPECT_FALSE(e.scaduto) << c.input;
        EXPECT_EQ(e.status, 1) << c.input;
        EXPECT_EQ(e.err, c.atteso) << c.input;
    }
    // A king in a corner with one rook is a legal layout.
    Esito e = motore(su + "position fen 4k3/8/8/8/8/8/8/R6K w A - 0 1 moves h1a1\nisready\n");
    EXPECT_EQ(e.status, 0) << e.err;
}

// Castling mates in one: the search's best move in the text of each mode.
TEST(Scacchi960, CastlingTextOfTheSearchAndOfTheMoveList) {
    struct {
        const char* fen;
        const char* normale;  // UCI_Chess960 off, or null when the FEN needs it on
        const char* c960;
    } casi[] = {
        {"5k2/4p1pp/3N4/8/2B5/8/8/4K2R w K - 0 1", "e1g1", "e1h1"},
        {"3k4/2p1p3/B4N2/8/8/8/8/R3K3 w Q - 0 1", "e1c1", "e1a1"},
        {"5k2/4p1pp/3N4/8/2B5/8/8/6KR w H - 0 1", nullptr, "g1h1"},
        {"3k4/2p1p3/B4N2/8/8/8/8/RK6 w A - 0 1", nullptr, "b1a1"},
    };
    for (const auto& c : casi)
        for (bool nero : {false, true}) {
            std::string fen = c.fen;
            if (nero) {
                fen = mosse_aiuto::specchio_fen(fen);
            }
            auto specchio = [&](const char* m) { return nero ? mosse_aiuto::specchio_mossa(m) : std::string(m); };
            for (bool on : {false, true}) {
                if (!on && !c.normale) continue;
                const std::string in = std::string(on ? "setoption name UCI_Chess960 value true\n" : "") +
                                       "position fen " + fen + "\ngo depth 3\n";
                Esito e = motore(in);
                EXPECT_EQ(e.status, 0) << in << e.err;
                auto v = righe(e.out);
                ASSERT_FALSE(v.empty());
                const std::string atteso = specchio(on ? c.c960 : c.normale);
                EXPECT_EQ(v.back(), "bestmove " + atteso) << in;
                EXPECT_NE(e.out.find(" score mate 1 "), std::string::npos) << in;
                // The same text is read back in a move list.
                e = motore(in.substr(0, in.find("\ngo")) + " moves " + atteso + "\nisready\n");
                EXPECT_EQ(e.status, 0) << atteso << " " << e.err;
            }
        }
}

TEST(Scacchi960, CastlingTextInMoveLists) {
    const std::string su = "setoption name UCI_Chess960 value true\n";
    const std::string partita = "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 ";
    struct {
        std::string input;
        int status;
        const char* err;
    } casi[] = {
        {partita + "e1g1\n", 0, ""},
        {partita + "e1h1\n", 1, "*** ERRORE ***\nmoves? e1h1\n"},
        {su + partita + "e1h1\n", 0, ""},
        {su + partita + "e1g1\n", 0, ""},  // the two-square text is still understood
        {su + partita + "e1a1\n", 1, "*** ERRORE ***\nmoves? e1a1\n"},  // long castling is blocked
        // Off the usual array the king takes its rook in both modes.
        {"position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1 moves b1a1\n", 1, "*** FEN ERR ***\nFEN oo A\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1\nsetoption name UCI_Chess960 value false\n"
              "position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1 moves b1a1 e8e7\n",
         1, "*** FEN ERR ***\nFEN oo A\n"},
        {su + "position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1 moves b1a1 e8e7\n", 0, ""},
        {su + "position fen 4k3/8/8/8/8/8/8/RK6 w A - 0 1 moves b1c1\n", 0, ""},  // the king's step
    };
    for (const auto& c : casi) {
        Esito e = motore(c.input + "isready\n");
        EXPECT_EQ(e.status, c.status) << c.input;
        EXPECT_EQ(e.err, c.err) << c.input;
    }
}

// ---------------------------------------------------------------- games

// One engine process as a UCI player with UCI_Chess960 on.
struct Giocatore {
    Dialogo d;
    explicit Giocatore(const std::string& programma) : d(programma) {
        d.scrivi("uci\nsetoption name UCI_Chess960 value true\nisready\n");
        EXPECT_TRUE(d.aspetta("readyok", 60)) << programma;
    }
    std::string mossa(const std::string& posizione, int ms) {
        d.scrivi("position " + posizione + "\ngo movetime " + std::to_string(ms) + "\n");
        std::vector<std::string> v;
        if (!d.aspetta("bestmove", 60, &v)) return "(no bestmove)";
        auto w = dividi(v.back(), ' ');
        return w.size() > 1 ? w[1] : "";
    }
    // stockfish's legal moves ("go perft 1": one "e1h1: 1" line a move).
    std::set<std::string> legali(const std::string& posizione) {
        d.scrivi("position " + posizione + "\ngo perft 1\n");
        std::vector<std::string> v;
        std::set<std::string> m;
        EXPECT_TRUE(d.aspetta("Nodes searched", 60, &v)) << posizione;
        for (const auto& r : v) {
            const size_t c = r.find(": ");
            if (c == 4 || c == 5) m.insert(r.substr(0, c));
        }
        return m;
    }
};

struct Partita960 {
    std::string fen;
    std::vector<std::string> copione;  // opening moves the driver plays
    bool zolvane_bianco;
};

// Castlings played: [colour][0 short, 1 long].
using Arrocchi = int[2][2];

// Plays the games; every move of both sides must be in stockfish's legal
// list, and is also played on a position here to see the castlings.
void gioca_partite(const std::vector<Partita960>& partite, int plies, int ms, Arrocchi& fatti,
                   Arrocchi& di_zolvane) {
    Modo960 modo;
    Giocatore zolvane(ZOLVANE_BIN), stockfish("/usr/games/stockfish");
    auto P = nuova_posizione();
    for (const auto& g : partite) {
        imposta(P, g.fen);
        mobilita(P);
        std::string posizione = "fen " + g.fen + " moves";
        for (int ply = 0; ply < plies; ply++) {
            const std::set<std::string> legali = stockfish.legali(posizione);
            if (legali.empty()) break;
            const bool bianco = P->bianco_en_mossa;
            const bool tocca_a_zolvane = bianco == g.zolvane_bianco;
            std::string m;
            if (ply < (int)g.copione.size())
                m = g.copione[ply];
            else
                m = (tocca_a_zolvane ? zolvane : stockfish).mossa(posizione, ms);
            ASSERT_TRUE(legali.count(m)) << (tocca_a_zolvane ? "zolvane" : "stockfish") << " played " << m
                                         << " in position " << posizione;
            const uint32_t x = mossa_da_testo(P, m);
            ASSERT_NE(x, 0u) << m << " in position " << posizione;
            if (MOSSA_ARROCCO(x) || MOSSA_ARROCCO960(x)) {
                const int lato = COLONNA(MOSSA_A(x)) < COLONNA(MOSSA_DA(x));
                fatti[!bianco][lato]++;
                if (ply >= (int)g.copione.size() && tocca_a_zolvane) di_zolvane[!bianco][lato]++;
            }
            fare(P, x);
            mobilita(P);
            posizione += " " + m;
        }
    }
    // "quit" rather than the end of input: each child holds the other's pipes.
    zolvane.d.scrivi("quit\n");
    stockfish.d.scrivi("quit\n");
    EXPECT_EQ(zolvane.d.fine(30), 0) << zolvane.d.err;
    EXPECT_EQ(zolvane.d.err, "");
}

// Two arrays where castling is legal from the first move: king f1 with its
// rook on g1 (short: they change places), king d1 with its rook on c1 (long).
const std::vector<Partita960> PARTITE_ARROCCO = {
    {"rnbbqkrn/pppppppp/8/8/8/8/PPPPPPPP/RNBBQKRN w GAga - 0 1", {"f1g1", "f8g8"}, true},
    {"bnrkqbnr/pppppppp/8/8/8/8/PPPPPPPP/BNRKQBNR w HChc - 0 1", {"d1c1", "d8c8"}, false},
};

TEST(Scacchi960, GamesAgainstStockfish) {
    if (access("/usr/games/stockfish", X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    std::vector<Partita960> partite = PARTITE_ARROCCO;
    partite.push_back({fen960(0), {}, true});
    partite.push_back({fen960(959), {}, false});
    Arrocchi fatti = {}, di_zolvane = {};
    gioca_partite(partite, 40, 25, fatti, di_zolvane);
    for (int c = 0; c < 2; c++)
        for (int l = 0; l < 2; l++) EXPECT_GE(fatti[c][l], 1) << "colour " << c << (l ? " long" : " short");
}

TEST(Scacchi960Lento, ManyGamesAgainstStockfish) {
    if (access("/usr/games/stockfish", X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    std::vector<Partita960> partite = PARTITE_ARROCCO;
    Caso caso(1960);
    for (int i = 0; i < 16; i++) partite.push_back({fen960(caso.sotto(960)), {}, i % 2 == 0});
    Arrocchi fatti = {}, di_zolvane = {};
    gioca_partite(partite, 120, 60, fatti, di_zolvane);
    for (int c = 0; c < 2; c++)
        for (int l = 0; l < 2; l++) EXPECT_GE(fatti[c][l], 1) << "colour " << c << (l ? " long" : " short");
    printf("castlings chosen by zolvane: white %d short %d long, black %d short %d long\n", di_zolvane[0][0],
           di_zolvane[0][1], di_zolvane[1][0], di_zolvane[1][1]);
}

}  // namespace
