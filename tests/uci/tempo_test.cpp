// A "go" word outside the protocol ends the engine with an error, before any
// search. Short clocks: every clocked "go" with little or nothing left
// answers a legal move, on one thread and on four (how fast is measured, not
// tested: `zolvane-tool risposte`, docs/clock.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comune/dialogo.h"
#include "comune/processo.h"

namespace {

struct Fatale {
    const char* input;
    const char* errore;
};

TEST(Tempo, UnknownGoWordIsFatal) {
    const Fatale casi[] = {
        // Words outside the protocol, also next to its words.
        {"go pondering\n", "*** ERRORE ***\ngo string: pondering"},
        {"go depth 3 node 100\n", "*** ERRORE ***\ngo string: node"},
        {"go searchmove e2e4\n", "*** ERRORE ***\ngo string: searchmove"},
        {"go Depth 3\n", "*** ERRORE ***\ngo string: Depth"},
        {"go multipv 3\n", "*** ERRORE ***\ngo string: multipv"},
        {"go e2e4 searchmoves e2e4\n", "*** ERRORE ***\ngo string: e2e4"},
        {"go nodes 100 Mate 2\n", "*** ERRORE ***\ngo string: Mate"},
        // A tab or a carriage return is part of its word.
        {"go infinite\r\n", "*** ERRORE ***\ngo string: infinite\r"},
        {"go\tdepth 3\n", "*** ERRORE ***\ngo string: 3"},
        {"go depth 3\tmovetime 100\n", "*** ERRORE ***\ngo string: 100"},
    };
    for (auto& c : casi) {
        Esito e = motore(c.input);
        EXPECT_EQ(e.status, 1) << c.input;
        EXPECT_EQ(e.err, c.errore) << c.input;
        EXPECT_EQ(e.out.find("bestmove"), std::string::npos) << c.input;
    }
}

struct Posizione {
    const char* position;  // the "position" command's arguments
    const char* nota;
};

const Posizione POSIZIONI[] = {
    {"startpos", "the start"},
    {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "many captures"},
    {"fen 4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "in check, one escape"},
    {"fen rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "Black to move, a mate in one"},
    {"fen rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "mated: no move"},
    {"startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7", "a game under way"},
};

// Clocks with little or nothing left for the side to move, with and without
// an increment or moves to go.
const char* const GO[] = {
    "go wtime 1 btime 1",
    "go wtime 0 btime 0",
    "go wtime -20 btime -20",
    "go wtime 3 btime 3 movestogo 1",
    "go wtime 10 btime 10 movestogo 5",
    "go wtime 20 btime 20 winc 10 binc 10",
    "go wtime 30 btime 30",
};

// The legal moves of the position the engine has, as its perft lists them
// (its move generation is checked against stockfish elsewhere).
std::vector<std::string> legali(Dialogo& d) {
    d.scrivi("go perft 1\n");
    std::vector<std::string> lette, mosse;
    if (!d.aspetta("Nodes searched", 30 * LENTEZZA, &lette)) return mosse;
    for (const std::string& r : lette)
        if (r.size() >= 7 && r.compare(r.size() - 3, 3, ": 1") == 0) mosse.push_back(r.substr(0, r.size() - 3));
    return mosse;
}

void tutte_legali(int fili) {
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("uci\nsetoption name Threads value " + std::to_string(fili) + "\nisready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    for (const Posizione& p : POSIZIONI) {
        d.scrivi(std::string("position ") + p.position + "\n");
        const std::vector<std::string> mosse = legali(d);
        for (const char* go : GO) {
            d.scrivi(std::string("position ") + p.position + "\n" + go + "\n");
            std::vector<std::string> lette;
            ASSERT_TRUE(d.aspetta("bestmove", 60 * LENTEZZA, &lette)) << p.nota << " / " << go;
            const std::vector<std::string> w = dividi(lette.back(), ' ');
            ASSERT_GE(w.size(), 2u) << lette.back();
            if (mosse.empty()) EXPECT_EQ(w[1], "NULL") << p.nota << " / " << go;
            else EXPECT_NE(std::find(mosse.begin(), mosse.end(), w[1]), mosse.end()) << p.nota << " / " << go << ": " << lette.back();
        }
    }
    d.scrivi("quit\n");
    EXPECT_EQ(d.fine(60 * LENTEZZA), 0);
    EXPECT_EQ(d.err, "");
}

TEST(Tempo, ShortClocksAnswerALegalMove) { tutte_legali(1); }

TEST(Tempo, ShortClocksAnswerALegalMoveOnFourThreads) { tutte_legali(4); }

}  // namespace
