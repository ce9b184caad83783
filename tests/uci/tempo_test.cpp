// A "go" word outside the protocol ends the engine with an error, before any
// search.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
