// Strength levels through the binary: under a level the bestmove is legal
// and one of the lines the search printed last, different games play
// different moves, and the defaults leave full strength as it is.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "comune/dialogo.h"
#include "comune/partita_aiuto.h"

namespace {

// The multipv lines printed last before the bestmove, and the bestmove.
struct Finale {
    std::vector<std::string> mosse;  // first move of each final line
    std::string bestmove;
};

Finale finale(const std::vector<std::string>& lette) {
    Finale f;
    size_t i = lette.size();
    while (i > 0 && lette[i - 1].rfind("bestmove ", 0) != 0) i--;
    if (i == 0) return f;
    f.bestmove = parole(lette[i - 1])[1];
    size_t j = i - 1;
    if (j > 0 && riga_hash(lette[j - 1])) j--;
    Info info;
    while (j > 0 && riga_info(lette[j - 1], &info) && info.linea > 0) {
        f.mosse.push_back(parole(info.pv)[0]);
        const bool prima = info.linea == 1;
        j--;
        if (prima) break;
    }
    return f;
}

// Positions: the start, a middlegame with several sound moves, a side
// that must answer a check, a rook ending, one legal move (Kxb2).
const char* const POSIZIONI[] = {
    "startpos",
    "fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "fen rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "fen 8/8/4k3/8/2R5/5K2/6r1/8 b - - 0 1",
    "fen 7k/8/8/8/8/8/1q6/K5r1 w - - 0 1",
};

struct Livello {
    const char* opzioni;  // setoption lines
    const char* go;
    const char* dopo;  // sent once the second iteration has begun, or null
};
const Livello LIVELLI[] = {
    {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 950\n",
     "go wtime 10000 btime 10000 winc 100 binc 100", nullptr},
    {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1800\n", "go movetime 500", nullptr},
    {"setoption name Skill Level value 13\nsetoption name MultiPV value 7\n", "go depth 6", nullptr},
    {"setoption name Skill Level value 5\nsetoption name Ponder value true\n", "go ponder wtime 5000 btime 5000",
     "ponderhit"},
    {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1200\n", "go infinite", "stop"},
    {"setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1350\nsetoption name Threads "
     "value 2\n",
     "go wtime 3000 btime 3000", nullptr},
};

TEST(ForzaUci, BestmoveIsLegalAndOneOfTheLines) {
    for (const Livello& l : LIVELLI) {
        Dialogo d(ZOLVANE_BIN);
        d.scrivi(std::string(l.opzioni));
        for (const char* pos : POSIZIONI) {
            d.scrivi(std::string("position ") + pos + "\n" + l.go + "\n");
            std::vector<std::string> lette;
            if (l.dopo) {
                ASSERT_TRUE(d.aspetta("info depth 2", 120 * LENTEZZA)) << l.opzioni << pos;
                d.scrivi(std::string(l.dopo) + "\n");
            }
            ASSERT_TRUE(d.aspetta("bestmove", 120 * LENTEZZA, &lette)) << l.opzioni << pos;
            const Finale f = finale(lette);
            posizione_qui(pos);
            const std::vector<std::string> mosse = legali();
            EXPECT_TRUE(contiene(mosse, f.bestmove)) << l.opzioni << pos << " " << f.bestmove;
            if (mosse.size() > 1) {
                EXPECT_GE(f.mosse.size(), 2u) << l.opzioni << pos;
                EXPECT_TRUE(contiene(f.mosse, f.bestmove)) << l.opzioni << pos << " " << f.bestmove;
            }
        }
        d.scrivi("quit\n");
        EXPECT_EQ(d.fine(30 * LENTEZZA), 0);
    }
}

// Bestmoves of `partite` searches of depth 6 of the position, each after a
// new game, in one engine process under `opzioni`.
std::set<std::string> mosse_giocate(const std::string& opzioni, const std::string& pos, int partite) {
    Dialogo d(ZOLVANE_BIN);
    d.scrivi(opzioni);
    std::set<std::string> giocate;
    for (int i = 0; i < partite; i++) {
        d.scrivi("ucinewgame\nposition " + pos + "\ngo depth 6\n");
        std::vector<std::string> lette;
        EXPECT_TRUE(d.aspetta("bestmove", 120 * LENTEZZA, &lette));
        giocate.insert(finale(lette).bestmove);
    }
    d.scrivi("quit\n");
    EXPECT_EQ(d.fine(30 * LENTEZZA), 0);
    return giocate;
}

TEST(ForzaUci, GamesVary) {
    // The start: several moves are about equally good.
    const auto giocate =
        mosse_giocate("setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1350\n", "startpos", 12);
    EXPECT_GT(giocate.size(), 1u);
    // Full strength plays the same move every time: a fixed depth is
    // deterministic.
    EXPECT_EQ(mosse_giocate("", "startpos", 3).size(), 1u);
}

// The defaults set explicitly, or a level set and taken back, leave the
// fixed-depth lines as they are without any strength option.
TEST(ForzaUci, DefaultsLeaveFixedDepthLinesAlone) {
    const char* const ricerche[] = {
        "position startpos moves e2e4 e7e5\ngo depth 9\n",
        "position fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4\ngo depth 8\n",
    };
    auto righe_di = [&](const std::string& opzioni) {
        Dialogo d(ZOLVANE_BIN);
        d.scrivi(opzioni);
        std::vector<std::string> v, lette;
        for (const char* q : ricerche) {
            d.scrivi(q);
            EXPECT_TRUE(d.aspetta("bestmove", 120 * LENTEZZA, &lette));
            for (const std::string& r : lette) {
                Info info;
                if (!riga_info(r, &info)) {
                    if (!riga_stato(r)) v.push_back(r);
                    continue;
                }
                v.push_back(info.limite + " " + info.tipo + " " + std::to_string(info.valu) + " " +
                            std::to_string(info.profondita) + " " + info.pv);
            }
        }
        d.scrivi("quit\n");
        EXPECT_EQ(d.fine(30 * LENTEZZA), 0);
        return v;
    };
    const auto semplice = righe_di("");
    EXPECT_EQ(righe_di("setoption name UCI_LimitStrength value false\nsetoption name Skill Level value 20\n"
                       "setoption name UCI_Elo value 2000\n"),
              semplice);
    EXPECT_EQ(righe_di("setoption name UCI_LimitStrength value true\nsetoption name Skill Level value 4\n"
                       "setoption name UCI_LimitStrength value false\nsetoption name Skill Level value 20\n"),
              semplice);
}

}  // namespace
