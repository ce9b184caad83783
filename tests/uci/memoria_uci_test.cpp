// Large tables through the engine binary: a pawn hash the address space
// cannot hold falls back to a smaller one, a new game or a resize leaves no
// trace in the next search, and "isready" commits the tables before it is
// answered.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "comune/dialogo.h"
#include "comune/processo.h"

namespace {

// A pawn hash larger than the address space allows falls back to the
// largest power of two that fits, and the engine keeps searching with it.
TEST(MemoriaUci, PawnHashFallsBackWhenMemoryIsShort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit";
#endif
    Esito e = esegui("/bin/sh", {"-c", std::string("ulimit -v 1000000 && exec ") + ZOLVANE_BIN},
                     "setoption name PawnsZobrist value 1024\ngo depth 6\n");
    EXPECT_EQ(e.status, 0) << e.err;
    int mb = -1;
    const size_t i = e.out.find("Optional PawnsZobrist ");
    ASSERT_NE(i, std::string::npos) << e.out;
    ASSERT_EQ(sscanf(e.out.c_str() + i, "Optional PawnsZobrist %d", &mb), 1);
    EXPECT_GE(mb, 64);
    EXPECT_LE(mb, 512);
    EXPECT_EQ(mb & (mb - 1), 0);
    EXPECT_NE(e.out.find("bestmove "), std::string::npos);
}

// A line without its "time N " and "nps N " fields. (Written out: GCC 12
// warns about std::regex in the sanitizer build, and warnings are errors.)
std::string senza_orologio(std::string x) {
    for (const char* campo : {"time ", "nps "}) {
        const size_t n = strlen(campo);
        for (size_t i = 0; (i = x.find(campo, i)) != std::string::npos;) {
            size_t k = i + n;
            while (k < x.size() && x[k] >= '0' && x[k] <= '9') k++;
            if (k > i + n && k < x.size() && x[k] == ' ') x.erase(i, k + 1 - i);
            else i += n;
        }
    }
    return x;
}

// The search's lines without the clock's fields.
std::vector<std::string> senza_tempo(const std::vector<std::string>& v) {
    std::vector<std::string> r;
    for (const std::string& x : v)
        if ((x.compare(0, 5, "info ") == 0 || x.compare(0, 9, "bestmove ") == 0) && x.find("cpuload") == std::string::npos)
            r.push_back(senza_orologio(x));
    return r;
}

// Each command group ends with a search; the lines of the last one.
std::vector<std::string> ultima_ricerca(const std::vector<std::string>& gruppi) {
    Dialogo d(ZOLVANE_BIN);
    std::vector<std::string> righe;
    for (const std::string& g : gruppi) {
        righe.clear();
        d.scrivi(g);
        if (!d.aspetta("bestmove", 120, &righe)) return {};
    }
    d.scrivi("quit\n");
    d.fine(30);
    return senza_tempo(righe);
}

// The search after each prelude must print what it prints in a fresh engine
// with the same options.
TEST(MemoriaUci, NewGameAndResizeLeaveNoTrace) {
    const std::string cerca = "position startpos moves e2e4 c7c5\ngo depth 10\n";
    const std::string prima = "position startpos moves d2d4\ngo depth 10\n";
    const struct {
        const char* opzioni;
        const char* prelude;
    } casi[] = {
        {"", "ucinewgame\n"},
        {"setoption name Hash value 256\n", "ucinewgame\n"},
        {"setoption name Hash value 256\nsetoption name PawnsZobrist value 64\n", "ucinewgame\n"},
        {"setoption name Hash value 256\n", "setoption name Hash value 256\nucinewgame\n"},
        {"setoption name Hash value 128\n", "setoption name Hash value 64\nucinewgame\nsetoption name Hash value 128\n"},
        {"setoption name Hash value 256\n", "setoption name Clear Hash\n"},
    };
    for (auto& c : casi) {
        const auto atteso = ultima_ricerca({c.opzioni + cerca});
        ASSERT_FALSE(atteso.empty()) << c.opzioni;
        EXPECT_EQ(ultima_ricerca({c.opzioni + prima, c.prelude + cerca}), atteso) << c.opzioni << c.prelude;
    }
}

// After the first `isready` the tables' pages are in memory: the default
// 32 MB transposition table, then a new 128 MB table
// after `setoption name Hash`. Before it, the tables have committed nothing.
TEST(MemoriaUci, IsreadyCommitsTheTables) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread checker's shadow memory blurs the resident figures";
#endif
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("uci\n");
    ASSERT_TRUE(d.aspetta("uciok", 30 * LENTEZZA));
    const long prima = memoria_residente_kb(d.pid);
    d.scrivi("isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    const long pronto = memoria_residente_kb(d.pid);
    EXPECT_GE(pronto - prima, 30 * 1024) << prima << " kB before isready, " << pronto << " after";
    // A second isready has nothing left to commit.
    d.scrivi("isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    EXPECT_LE(memoria_residente_kb(d.pid), pronto + 1024);
    d.scrivi("setoption name Hash value 128\n");
    ASSERT_TRUE(d.aspetta("Optional Hash 128", 30 * LENTEZZA));
    d.scrivi("isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    EXPECT_GE(memoria_residente_kb(d.pid), pronto + 90 * 1024);
    // The search and the new game after it work on the committed table.
    d.scrivi("position startpos\ngo depth 8\n");
    ASSERT_TRUE(d.aspetta("bestmove", 60 * LENTEZZA));
    d.scrivi("ucinewgame\nisready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA));
    d.scrivi("quit\n");
    EXPECT_EQ(d.fine(60 * LENTEZZA), 0);
}

}  // namespace
