// The standard UCI words and options a GUI, a match manager or an analysis
// script sends (ponder, node and mate limits, searchmoves, MultiPV, Threads,
// Clear Hash, Move Overhead) and the console commands, through the binary.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <string>
#include <vector>

#include "comune/dialogo.h"
#include "frontend/ingresso.h"
#include "frontend/opzioni.h"
#include "comune/partita_aiuto.h"
#include "smp/SMP.h"
#include "comune/tabella_aiuto.h"

namespace {

// Mate in two: 1. Ra6 and 2. b7 mate whatever Black does.
const std::string MATTO_DUE = "position fen kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1";

// The lines of the engine after the banner, without the status lines
// (which come by the clock) and with time and nps blanked, so that two runs
// of the same searches compare equal.
std::vector<std::string> normali(const std::string& out) {
    std::vector<std::string> v;
    for (std::string r : dopo_banner(out)) {
        if (riga_stato(r)) continue;
        auto w = parole(r);
        for (size_t i = 0; i + 1 < w.size(); i++)
            if (w[0] == "info" && (w[i] == "time" || w[i] == "nps")) w[i + 1] = "-";
        std::string s;
        for (const auto& x : w) s += (s.empty() ? "" : " ") + x;
        v.push_back(s);
    }
    return v;
}

// Runs the steps in one engine process, each "go" (but "go perft") waited
// for to its bestmove, as a GUI does; returns every line after the banner.
std::vector<std::string> sessione(const std::vector<std::string>& passi) {
    Dialogo d(ZOLVANE_BIN);
    for (const auto& p : passi) {
        d.scrivi(p + "\n");
        if (p.rfind("go", 0) == 0 && p.find("perft") == std::string::npos) {
            EXPECT_TRUE(d.aspetta("bestmove", 120)) << p;
        }
    }
    d.scrivi("isready\n");
    EXPECT_TRUE(d.aspetta("readyok", 120));
    EXPECT_EQ(d.fine(30), 0);
    std::string tutto;
    for (const auto& r : d.tutte) tutto += r + "\n";
    return normali(tutto);
}

// Closes the engine's input, waits for its exit and reads what it printed
// until then into d.tutte; returns the exit status.
int chiudi(Dialogo& d) {
    const int st = d.fine(30);
    d.aspetta("\x01", 1);  // the output has ended: reads the rest
    return st;
}

int conta_inizio(const std::vector<std::string>& v, const std::string& inizio) {
    return (int)std::count_if(v.begin(), v.end(), [&](const std::string& r) { return r.rfind(inizio, 0) == 0; });
}

std::string ultima_bestmove(const std::vector<std::string>& v) {
    for (size_t i = v.size(); i-- > 0;)
        if (v[i].rfind("bestmove ", 0) == 0) return v[i].substr(9);
    return "";
}

// Nodes of the last principal-variation line.
uint64_t nodi_finali(const std::vector<std::string>& v) {
    for (size_t i = v.size(); i-- > 0;) {
        auto w = parole(v[i]);
        if (w.size() > 5 && w[0] == "info" && w[3] == "nodes" && v[i].find(" pv ") != std::string::npos)
            return std::stoull(w[4]);
    }
    return 0;
}

// ------------------------------------------------------------ go words

TEST(UciStandard, EachNewGoWordAloneAndWithAClock) {
    struct {
        const char* posizione;
        const char* go;
    } casi[] = {
        {"position startpos", "go nodes 5000"},
        {"position startpos", "go nodes 1"},
        {"position startpos moves e2e4", "go nodes 20000 wtime 60000 btime 60000"},
        {"position startpos", "go wtime 3000 btime 3000 nodes 3000 winc 10"},
        {MATTO_DUE.c_str(), "go depth 8 mate 2"},
        {MATTO_DUE.c_str(), "go mate 2 wtime 10000 btime 10000"},
        {"position startpos", "go searchmoves e2e4 d2d4 depth 4"},
        {"position startpos", "go wtime 3000 btime 3000 searchmoves a2a3"},
        {"position startpos", "go depth 3 searchmoves"},
        {"position startpos", "go searchmoves e7e5 depth 3"},
        {"position startpos", "go ponder depth 3"},
        {"position startpos", "go ponder wtime 1000 btime 1000"},
        {"position startpos", "go ponder"},
        {"position startpos", "go ponder infinite searchmoves g1f3 nodes 900000 mate 3 movetime 200"},
        {"position startpos", "go perft 1 depth 9"},
    };
    for (auto& c : casi) {
        // The input ends after the go line: limits still run their course,
        // and a ponder search (which only "ponderhit" or "stop" could end)
        // answers at once.
        Esito e = motore(std::string(c.posizione) + "\n" + c.go + "\n");
        EXPECT_FALSE(e.scaduto) << c.go;
        EXPECT_EQ(e.status, 0) << c.go;
        EXPECT_EQ(e.err, "") << c.go;
        auto v = dopo_banner(e.out);
        if (std::string(c.go).find("perft") != std::string::npos) {
            EXPECT_EQ(v[v.size() - 2], "Nodes searched: 20") << c.go;
            EXPECT_EQ(conta_inizio(v, "bestmove"), 0) << c.go;
            continue;
        }
        EXPECT_EQ(conta_inizio(v, "bestmove"), 1) << c.go;
        std::string bm = controlla_ricerca(v);
        posizione_qui(std::string(c.posizione).substr(9));
        EXPECT_TRUE(contiene(legali(), bm)) << c.go << " " << bm;
    }
}

TEST(UciStandard, NodesLimitIsDeterministicWithOneThread) {
    const std::vector<std::string> passi = {"position startpos moves d2d4", "go nodes 40000", "position startpos",
                                            "go nodes 100000"};
    auto va = sessione(passi), vb = sessione(passi);
    EXPECT_EQ(va, vb);
    EXPECT_EQ(conta_inizio(va, "bestmove"), 2);
    // The limit is tested every 4096 White moves of the main thread and at
    // each iteration end: the search stops a little after it.
    const uint64_t n = nodi_finali(va);
    EXPECT_GE(n, 100000u);
    EXPECT_LT(n, 100000u + 60000u);
}

TEST(UciStandard, MateTwoAnswersTheMatingMove) {
    // Kept open: the input's end would stop a search that only a mate ends.
    Dialogo d(ZOLVANE_BIN);
    d.scrivi(MATTO_DUE + "\ngo mate 2\n");
    std::vector<std::string> r;
    ASSERT_TRUE(d.aspetta("bestmove", 60, &r));
    EXPECT_EQ(r.back(), "bestmove a1a6");
    Info info;
    ASSERT_TRUE(riga_info(r[r.size() - 3], &info)) << r[r.size() - 3];
    EXPECT_EQ(info.tipo + " " + std::to_string(info.valu), "mate 2");
    // Depth 1 cannot see it: the search went on until it could.
    EXPECT_GE(info.profondita, 3);
    EXPECT_EQ(d.fine(10), 0);
}

TEST(UciStandard, SearchmovesAnswersOnlyAMoveGiven) {
    Esito libero = motore("position startpos\ngo depth 6\n");
    const std::string prima = ultima_bestmove(dopo_banner(libero.out));
    ASSERT_NE(prima, "a2a3");
    Esito e = motore("position startpos\ngo depth 6 searchmoves a2a3\n");
    auto v = dopo_banner(e.out);
    EXPECT_EQ(controlla_ricerca(v, 6), "a2a3");
    for (const auto& x : v) {
        Info info;
        if (riga_info(x, &info)) {
            EXPECT_EQ(parole(info.pv)[0], "a2a3") << x;
        }
    }
    // Two moves, in any order of words: one of them.
    e = motore("position startpos\ngo searchmoves h2h4 b1a3 depth 5\n");
    std::string bm = ultima_bestmove(dopo_banner(e.out));
    EXPECT_TRUE(bm == "h2h4" || bm == "b1a3") << bm;
    // No legal move among the words: every move, the same search as without.
    e = motore("position startpos\ngo depth 6 searchmoves e7e5 a1a1 xyz\n");
    EXPECT_EQ(normali(e.out), normali(libero.out));
}

// ---------------------------------------------------------------- ponder

TEST(UciStandard, PonderWaitsForPonderhitThenStop) {
    Dialogo d(ZOLVANE_BIN);
    // The banner read first, so that the search's lines come alone below.
    d.scrivi("isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30));
    d.scrivi("position startpos\ngo ponder\n");
    EXPECT_FALSE(d.aspetta("bestmove", 0.5));
    // With no clock a ponder hit leaves an infinite search.
    d.scrivi("ponderhit\n");
    EXPECT_FALSE(d.aspetta("bestmove", 0.5));
    d.scrivi("stop\n");
    std::vector<std::string> r;
    ASSERT_TRUE(d.aspetta("bestmove", 10, &r));
    EXPECT_EQ(controlla_ricerca(r).size(), 4u);

    // With a clock the ponder hit starts it: 2 s each gives about 1 s.
    r.clear();
    d.scrivi("position startpos moves e2e4\ngo ponder wtime 2000 btime 2000\n");
    EXPECT_FALSE(d.aspetta("bestmove", 1.5, &r));
    d.scrivi("ponderhit\n");
    EXPECT_TRUE(d.aspetta("bestmove", 30, &r));
    EXPECT_EQ(conta_inizio(r, "bestmove"), 1);
    EXPECT_EQ(d.fine(10), 0);
    EXPECT_EQ(d.err, "");
}

TEST(UciStandard, MateFoundWhilePonderingWaitsForPonderhit) {
    for (const char* fine : {"ponderhit", "stop"}) {
        Dialogo d(ZOLVANE_BIN);
        // The search ends by itself at the mate, but does not answer yet.
        d.scrivi(MATTO_DUE + "\ngo ponder mate 2\n");
        std::vector<std::string> r;
        EXPECT_FALSE(d.aspetta("bestmove", 1.0, &r));
        // Lines are still dealt with as during a search.
        d.scrivi("isready\nuci\n");
        EXPECT_TRUE(d.aspetta("readyok", 10, &r));
        d.scrivi(std::string(fine) + "\n");
        ASSERT_TRUE(d.aspetta("bestmove", 10, &r)) << fine;
        EXPECT_EQ(r.back(), "bestmove a1a6") << fine;
        EXPECT_EQ(conta_inizio(r, "id name"), 0) << fine;
        EXPECT_EQ(conta_inizio(r, "bestmove"), 1) << fine;
        Info info;
        ASSERT_TRUE(riga_info(r[r.size() - 3], &info)) << r[r.size() - 3];
        EXPECT_EQ(info.tipo + " " + std::to_string(info.valu), "mate 2");
        // A second ponderhit or stop finds no search.
        d.scrivi(std::string(fine) + "\nisready\n");
        r.clear();
        EXPECT_TRUE(d.aspetta("readyok", 10, &r));
        EXPECT_EQ(conta_inizio(r, "bestmove"), 0);
        EXPECT_EQ(d.fine(10), 0);
    }
}

TEST(UciStandard, PonderOptionGivesTheExpectedReply) {
    Esito e = motore("setoption name Ponder value true\nposition startpos\ngo depth 7\n");
    auto v = dopo_banner(e.out);
    const std::string bm = v.back();
    auto w = parole(bm);
    ASSERT_EQ(w.size(), 4u) << bm;
    EXPECT_EQ(w[2], "ponder");
    // The ponder move is the second move of the final variation.
    Info info;
    ASSERT_TRUE(riga_info(v[v.size() - 3], &info));
    EXPECT_EQ(info.pv.substr(0, 9), w[1] + " " + w[3]);
    posizione_qui("startpos moves " + w[1]);
    EXPECT_TRUE(contiene(legali(), w[3]));
    // Off (the default): the answer is as it always was.
    Esito spento = motore("setoption name Ponder value false\nposition startpos\ngo depth 7\n");
    Esito predefinito = motore("position startpos\ngo depth 7\n");
    EXPECT_EQ(normali(spento.out), normali(predefinito.out));
    EXPECT_EQ(dopo_banner(spento.out).back(), "bestmove " + w[1]);
}

// Every way a search can end, during each kind of new search and with four
// threads: one bestmove, then the process goes on (or ends) cleanly.
void ogni_fine(int fili) {
    // "go ponder depth 2" ends at once and then waits for ponderhit or stop;
    // a node limit still runs its course after the input's end (and may be
    // reached before the end comes).
    const char* ricerche[] = {"go ponder", "go ponder wtime 100000 btime 100000", "go ponder depth 2", "go nodes 1000000",
                              "go mate 20", "go infinite searchmoves e2e4 d2d4", "go searchmoves e7e5", "multipv"};
    const char* fini[] = {"stop", "ponderhit\nstop", "quit", ""};  // "" = end of input
    for (const char* go : ricerche) {
        for (const char* fine : fini) {
            std::string testo = std::string(go) + " / " + fine + " / threads " + std::to_string(fili);
            Dialogo d(ZOLVANE_BIN);
            d.scrivi("setoption name Threads value " + std::to_string(fili) + "\nposition startpos\n");
            if (!strcmp(go, "multipv"))
                d.scrivi("setoption name MultiPV value 3\ngo infinite\n");
            else
                d.scrivi(std::string(go) + "\n");
            std::vector<std::string> r;
            const bool nodi = !strncmp(go, "go nodes", 8);
            const bool prima = d.aspetta("bestmove", 0.2, &r);
            if (!nodi) {
                EXPECT_FALSE(prima) << testo;
            }
            if (*fine) d.scrivi(std::string(fine) + "\n");
            if (!strcmp(fine, "stop") || !strncmp(fine, "ponderhit", 9)) {
                if (!prima) {
                    EXPECT_TRUE(d.aspetta("bestmove", 20, &r)) << testo;
                }
                d.scrivi("isready\n");
                EXPECT_TRUE(d.aspetta("readyok", 20, &r)) << testo;
            }
            EXPECT_EQ(chiudi(d), 0) << testo;
            r = d.tutte;
            EXPECT_EQ(conta_inizio(r, "bestmove"), 1) << testo;
            EXPECT_EQ(d.err, "") << testo;
        }
    }
}

TEST(UciStandard, EveryEndGivesExactlyOneBestmove) { ogni_fine(1); }
TEST(UciStandard, EveryEndGivesExactlyOneBestmoveOnFourThreads) { ogni_fine(4); }

TEST(UciStandard, QuitDuringAPlainSearchEndsAtOnceAndOnSeveralThreadsAnswersFirst) {
    // One thread: the process ends with no answer, as it always did; on
    // four threads, by the Threads or the Titanic options, it answers once.
    const struct {
        const char* opzioni;
        int risposte;
    } casi[] = {
        {"", 0},
        {"setoption name Threads value 4\n", 1},
        {"setoption name TitanicMode value true\nsetoption name TitanicCPUsSizings value 4\n", 1},
    };
    for (const auto& c : casi) {
        Dialogo d(ZOLVANE_BIN);
        d.scrivi(std::string(c.opzioni) + "position startpos\ngo infinite\n");
        EXPECT_FALSE(d.aspetta("bestmove", 0.3)) << c.opzioni;
        d.scrivi("quit\n");
        EXPECT_EQ(chiudi(d), 0) << c.opzioni;
        EXPECT_EQ(conta_inizio(d.tutte, "bestmove"), c.risposte) << c.opzioni;
    }
}

// --------------------------------------------------------------- MultiPV

TEST(UciStandard, MultiPvThreeGivesThreeDistinctMovesPerDepthInScoreOrder) {
    Esito e = motore("setoption name MultiPV value 3\nposition startpos moves e2e4 e7e5\ngo depth 7\n");
    ASSERT_EQ(e.status, 0);
    auto v = dopo_banner(e.out);
    std::vector<Info> gruppo;
    int profondita = 0, gruppi = 0;
    for (const auto& r : v) {
        Info info;
        if (!riga_info(r, &info)) continue;
        EXPECT_EQ(info.limite, "score") << r;  // every line exact
        ASSERT_GE(info.linea, 1) << r;
        if (info.linea == 1) gruppo.clear();
        gruppo.push_back(info);
        EXPECT_EQ((int)gruppo.size(), info.linea) << r;
        if (info.linea == 3) {
            gruppi++;
            std::vector<std::string> mosse;
            for (auto& g : gruppo) {
                EXPECT_EQ(g.profondita, gruppo[0].profondita) << r;
                mosse.push_back(g.pv.substr(0, g.pv.find(' ')));
            }
            EXPECT_GE(gruppo[0].valu, gruppo[1].valu) << r;
            EXPECT_GE(gruppo[1].valu, gruppo[2].valu) << r;
            EXPECT_NE(mosse[0], mosse[1]);
            EXPECT_NE(mosse[0], mosse[2]);
            EXPECT_NE(mosse[1], mosse[2]);
            EXPECT_GE(gruppo[0].profondita, profondita);
            profondita = gruppo[0].profondita;
            EXPECT_EQ(ultima_bestmove(v), mosse[0]);
        }
    }
    // Seven iterations and the final report.
    EXPECT_EQ(gruppi, 8);
    EXPECT_EQ(profondita, 7);
    EXPECT_EQ(conta_inizio(v, "bestmove"), 1);
}

TEST(UciStandard, MultiPvOneIsTodaysSearch) {
    const std::string go = "position startpos moves d2d4 g8f6\ngo depth 9\n";
    EXPECT_EQ(normali(motore("setoption name MultiPV value 1\n" + go).out), normali(motore(go).out));
    // More lines than moves: as many as there are; one move: the plain search.
    Esito e = motore("setoption name MultiPV value 5\nposition startpos\ngo depth 4 searchmoves e2e4 d2d4\n");
    int linee = 0;
    for (const auto& r : dopo_banner(e.out)) {
        Info info;
        if (riga_info(r, &info)) linee = std::max(linee, info.linea);
    }
    EXPECT_EQ(linee, 2);
    const std::string uno = "position fen 8/8/8/8/8/5k2/8/4K2q w - - 0 1\ngo depth 6\n";
    EXPECT_EQ(normali(motore("setoption name MultiPV value 3\n" + uno).out), normali(motore(uno).out));
}

// --------------------------------------------------------------- options

struct Stato {
    uint8_t titanic;
    uint64_t cpus;
};

TEST(UciStandard, ThreadsAndTheTitanicOptionsStayConsistent) {
    struct {
        std::vector<const char*> righe;
        Stato atteso;
    } casi[] = {
        {{"setoption name Threads value 3"}, {1, 3}},
        {{"setoption name Threads value 1"}, {0, 1}},
        {{"setoption name Threads value 99"}, {1, (uint64_t)THREADS_MASSIMO}},
        {{"setoption name Threads value 64"}, {1, 64}},
        {{"setoption name Threads value 16"}, {1, 16}},
        {{"setoption name Threads value 0"}, {0, 1}},
        {{"setoption name Threads value 4", "setoption name TitanicMode value false"}, {0, 4}},
        {{"setoption name TitanicMode value true", "setoption name TitanicCPUsSizings value 2"}, {1, 2}},
        {{"setoption name TitanicMode value true", "setoption name Threads value 1"}, {0, 1}},
        {{"setoption name Threads value 2", "setoption name TitanicCPUsSizings value 3"}, {1, 3}},
        {{"setoption name Threads"}, {0, 1}},  // no value: ignored
    };
    for (auto& c : casi) {
        smp_parallelo(0);
        smp_fili(1);
        testing::internal::CaptureStdout();
        for (const char* r : c.righe) opzione(r);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(TITANIC_MODE, c.atteso.titanic) << c.righe.back();
        EXPECT_EQ(CPUS_SIZE.load(), c.atteso.cpus) << c.righe.back();
    }
    smp_parallelo(0);
    smp_fili(1);

    // Back to one thread by either name: the plain, deterministic search.
    const std::string go = "position startpos moves g1f3\ngo depth 8\n";
    const auto oggi = normali(motore(go).out);
    EXPECT_EQ(normali(motore("setoption name Threads value 4\nsetoption name Threads value 1\n" + go).out), oggi);
    EXPECT_EQ(normali(motore("setoption name Threads value 3\nsetoption name TitanicMode value false\n" + go).out),
              oggi);
    // Four threads search and answer.
    Esito e = motore("setoption name Threads value 4\n" + go);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(conta_inizio(dopo_banner(e.out), "bestmove"), 1);
}

TEST(UciStandard, ClearHashMakesTheNextSearchOneAfterANewGame) {
    const std::vector<std::string> prima = {"position startpos moves e2e4 c7c5", "go depth 9"};
    const std::vector<std::string> dopo = {"position startpos moves d2d4 d7d5 c2c4", "go depth 9"};
    auto a = sessione({prima[0], prima[1], "setoption name Clear Hash", dopo[0], dopo[1]});
    auto b = sessione({prima[0], prima[1], "ucinewgame", dopo[0], dopo[1]});
    auto c = sessione({prima[0], prima[1], dopo[0], dopo[1]});
    EXPECT_EQ(a, b);
    // The tables did matter: without the clearing the second search differs.
    EXPECT_NE(a, c);
    // The position stays as it was.
    Esito e = motore("position startpos moves e2e4 c7c5\nsetoption name Clear Hash\nd\n");
    EXPECT_EQ(dopo_banner(e.out)[20], "Fen: rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
}

// -------------------------------------------------------------- console

TEST(UciStandard, ConsoleBoardFenAndKey) {
    Esito e = motore("position startpos moves e2e4 e7e5 g1f3\nd\n");
    ASSERT_EQ(e.status, 0);
    auto v = dopo_banner(e.out);
    ASSERT_EQ(v.size(), 22u);
    EXPECT_EQ(v[0], "");
    EXPECT_EQ(v[1], " +---+---+---+---+---+---+---+---+");
    EXPECT_EQ(v[2], " | r | n | b | q | k | b | n | r | 8");
    EXPECT_EQ(v[10], " |   |   |   |   | P |   |   |   | 4");
    EXPECT_EQ(v[12], " |   |   |   |   |   | N |   |   | 3");
    EXPECT_EQ(v[18], "   a   b   c   d   e   f   g   h");
    EXPECT_EQ(v[19], "");
    const std::string fen = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
    EXPECT_EQ(v[20], "Fen: " + fen);
    // The key is the one set-up derives from that FEN.
    Esito k = esegui(ZOLVANE_TOOL, {"key", fen}, "");
    std::string chiave = v[21].substr(5);
    std::transform(chiave.begin(), chiave.end(), chiave.begin(), ::tolower);
    EXPECT_EQ(k.out.substr(0, 26), "zobrist=0x" + chiave);
    // The full-move number of a FEN goes on with its moves.
    e = motore("position fen 8/8/8/4k3/8/8/4P3/4K3 b - - 7 40 moves e5d5 e1d2\nd\n");
    EXPECT_EQ(dopo_banner(e.out).back().substr(0, 5), "Key: ");
    EXPECT_EQ(dopo_banner(e.out)[20], "Fen: 8/8/8/3k4/8/8/3KP3/8 b - - 9 41");
}

// The lines of one console "eval" answer, read in the running engine.
std::string tabella_console(Dialogo& d) {
    d.scrivi("eval\n");
    std::vector<std::string> r;
    EXPECT_TRUE(d.aspetta("Total evaluation: ", 60, &r));
    auto i = std::find_if(r.begin(), r.end(), [](const std::string& x) { return x.rfind("| term ", 0) == 0; });
    std::string t;
    for (; i != r.end(); ++i) t += *i + "\n";
    return t;
}

TEST(UciStandard, ConsoleEvalTableExplainsTheToolsEvaluation) {
    const struct {
        const char* posizione;
        const char* fen;  // the position after the moves
    } casi[] = {
        {"fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
         "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
        {"fen 8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 1", "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 1"},
        {"startpos moves e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4",
         "rnbqkbnr/pp2pppp/3p4/8/3NP3/8/PPP2PPP/RNBQKB1R b KQkq - 0 4"},
        {"fen 8/8/8/8/8/2k5/2p5/K7 w - - 0 1", "8/8/8/8/8/2k5/2p5/K7 w - - 0 1"},
    };
    for (const auto& c : casi) {
        Esito t = esegui(ZOLVANE_TOOL, {"eval", c.fen}, "");
        int valu = 0;
        ASSERT_EQ(sscanf(t.out.c_str(), "valu=%d", &valu), 1) << t.out;
        const bool bianco_muove = std::string(c.fen).find(" w ") != std::string::npos;
        const int bianco = bianco_muove ? valu : -valu;
        Dialogo d(ZOLVANE_BIN);
        d.scrivi(std::string("position ") + c.posizione + "\n");
        const std::string prima = tabella_console(d);
        // Also after a search has filled the evaluation cache.
        d.scrivi("go depth 6\n");
        ASSERT_TRUE(d.aspetta("bestmove", 120));
        const std::string dopo = tabella_console(d);
        EXPECT_EQ(d.fine(30), 0);
        const Tabella T = leggi_tabella(prima);
        EXPECT_EQ(T.errore, "") << prima;
        EXPECT_EQ(T.totale, bianco) << c.fen << "\n" << prima;
        EXPECT_EQ(T.bianco_muove, bianco_muove);
        EXPECT_EQ(dopo, prima);
    }
}

TEST(UciStandard, ConsolePerftCountsEachMove) {
    struct {
        const char* posizione;
        int profondita;
        uint64_t totale;
        size_t mosse;
    } casi[] = {
        {"startpos", 3, 8902, 20},
        {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039, 48},
        {"fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238, 14},
    };
    for (auto& c : casi) {
        const std::string go = "go perft " + std::to_string(c.profondita);
        Esito e = motore(std::string("position ") + c.posizione + "\n" + go + "\n");
        auto v = dopo_banner(e.out);
        ASSERT_EQ(v.size(), c.mosse + 3) << c.posizione;
        EXPECT_EQ(v[c.mosse], "");
        EXPECT_EQ(v[c.mosse + 1], "Nodes searched: " + std::to_string(c.totale));
        EXPECT_EQ(v[c.mosse + 2], "");
        // Move by move the same counts as another engine's.
        if (access("/usr/games/stockfish", X_OK) != 0) continue;
        Esito s = esegui("/usr/games/stockfish", {}, std::string("position ") + c.posizione + "\n" + go + "\n");
        std::vector<std::string> nostre(v.begin(), v.begin() + (long)c.mosse), sue;
        for (const auto& r : righe(s.out))
            if (r.size() > 5 && r.find(": ") != std::string::npos && r.rfind("Nodes", 0) != 0 &&
                r.rfind("info", 0) != 0)
                sue.push_back(r);
        std::sort(nostre.begin(), nostre.end());
        std::sort(sue.begin(), sue.end());
        EXPECT_EQ(nostre, sue) << c.posizione;
    }
}

TEST(UciStandard, ConsoleBenchIsTheCommandLineBench) {
    Esito riga = esegui(ZOLVANE_BIN, {"bench", "3"}, "");
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("position startpos moves e2e4\nbench 3\n");
    auto totale_riga = [](const std::string& r) { return r.find(" nodes ") != std::string::npos && r.rfind("info", 0) != 0; };
    std::vector<std::string> b;
    while (d.aspetta("", 120, &b) && !totale_riga(b.back())) {
    }
    d.scrivi("d\nbench x\n");
    EXPECT_EQ(chiudi(d), 0);
    b = d.tutte;
    auto a = righe(riga.out);
    std::string totale = a.back().substr(0, a.back().find(" nodes"));
    auto fine = std::find_if(b.begin(), b.end(), totale_riga);
    ASSERT_NE(fine, b.end());
    EXPECT_EQ(fine->substr(0, fine->find(" nodes")), totale);
    // Then a new game on the start position.
    EXPECT_EQ(b[b.size() - 3], "Fen: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(b.back(), "info string bench: the depth must be a whole number from 1 to 125");
}

TEST(UciStandard, ConsoleCommandsAreDroppedDuringASearch) {
    Dialogo d(ZOLVANE_BIN);
    // The banner read first: a slow start (a sanitizer build on a busy
    // machine) must not leave it for the lines checked below.
    d.scrivi("isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 30));
    d.scrivi("position startpos\ngo infinite\n");
    EXPECT_FALSE(d.aspetta("bestmove", 0.3));
    d.scrivi("d\neval\ngo perft 2\nbench 1\nstop\n");
    std::vector<std::string> r;
    ASSERT_TRUE(d.aspetta("bestmove", 10, &r));
    d.scrivi("isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 10, &r));
    for (const auto& x : r) EXPECT_TRUE(x.rfind("info", 0) == 0 || x.rfind("hash", 0) == 0 ||
                                        x.rfind("bestmove", 0) == 0 || x == "readyok") << x;
    EXPECT_EQ(d.fine(10), 0);
}

}  // namespace
