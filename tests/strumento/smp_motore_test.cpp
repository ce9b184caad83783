// `zolvane-tool smpbench`: one line per thread count against one thread, and
// its argument checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comune/processo.h"

namespace {

// The benchmark: one line per thread count asked for, one thread measured
// first when the list lacks it, ratios to one thread; bad arguments refused.
TEST(SmpMotore, SmpbenchReportsEachThreadCountAgainstOneThread) {
    ::Esito e = esegui(ZOLVANE_TOOL, {"smpbench", "3", "2", "16"}, "", 300);
    ASSERT_EQ(e.status, 0) << e.err;
    const std::vector<std::string> r = righe(e.out);
    // A closing note when some run had fewer free cores than threads.
    ASSERT_GE(r.size(), 4u) << e.out;
    ASSERT_LE(r.size(), 5u) << e.out;
    if (r.size() == 5) {
        EXPECT_EQ(r[4].rfind("fewer free cores than threads", 0), 0u) << r[4];
    }
    EXPECT_EQ(r[0].rfind("cores ", 0), 0u) << r[0];
    EXPECT_NE(r[0].find(", depth 3, 40 positions"), std::string::npos) << r[0];
    const char* const conti[] = {"threads 1: ", "threads 2: ", "threads 16: "};
    for (int i = 0; i < 3; i++) {
        const std::string& x = r[i + 1];
        EXPECT_EQ(x.rfind(conti[i], 0), 0u) << x;
        long long ms = -1, nodi = -1, nps = -1;
        double t = -1, v = -1;
        ASSERT_EQ(sscanf(x.c_str() + strlen(conti[i]), "%lld ms, %lld nodes, %lld nps; time x%lf, nps x%lf of one thread",
                         &ms, &nodi, &nps, &t, &v),
                  5)
            << x;
        EXPECT_GT(nodi, 0) << x;
        if (i == 0) {
            EXPECT_EQ(x.find("time x1.00, nps x1.00"), x.find("time x")) << x;
        }
        EXPECT_NE(x.find("cores free of other work"), std::string::npos) << x;
    }
    for (const std::vector<std::string>& a :
         {std::vector<std::string>{"smpbench", "0"}, {"smpbench", "3", "65"}, {"smpbench", "3", "0"}}) {
        ::Esito f = esegui(ZOLVANE_TOOL, a, "", 60);
        EXPECT_EQ(f.status, 2) << a[1];
        EXPECT_NE(f.err.find("smpbench: "), std::string::npos) << f.err;
    }
}

}  // namespace
