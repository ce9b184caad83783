// zolvane bench: the node total is a signature of the search.
#include <gtest/gtest.h>

#include <string>

#include "comune/processo.h"

namespace {

// The total of `zolvane bench` at its default depth. A change of search or
// evaluation behaviour changes it: update it in the same commit and say why.
constexpr const char* BENCH_NODI = "3841159";

std::string ultima_riga(const std::string& out) {
    auto v = righe(out);
    return v.empty() ? "" : v.back();
}

TEST(Bench, SameNodeTotalOnEveryRun) {
    for (int volta = 0; volta < 2; volta++) {
        Esito e = esegui(ZOLVANE_BIN, {"bench"}, "", 300);
        ASSERT_FALSE(e.scaduto);
        EXPECT_EQ(e.status, 0);
        std::string r = ultima_riga(e.out);
        EXPECT_EQ(r.substr(0, r.find(' ')), BENCH_NODI) << r;
        EXPECT_NE(r.find(" nodes "), std::string::npos) << r;
        EXPECT_EQ(r.substr(r.size() - 4), " nps") << r;
    }
}

TEST(Bench, DepthArgument) {
    Esito a = esegui(ZOLVANE_BIN, {"bench", "3"}, "", 120);
    Esito b = esegui(ZOLVANE_BIN, {"bench", "4"}, "", 120);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(b.status, 0);
    std::string ra = ultima_riga(a.out), rb = ultima_riga(b.out);
    long long na = std::stoll(ra), nb = std::stoll(rb);
    EXPECT_GT(na, 0);
    EXPECT_GT(nb, na);
    // Every one of the positions is searched: 40 bestmove lines.
    int n = 0;
    for (auto& r : righe(a.out)) n += r.rfind("bestmove ", 0) == 0;
    EXPECT_EQ(n, 40);
}

TEST(Bench, ArgumentThatIsNotAPositiveDepthIsRefused) {
    for (const char* arg : {"0", "-3", "abc", "5x", "", "126", "99999999999"}) {
        Esito e = esegui(ZOLVANE_BIN, {"bench", arg}, "", 60);
        ASSERT_FALSE(e.scaduto) << arg;
        EXPECT_EQ(e.status, 1) << arg;
        EXPECT_NE(e.err.find("bench: the depth must be"), std::string::npos) << arg << ": " << e.err;
        EXPECT_EQ(e.out.find("bestmove"), std::string::npos) << arg;
    }
}

}  // namespace
