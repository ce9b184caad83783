// The PawnsZobrist option over UCI: each request answered with the size the
// pawn hash takes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "comune/processo.h"

namespace {

TEST(Pedone, OpzionePawnsZobrist) {
    const std::pair<const char*, const char*> casi[] = {
        {"1024", "1024"}, {"100", "64"}, {"3", "2"}, {"2", "2"}, {"1", "1"},
        {"0", "1"},       {"-3", "1"},   {"abc", "1"}, {"99999999999999999999", "1024"},
    };
    std::string input, atteso;
    for (auto& c : casi) {
        input += std::string("setoption name PawnsZobrist value ") + c.first + "\n";
        atteso += std::string("Optional PawnsZobrist ") + c.second + "\n";
    }
    Esito e = motore(input + "isready\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(e.out.find(atteso + "readyok\n"), std::string::npos) << e.out;
}

}  // namespace
