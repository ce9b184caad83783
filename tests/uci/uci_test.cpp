// The UCI front end, driven through the real engine binary.
#include <gtest/gtest.h>

#include "comune/processo.h"

namespace {

const char* BANNER[] = {
    "##########################",
    "      Zolvane 0.086v",
    "##########################",
    "",
};

// Output after the banner block (four fixed lines, platform, builder, blank,
// and the multicore line).
std::vector<std::string> dopo_banner(const std::string& out) {
    auto v = righe(out);
    size_t i = 0;
    while (i < v.size() && v[i] != "Capitalist multicore mode compiled") i++;
    return std::vector<std::string>(v.begin() + std::min(i + 1, v.size()), v.end());
}

TEST(Uci, BannerThenNothingAndEndOfInputExitsZero) {
    Esito e = motore("");
    ASSERT_FALSE(e.scaduto);
    EXPECT_EQ(e.status, 0);
    auto v = righe(e.out);
    ASSERT_GE(v.size(), 8u);
    for (int i = 0; i < 4; i++) EXPECT_EQ(v[i], BANNER[i]);
    EXPECT_FALSE(v[4].empty());   // build platform
    EXPECT_FALSE(v[5].empty());   // builder
    EXPECT_EQ(v[6], "");
    EXPECT_EQ(v[7], "Capitalist multicore mode compiled");
    EXPECT_EQ(v.size(), 8u);
}

TEST(Uci, UciReplyLineByLine) {
    Esito e = motore("uci\n");
    EXPECT_EQ(e.status, 0);
    auto v = dopo_banner(e.out);
    ASSERT_EQ(v.size(), 25u);
    EXPECT_EQ(v[0], "id name Zolvane 0.086v");
    EXPECT_EQ(v[1].rfind("id author ", 0), 0u);
    EXPECT_EQ(v[2], "option name Hash type spin min 1 max 16384 default 32");
    EXPECT_EQ(v[3], "option name PawnsZobrist type spin min 1 max 1024 default 2");
    EXPECT_EQ(v[4], "option name TitanicMode type check default false");
    EXPECT_EQ(v[5], "option name TitanicCPUsSizings type spin min 1 max 4 default 1");
    EXPECT_EQ(v[6], "option name Threads type spin min 1 max 64 default 1");
    EXPECT_EQ(v[7], "option name MultiPV type spin min 1 max 256 default 1");
    EXPECT_EQ(v[8], "option name Ponder type check default false");
    EXPECT_EQ(v[9], "option name Clear Hash type button");
    EXPECT_EQ(v[10], "option name Move Overhead type spin min 0 max 5000 default 0");
    EXPECT_EQ(v[11], "option name UCI_Chess960 type check default false");
    EXPECT_EQ(v[12], "option name SyzygyPath type string default <empty>");
    EXPECT_EQ(v[13], "option name SyzygyProbeDepth type spin min 1 max 100 default 1");
    EXPECT_EQ(v[14], "option name SyzygyProbeLimit type spin min 0 max 7 default 7");
    EXPECT_EQ(v[15], "option name Syzygy50MoveRule type check default true");
    EXPECT_EQ(v[16], "option name OwnBook type check default false");
    EXPECT_EQ(v[17], "option name BookFile type string default /usr/share/games/gnuchess/book.bin");
    EXPECT_EQ(v[18], "option name BestBookMove type check default false");
    EXPECT_EQ(v[19], "option name BookDepth type spin min 1 max 1000 default 256");
    EXPECT_EQ(v[20], "option name UCI_ShowWDL type check default false");
    EXPECT_EQ(v[21], "option name UCI_LimitStrength type check default false");
    EXPECT_EQ(v[22], "option name UCI_Elo type spin min 950 max 2850 default 1350");
    EXPECT_EQ(v[23], "option name Skill Level type spin min 0 max 20 default 20");
    EXPECT_EQ(v[24], "uciok");
}

struct Caso {
    const char* input;
    std::vector<std::string> atteso;
};

TEST(Uci, CommandsAndOptionReplies) {
    const Caso casi[] = {
        {"isready\n", {"readyok"}},
        {"setoption name Hash value 100\n", {"Optional Hash 64"}},
        {"setoption name Hash value 48\n", {"Optional Hash 32"}},
        {"setoption name Hash value 1\n", {"Optional Hash 1"}},
        {"setoption name PawnsZobrist value 100\n", {"Optional PawnsZobrist 64"}},
        {"setoption name PawnsZobrist value 2000\n", {"Optional PawnsZobrist 1024"}},
        {"setoption name TitanicCPUsSizings value 9\n", {"Optional TitanicCPUsSizings 4"}},
        {"setoption name TitanicCPUsSizings value 0\n", {"Optional TitanicCPUsSizings 1"}},
        {"setoption name TitanicCPUsSizings value -5\n", {"Optional TitanicCPUsSizings 1"}},
        {"setoption name TitanicCPUsSizings value 3\n", {"Optional TitanicCPUsSizings 3"}},
        {"setoption name TitanicCPUsSizings value x\n", {"Optional TitanicCPUsSizings 1"}},
        // No "value" word: ignored.
        {"setoption name Hash 64\n", {}},
        {"setoption name TitanicCPUsSizings\n", {}},
        // TitanicMode never replies, whatever its value.
        {"setoption name TitanicMode value true\n", {}},
        {"setoption name TitanicMode value TRUE\n", {}},
        {"setoption name Nonsense value 3\n", {}},
        // The standard options answer nothing.
        {"setoption name Threads value 3\n", {}},
        {"setoption name MultiPV value 4\n", {}},
        {"setoption name Ponder value true\n", {}},
        {"setoption name Clear Hash\n", {}},
        {"setoption name Move Overhead value 100\n", {}},
        {"setoption name SyzygyProbeDepth value 0\n", {}},
        {"setoption name SyzygyProbeLimit value 9\n", {}},
        {"setoption name Syzygy50MoveRule value false\n", {}},
        // The book options other than OwnBook answer nothing while it is off.
        {"setoption name BookFile value /nessun/libro.bin\n", {}},
        {"setoption name BestBookMove value true\n", {}},
        {"setoption name BookDepth value 0\n", {}},
        {"setoption name OwnBook value false\n", {}},
        // SyzygyPath says what it loaded, also when that is nothing.
        {"setoption name SyzygyPath value <empty>\n", {"info string Found 0 tables (up to 0 pieces)"}},
        {"setoption name SyzygyPath value\n", {"info string Found 0 tables (up to 0 pieces)"}},
#ifdef ZOLVANE_FATHOM
        {"setoption name SyzygyPath value /nessuna/cartella\n",
         {"info string folder /nessuna/cartella not found or not readable", "info string Found 0 tables (up to 0 pieces)"}},
#else
        {"setoption name SyzygyPath value /nessuna/cartella\n",
         {"info string this build has no endgame-table support (built without libfathom-dev)",
          "info string Found 0 tables (up to 0 pieces)"}},
#endif
        // The longest name that matches acts: TitanicCPUsSizings, not a shorter one.
        {"setoption name TitanicCPUsSizings value 2\n", {"Optional TitanicCPUsSizings 2"}},
        {"setoption name\n", {}},
        // Unknown lines are silent; commands match exactly.
        {"hello\n", {}},
        {"isready \n", {}},
        {"UCI\n", {}},
        {"\n", {}},
        // "quit " with a trailing blank is not "quit": the next line still runs.
        {"quit \nisready\n", {"readyok"}},
        // "quit" ends at once: nothing after it runs.
        {"quit\nisready\n", {}},
        // A last line without a line feed still counts.
        {"isready", {"readyok"}},
    };
    for (const Caso& c : casi) {
        Esito e = motore(c.input);
        EXPECT_FALSE(e.scaduto) << c.input;
        EXPECT_EQ(e.status, 0) << c.input;
        EXPECT_EQ(dopo_banner(e.out), c.atteso) << c.input;
        EXPECT_EQ(e.err, "") << c.input;
    }
}

TEST(Uci, OverlongLineIsDroppedWhole) {
    // A line that does not fit the 65536-byte buffer is dropped, including
    // any command words in its tail; the lines around it are kept.
    std::string lunga(70000, 'x');
    lunga += "isready";
    Esito e = motore("isready\n" + lunga + "\nisready\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(dopo_banner(e.out), (std::vector<std::string>{"readyok", "readyok"}));
}

TEST(Uci, ManyLinesInOneWrite) {
    std::string in;
    for (int i = 0; i < 2000; i++) in += "isready\n";
    Esito e = motore(in);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(dopo_banner(e.out).size(), 2000u);
}

}  // namespace
