// The scores of the info lines over UCI: a root window bound widened past
// the mate range is reported for the right side and within the range.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "comune/dati.h"
#include "comune/dialogo.h"

namespace {

// ---------------------------------------------------------------- the rules

// A line's score on the search's scale: mate in n moves is 30001 - 2n,
// mated in n is -30000 - 2n.
struct Punteggio {
    bool trovato = false, matto = false;
    int n = 0;
    int scala() const { return !matto ? n : n > 0 ? 30001 - 2 * n : -30000 - 2 * n; }
};

Punteggio punteggio_di(const std::string& riga) {
    Punteggio p;
    const size_t i = riga.find(" score ");
    if (i == std::string::npos) return p;
    const auto parole = dividi(riga.substr(i + 7), ' ');
    if (parole.size() < 2 || (parole[0] != "cp" && parole[0] != "mate")) return p;
    p.trovato = true;
    p.matto = parole[0] == "mate";
    p.n = std::atoi(parole[1].c_str());
    return p;
}

// No evaluation comes near this: a score beyond it is a mate, a table
// result or a window bound near them.
constexpr int DECISIVO = 10000;

// The lines of one search: no mate is farther than the score range allows
// (512 moves), and when the final score is decisive, no decisive score of
// the search before it is the other side's.
void controlla(const std::vector<std::string>& ricerca, const std::string& dove) {
    std::vector<std::pair<Punteggio, const std::string*>> p;
    for (const auto& r : ricerca) {
        const Punteggio q = punteggio_di(r);
        if (!q.trovato) continue;
        p.push_back({q, &r});
        if (q.matto) {
            EXPECT_LE(std::abs(q.n), 512) << dove << "\n" << r;
        }
    }
    ASSERT_FALSE(p.empty()) << dove << ": no score line";
    const int finale = p.back().first.scala();
    if (std::abs(finale) < DECISIVO) return;
    for (const auto& [q, r] : p)
        if (std::abs(q.scala()) >= DECISIVO && (q.scala() > 0) != (finale > 0)) {
            ADD_FAILURE() << dove << ": a decisive score of the other side than the final line's\n"
                          << *r << "\n" << *p.back().second;
            return;
        }
}

std::string ultimo_punteggio(const std::vector<std::string>& ricerca) {
    for (size_t i = ricerca.size(); i-- > 0;)
        if (ricerca[i].find(" score ") != std::string::npos) return ricerca[i];
    return "";
}

// Runs the commands in one engine process; each "go" is waited for up to its
// bestmove. Returns the lines of each search.
std::vector<std::vector<std::string>> sessione(const std::vector<std::string>& comandi, double secondi) {
    std::vector<std::vector<std::string>> ricerche;
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("uci\n");
    EXPECT_TRUE(d.aspetta("uciok", 30 * LENTEZZA));
    for (const auto& c : comandi) {
        d.scrivi(c + "\n");
        if (c.rfind("go", 0) != 0) continue;
        std::vector<std::string> r;
        const bool finita = d.aspetta("bestmove", secondi * LENTEZZA, &r);
        EXPECT_TRUE(finita) << "no bestmove after " << c;
        ricerche.push_back(r);
        if (!finita) break;
    }
    d.scrivi("quit\n");
    EXPECT_EQ(d.fine(30 * LENTEZZA), 0);
    return ricerche;
}

// ---------------------------------------------------------------- searches

// A game in which the fault was seen: Black to move at move 60, winning.
const char* const PARTITA =
    "e2e4 e7e5 g1f3 b8c6 b1c3 g8f6 f1e2 d7d5 e4d5 f6d5 e1g1 d5c3 d2c3 d8d1 f1d1 a7a5 e2c4 f7f6 c1e3 c6e7 c4b5 "
    "c7c6 b5c4 a5a4 a2a3 c8f5 a1c1 g7g5 d1d2 h7h6 e3b6 e7c8 b6c7 f8e7 c1d1 h8h7 c4g8 h7g7 g8a2 b7b5 c7d8 a8a7 "
    "d8e7 e8e7 f3e1 a7d7 d2d7 f5d7 e1d3 c8d6 f2f3 h6h5 g1f2 h5h4 f2e3 d6f5 e3e2 g5g4 f3f4 d7e8 e2d2 e5e4 d3c5 "
    "g4g3 h2h3 f5d6 d2e3 f6f5 c5e6 g7g6 e6g5 d6c8 c3c4 b5c4 a2c4 c8b6 c4a2 c6c5 c2c4 g6c6 d1d2 c6c8 d2d1 e8h5 "
    "d1d2 c8b8 b2b4 a4b3 a2b3 b6c8 b3d1 h5d1 d2d1 b8b3 e3e2 c8b6 d1c1 b3b2 e2f1 b2f2 f1g1 f2a2 g1f1 a2f2 f1g1 "
    "f2a2 g1f1 a2a3 f1e1 a3a2 e1f1 a2a4 c1e1 b6c4 g5f3 a4a2 f3h4 c4d2 f1g1";

// "position" for the game's first `n` moves, or all of them and `dopo`.
std::string posizione(int n, const std::string& dopo = "") {
    std::vector<std::string> m = dividi(PARTITA, ' ');
    if (n >= 0) m.resize((size_t)n);
    std::string t = "position startpos moves";
    for (const auto& x : m) t += " " + x;
    return dopo.empty() ? t : t + " " + dopo;
}

// Searches stopped by their node limit while the root re-searched a window
// widened past the mate range: before the mend their last line read as a
// mate in thousands of moves for the losing side (the counts were chosen so,
// with one thread and the default table size).
TEST(Punteggio, AStopInsideAWidenedWindowReportsTheRightSide) {
    const int n = (int)dividi(PARTITA, ' ').size();
    struct Caso {
        const char* nome;
        std::vector<std::string> comandi;
        const char* atteso;  // score text of the final line
        bool tavole;
    };
    std::vector<Caso> casi;
    // The engine's six earlier moves of the game, then the position where
    // the fault was seen: fail-highs from +6 up to a mate ("mate -3487 lowerbound").
    Caso salita{"fail-highs after the game's earlier searches", {"ucinewgame"}, "score mate 1 lowerbound", false};
    for (int k = 12; k >= 2; k -= 2) {
        salita.comandi.push_back(posizione(n - k));
        salita.comandi.push_back("go depth 15");
    }
    salita.comandi.push_back(posizione(n));
    salita.comandi.push_back("go nodes 14800000");
    casi.push_back(salita);
    // Five moves on, White to move: fail-lows down to being mated ("mate 3673 upperbound").
    casi.push_back({"fail-lows of the losing side",
                    {posizione(-1, "e7f6 h4f5 f6f5 h3h4 c5c4"), "go nodes 4020000"},
                    "score mate -1 upperbound",
                    false});
    // A root in the tables: their result stays ("mate -3001 lowerbound").
    casi.push_back({"a root in the endgame tables",
                    {"setoption name SyzygyPath value " + percorso_dati("syzygy"),
                     "position fen 8/8/8/4k3/8/8/8/KQ6 w - - 0 1", "go nodes 3400000"},
                    "score cp 20000 depth",
                    true});
    // Several lines take the whole window: no bound to widen.
    casi.push_back({"several lines",
                    {"setoption name MultiPV value 3", posizione(-1, "e7f6 h4f5 f6f5 h3h4 c5c4 h4h5"),
                     "go nodes 3000000"},
                    nullptr,
                    false});
    for (const auto& c : casi) {
#ifndef ZOLVANE_FATHOM
        if (c.tavole) {
            std::printf("skipped: %s (built without Fathom, libfathom-dev)\n", c.nome);
            continue;
        }
#endif
        const auto ricerche = sessione(c.comandi, 300);
        ASSERT_FALSE(ricerche.empty()) << c.nome;
        for (size_t i = 0; i < ricerche.size(); i++)
            controlla(ricerche[i], std::string(c.nome) + ", search " + std::to_string(i + 1));
        if (c.atteso) {
            EXPECT_NE(ultimo_punteggio(ricerche.back()).find(c.atteso), std::string::npos) << c.nome;
        }
    }
}

// ---------------------------------------------------------------- game searches

// Replays the engine's side of recorded games (a line: FEN; the game's
// moves; the engine's colour), each in a new process, every move searched
// with "go nodes 100000" as in the match that recorded them, and checks the
// lines of every search.
void rigioca(size_t quante) {
    const auto partite = righe_dati("partite/nodi100000.txt");
    ASSERT_GE(partite.size(), quante);
    size_t ricerche_fatte = 0;
    for (size_t g = 0; g < quante; g++) {
        const auto campi = dividi(partite[g], ';');
        ASSERT_EQ(campi.size(), 3u) << partite[g];
        const auto mosse = dividi(campi[1], ' ');
        const bool bianco_prima = dividi(campi[0], ' ').at(1) == "w";
        std::vector<std::string> comandi = {"ucinewgame"};
        std::string pos = "position fen " + campi[0];
        for (size_t k = 0; k <= mosse.size(); k++) {
            const bool bianco = bianco_prima == (k % 2 == 0);
            if (bianco == (campi[2] == "w")) {
                comandi.push_back(pos);
                comandi.push_back("go nodes 100000");
            }
            if (k < mosse.size()) pos += (k ? " " : " moves ") + mosse[k];
        }
        const auto ricerche = sessione(comandi, 120);
        for (size_t i = 0; i < ricerche.size(); i++)
            controlla(ricerche[i], "game " + std::to_string(g + 1) + ", search " + std::to_string(i + 1));
        ricerche_fatte += ricerche.size();
    }
    std::printf("%zu games, %zu searches\n", quante, ricerche_fatte);
}

// The first four games are ones in which a search of the engine before the
// mend ended on such a bound.
TEST(Punteggio, GameSearchesReportScoresWithinTheRange) { rigioca(4); }

TEST(PunteggioLento, TwoHundredGamesSearchesReportScoresWithinTheRange) { rigioca(200); }

}  // namespace
