// `zolvane-tool risposte`: reply times over UCI against the engine binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comune/processo.h"

namespace {

// A line per figure, the clocks' counts, and the argument checks.
TEST(Risposte, OneLinePerFigureAndArgumentChecks) {
    Esito e = esegui(ZOLVANE_TOOL, {"risposte", "--bin", ZOLVANE_BIN, "--calls", "5", "--starts", "0"}, "", 120);
    EXPECT_EQ(e.status, 0) << e.err;
    const auto v = righe(e.out);
    // Each entry is only how a line begins: the timings after it change from run to run. The bare
    // two-space entries stand for the indented line that follows each clock's figure, such as v[3]
    // after v[2].
    const std::vector<std::string> inizi = {"engine ",
                                            "  isready round trip ",
                                            "  go wtime 1 btime 1 ",
                                            "  ",
                                            "  go wtime 3 btime 3 ",
                                            "  ",
                                            "  go wtime 10 btime 10 ",
                                            "  ",
                                            "  go wtime 30 btime 30 ",
                                            "  "};
    // This must be an ASSERT, because v[2] and v[3] are indexed below with no size check of their
    // own.
    ASSERT_EQ(righe_diverse(e.out, inizi), "");
    EXPECT_NE(v[3].find("replies later than 1 ms"), std::string::npos) << v[3];
    // The count in brackets matches the 5 given to --calls, so the two change together.
    EXPECT_NE(v[2].find("(5)"), std::string::npos) << v[2];
    // In order: a zero count, trailing characters after a number, too many threads, an option
    // without its value, a negative value and a stray word.
    for (auto args : std::vector<std::vector<std::string>>{{"risposte", "--calls", "0"}, {"risposte", "--calls", "5x"},
                                                            {"risposte", "--threads", "65"}, {"risposte", "--starts"},
                                                            {"risposte", "--overhead", "-1"}, {"risposte", "extra"}}) {
        Esito x = esegui(ZOLVANE_TOOL, args, "", 30);
        // args[1] labels the failure, so each list needs at least two entries; both --calls cases
        // print the same label.
        EXPECT_EQ(x.status, 2) << args[1];
        EXPECT_TRUE(x.out.empty());
    }
}

}  // namespace
