// The Hash option through the engine binary: the sizes it answers, and the
// fall-back when the address space is short.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "comune/processo.h"

namespace {

// Hash option through the engine.
TEST(TavolaUci, HashReplies) {
    Esito e = motore(
        "setoption name Hash value 48\nsetoption name Hash value 0\nsetoption name Hash value -3\n"
        "setoption name Hash value 2\nisready\n");
    EXPECT_EQ(e.status, 0);
    auto v = righe(e.out);
    ASSERT_GE(v.size(), 5u);
    std::vector<std::string> coda(v.end() - 5, v.end());
    EXPECT_EQ(coda, (std::vector<std::string>{"Optional Hash 32", "Optional Hash 1", "Optional Hash 1",
                                              "Optional Hash 2", "readyok"}));
}

// With the address space limited, a request that cannot be mapped falls back
// to the largest power of two that can, and the engine keeps working.
TEST(TavolaUci, HashFallsBackWhenMemoryIsShort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit";
#endif
    Esito e = esegui("/bin/sh",
                     {"-c", std::string("ulimit -v 1500000 && exec ") + ZOLVANE_BIN},
                     "setoption name Hash value 16384\nsetoption name Hash value 99999\n"
                     "setoption name Hash value 4\nisready\n");
    EXPECT_EQ(e.status, 0) << e.err;
    auto v = righe(e.out);
    ASSERT_GE(v.size(), 4u);
    std::vector<std::string> coda(v.end() - 4, v.end());
    int mb = -1;
    ASSERT_EQ(sscanf(coda[0].c_str(), "Optional Hash %d", &mb), 1) << coda[0];
    EXPECT_GE(mb, 64);
    EXPECT_LE(mb, 1024);
    EXPECT_EQ(mb & (mb - 1), 0);
    EXPECT_EQ(coda[1], coda[0]);
    EXPECT_EQ(coda[2], "Optional Hash 4");
    EXPECT_EQ(coda[3], "readyok");
}

}  // namespace
