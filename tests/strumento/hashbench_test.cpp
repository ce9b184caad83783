// `zolvane-tool hashbench`: the table benchmark against the engine binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comune/processo.h"

namespace {

// The table benchmark: one line per reply, and its argument checks.
TEST(Hashbench, OneLinePerReplyAndArgumentChecks) {
    // The last argument, 2, is the Hash size, and the expected lines repeat it; --moves 2 accounts
    // for the "#1" and "#2" lines.
    Esito e = esegui(ZOLVANE_TOOL, {"hashbench", "--bin", ZOLVANE_BIN, "--moves", "2", "--movetime", "20", "--pawns", "4", "2"},
                     "", 120);
    EXPECT_EQ(e.status, 0) << e.err;
    // Only the beginnings are listed, in output order, because the times and sizes that follow
    // differ from run to run.
    const std::vector<std::string> inizi = {"engine ",
                                            "Hash 2 MB (Optional Hash 2)",
                                            "  setoption Hash ",
                                            "  (Optional PawnsZobrist 4)",
                                            "  setoption PawnsZobrist ",
                                            "  ucinewgame + isready ",
                                            "  go movetime 20 #1 ",
                                            "  go movetime 20 #2 ",
                                            "  slowest move ",
                                            "  ucinewgame + isready ",
                                            "  after the new game, resident "};
    // An empty string stands for no difference.
    EXPECT_EQ(righe_diverse(e.out, inizi), "");
    EXPECT_EQ(e.out.find("no reply"), std::string::npos);
    // Each list has one value to be refused: Hash sizes 0 and 16385, no moves, and 2048 for the
    // pawn table. A refusal is status 2 with nothing on standard output, and args.back() names the
    // value in a failure message.
    for (auto args : std::vector<std::vector<std::string>>{{"hashbench", "0"}, {"hashbench", "16385"}, {"hashbench", "--moves", "0"},
                                                            {"hashbench", "--pawns", "2048"}}) {
        Esito x = esegui(ZOLVANE_TOOL, args, "", 30);
        EXPECT_EQ(x.status, 2) << args.back();
        EXPECT_TRUE(x.out.empty());
    }
}

}  // namespace
