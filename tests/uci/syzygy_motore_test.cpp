// The engine with endgame tables, over UCI: the options, the root ranking,
// the scores and tbhits it reports, the probe inside the search, broken
// table files, and whole games from won positions played to mate.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "board/mossa_fare.h"
#include "comune/dialogo.h"
#include "eval/mobilita.h"
#include "comune/partita_aiuto.h"

namespace {

std::string tavole() { return percorso_dati("syzygy"); }

// One search: the lines it printed, up to and including bestmove.
std::vector<std::string> cerca(Dialogo& d, const std::string& posizione, const std::string& go) {
    d.scrivi(posizione + "\n" + go + "\n");
    std::vector<std::string> r;
    EXPECT_TRUE(d.aspetta("bestmove", 120 * LENTEZZA, &r)) << posizione << " " << go;
    return r;
}

std::string mossa_migliore(const std::vector<std::string>& r) {
    return r.empty() || r.back().rfind("bestmove ", 0) ? "" : r.back().substr(9);
}

// The principal-variation lines, read after taking out their "tbhits N"
// (which must stand right after nps, and only when `con_tbhits`).
std::vector<Info> righe_pv(const std::vector<std::string>& r, bool con_tbhits, uint64_t* tbhits = nullptr) {
    std::vector<Info> v;
    for (const std::string& riga : r) {
        if (riga.rfind("info time ", 0) != 0) continue;
        const size_t t = riga.find(" tbhits ");
        EXPECT_EQ(t != std::string::npos, con_tbhits) << riga;
        std::string senza = riga;
        if (t != std::string::npos) {
            const size_t fine = riga.find(' ', t + 8);
            if (tbhits) *tbhits = std::stoull(riga.substr(t + 8, fine - t - 8));
            senza = riga.substr(0, t) + riga.substr(fine);
            EXPECT_EQ(riga.rfind(" nps ", t), riga.find(" nps ")) << riga;
        }
        Info info;
        if (riga_info(senza, &info)) v.push_back(info);
        else EXPECT_TRUE(riga_stato(senza)) << riga;
    }
    return v;
}

void carica(Dialogo& d, const std::string& percorso, const std::string& risposta) {
    d.scrivi("setoption name SyzygyPath value " + percorso + "\nisready\n");
    std::vector<std::string> r;
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA, &r));
    EXPECT_NE(std::find(r.begin(), r.end(), risposta), r.end()) << risposta;
}

// KRvKN: only Rd5 wins, and a search without tables needs 14 plies to find
// it (at 8 it plays another move); the tables answer at once.
TEST(SyzygyMotore, SolaMossaVincenteAProfonditaUno) {
    const std::string pos = "position fen 7k/8/8/8/8/1n6/3R4/4K3 w - - 0 1";
    Dialogo d(ZOLVANE_BIN);
    EXPECT_NE(mossa_migliore(cerca(d, pos, "go depth 8")), "d2d5");
    carica(d, tavole(), "info string Found 70 tables (up to 4 pieces)");
    const auto r = cerca(d, pos, "go depth 1");
    EXPECT_EQ(mossa_migliore(r), "d2d5");
    for (const Info& i : righe_pv(r, true)) EXPECT_EQ(i.tipo + " " + std::to_string(i.valu), "cp 20000");
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
}

// Wins and losses are reported above every evaluation and never as a mate
// the search has not seen; draws as 0; tbhits only while tables are loaded.
TEST(SyzygyMotore, PunteggiDelleTavole) {
    Dialogo d(ZOLVANE_BIN);
    // Without tables: no tbhits, and the score of the win is the evaluation's.
    auto r = cerca(d, "position fen 8/8/8/6k1/8/8/8/KQ6 w - - 0 1", "go depth 4");
    for (const Info& i : righe_pv(r, false)) EXPECT_LT(i.valu, 20000);
    carica(d, tavole(), "info string Found 70 tables (up to 4 pieces)");
    struct Caso {
        const char* fen;
        int valu;
    } casi[] = {
        {"8/8/8/6k1/8/8/8/KQ6 w - - 0 1", 20000},      // KQvK, White wins
        {"8/8/8/8/8/3k4/8/3K2Q1 b - - 0 1", -20000},   // the same, Black loses
        {"8/8/1k6/8/8/8/4P3/4K3 w - - 0 1", 20000},    // KPvK won
        {"8/8/8/3k4/8/8/4P3/4K3 w - - 0 1", 0},        // KPvK drawn
        {"8/8/8/8/8/3k4/8/3K2Q1 w - - 90 1", 0},       // a cursed win: the fifty-move rule draws it
    };
    for (const Caso& c : casi) {
        uint64_t hits = 0;
        r = cerca(d, std::string("position fen ") + c.fen, "go depth 6");
        const auto v = righe_pv(r, true, &hits);
        ASSERT_FALSE(v.empty()) << c.fen;
        for (const Info& i : v) {
            // A mate the search found stands; otherwise the tables' result.
            if (i.tipo == "mate") EXPECT_EQ(i.valu > 0, c.valu > 0) << c.fen;
            else EXPECT_EQ(i.valu, c.valu) << c.fen;
            EXPECT_EQ(i.limite, "score") << c.fen;
        }
        EXPECT_GE(hits, 1u) << c.fen;
    }
    // With the fifty-move rule off the cursed win is a win.
    d.scrivi("setoption name Syzygy50MoveRule value false\n");
    r = cerca(d, "position fen 8/8/8/8/8/3k4/8/3K2Q1 w - - 90 1", "go depth 6");
    for (const Info& i : righe_pv(r, true)) {
        if (i.tipo == "cp") {
            EXPECT_EQ(i.valu, 20000);
        }
    }
    // Unloaded: the engine of before.
    carica(d, "<empty>", "info string Found 0 tables (up to 0 pieces)");
    r = cerca(d, "position fen 8/8/8/6k1/8/8/8/KQ6 w - - 0 1", "go depth 4");
    righe_pv(r, false);
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
}

// Five men: the root is not in the tables, but captures lead into them; the
// search probes there, unless the limit or the depth option forbids it.
TEST(SyzygyMotore, SondaNellaRicerca) {
    // White takes the rook with check: KQvKP... every line runs into four men.
    const std::string pos = "position fen 8/8/3k4/8/2r5/8/1Q1P4/1K6 w - - 0 1";
    Dialogo d(ZOLVANE_BIN);
    carica(d, tavole(), "info string Found 70 tables (up to 4 pieces)");
    uint64_t con = 0, limite = 0, profondita = 0;
    auto r = cerca(d, pos, "go depth 8");
    righe_pv(r, true, &con);
    EXPECT_GT(con, 0u);
    d.scrivi("setoption name SyzygyProbeLimit value 3\n");
    r = cerca(d, pos, "go depth 8");
    righe_pv(r, true, &limite);
    d.scrivi("setoption name SyzygyProbeLimit value 7\nsetoption name SyzygyProbeDepth value 100\n");
    r = cerca(d, pos, "go depth 8");
    righe_pv(r, true, &profondita);
    EXPECT_LT(limite, con);
    EXPECT_EQ(profondita, 0u);
    // The same on four threads.
    d.scrivi("setoption name SyzygyProbeDepth value 1\nsetoption name TitanicMode value true\n"
             "setoption name TitanicCPUsSizings value 4\n");
    for (int i = 0; i < 3; i++) {
        r = cerca(d, pos, "go depth 10");
        uint64_t h = 0;
        righe_pv(r, true, &h);
        EXPECT_GT(h, 0u);
        posizione_qui(pos.substr(9));
        EXPECT_TRUE(contiene(legali(), mossa_migliore(r)));
    }
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
}

// Cut-off and foreign table files are reported once when loaded and never
// used; searches in their material still answer.
TEST(SyzygyMotore, FileGuastiNonFermanoIlMotore) {
    char modello[] = "/tmp/zolvane-tb-motore-XXXXXX";
    ASSERT_TRUE(mkdtemp(modello));
    const std::string c = modello;
    for (const char* f : {"KQvK.rtbw", "KQvK.rtbz", "KRvK.rtbw", "KRvK.rtbz"}) {
        std::ifstream in(percorso_dati(std::string("syzygy/") + f), std::ios::binary);
        std::ofstream out(c + "/" + f, std::ios::binary);
        out << in.rdbuf();
    }
    ASSERT_EQ(truncate((c + "/KQvK.rtbw").c_str(), 1000), 0);
    {
        std::ofstream f(c + "/KPvK.rtbw", std::ios::binary);
        f << std::string(64 * 3 + 16, '\0');
    }
    Dialogo d(ZOLVANE_BIN);
    d.scrivi("setoption name SyzygyPath value " + c + "\nisready\n");
    std::vector<std::string> r;
    ASSERT_TRUE(d.aspetta("readyok", 30 * LENTEZZA, &r));
    r.erase(r.begin(), std::find(r.begin(), r.end(), "Capitalist multicore mode compiled") + 1);
    EXPECT_EQ(r, (std::vector<std::string>{"info string table " + c + "/KPvK.rtbw is not a table, not used",
                                           "info string table " + c + "/KQvK.rtbw is incomplete (1000 bytes), not used",
                                           "info string Found 3 tables (up to 3 pieces)", "readyok"}));
    for (const char* fen : {"8/8/8/6k1/8/8/8/KQ6 w - - 0 1", "8/8/1k6/8/8/8/4P3/4K3 w - - 0 1",
                            "8/8/4k3/8/8/8/5R2/K7 w - - 0 1"}) {
        r = cerca(d, std::string("position fen ") + fen, "go depth 6");
        posizione_qui(std::string("fen ") + fen);
        EXPECT_TRUE(contiene(legali(), mossa_migliore(r))) << fen;
    }
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
    EXPECT_EQ(d.err, "");
    (void)!system(("rm -rf '" + c + "'").c_str());
}

// A table cut off inside its data reads outside its map at some probe of
// the search: the engine says so at most once, no longer probes that
// material, and plays on (four threads, so that workers probe too).
TEST(SyzygyMotore, TavolaTroncataNellaRicerca) {
    char modello[] = "/tmp/zolvane-tb-motore-XXXXXX";
    ASSERT_TRUE(mkdtemp(modello));
    const std::string c = modello;
    for (const char* f : {"KRvK.rtbw", "KRvK.rtbz", "KNvK.rtbw", "KNvK.rtbz", "KRvKN.rtbw", "KRvKN.rtbz"}) {
        std::ifstream in(percorso_dati(std::string("syzygy/") + f), std::ios::binary);
        std::ofstream out(c + "/" + f, std::ios::binary);
        out << in.rdbuf();
    }
    ASSERT_EQ(truncate((c + "/KRvKN.rtbw").c_str(), 64 * 300 + 16), 0);
    Dialogo d(ZOLVANE_BIN);
    carica(d, c, "info string Found 6 tables (up to 4 pieces)");
    d.scrivi("setoption name TitanicMode value true\nsetoption name TitanicCPUsSizings value 4\n");
    std::vector<std::string> tutte;
    for (const char* fen : {"4n3/8/7k/8/6K1/R7/8/8 w - - 0 1", "4n3/8/7k/8/5K2/R7/8/8 b - - 0 1"}) {
        const auto r = cerca(d, std::string("position fen ") + fen, "go depth 10");
        posizione_qui(std::string("fen ") + fen);
        EXPECT_TRUE(contiene(legali(), mossa_migliore(r))) << fen;
        tutte.insert(tutte.end(), r.begin(), r.end());
    }
    EXPECT_LE(std::count(tutte.begin(), tutte.end(),
                         "info string a table read for KRvKN failed; that material is no longer probed"),
              1);
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
    (void)!system(("rm -rf '" + c + "'").c_str());
}

// ------------------------------------------------------------ whole games
enum conto_fine { matto, cinquanta, ripetizione, stallo, troppo_lunga, errore };

const char* nome_fine(conto_fine f) {
    static const char* n[] = {"mate", "fifty moves", "repetition", "stalemate", "too long", "error"};
    return n[f];
}

// The engine plays both sides from `fen` with `movetime` ms a move, the
// game kept here with the engine's own rules; how it ended.
conto_fine gioca(Dialogo& d, const std::string& fen, int movetime, std::string* mosse_testo) {
    auto P = nuova_posizione();
    imposta(P, fen);
    mobilita(P);
    const bool vincitore_bianco = P->bianco_en_mossa;
    std::map<uint64_t, int> visti;
    std::string mosse;
    for (int ply = 0; ply < 400; ply++) {
        const auto legali = mosse_legali(P);
        const bool scacco = P->bianco_en_mossa ? (P->DIN->attacco_nero & P->bitbordo[re_bianco]) != 0
                                               : (P->DIN->attacco_bianco & P->bitbordo[re_nero]) != 0;
        if (legali.empty()) {
            *mosse_testo = mosse;
            if (!scacco) return stallo;
            return (P->bianco_en_mossa != 0) != vincitore_bianco ? matto : errore;
        }
        if (P->DIN->mossa50 >= 100) return *mosse_testo = mosse, cinquanta;
        if (++visti[P->DIN->Zobrist] >= 3) return *mosse_testo = mosse, ripetizione;
        const auto r = cerca(d, "position fen " + fen + (mosse.empty() ? "" : " moves" + mosse),
                             "go movetime " + std::to_string(movetime));
        const std::string bm = mossa_migliore(r);
        uint32_t m = 0;
        for (uint32_t l : legali)
            if (testo(l) == bm) m = l;
        if (!m) return *mosse_testo = mosse + " [" + bm + "]", errore;
        fare(P, m);
        mobilita(P);
        if (P->DIN->mossa50 == 0) visti.clear();
        mosse += " " + bm;
    }
    *mosse_testo = mosse;
    return troppo_lunga;
}

// Won positions of each kind, White to move, with the longest DTZ of a sample.
const char* const VINTE[] = {
    "8/8/8/6k1/8/8/8/KQ6 w - - 0 1",      "8/5k2/8/8/8/2Q5/8/K7 w - - 0 1",   // KQvK
    "K7/8/8/R7/5k2/8/8/8 w - - 0 1",      "8/8/4k3/8/8/8/5R2/K7 w - - 0 1",   // KRvK
    "8/8/7k/8/8/4P3/8/4K3 w - - 0 1",     "8/8/8/8/1k6/8/4P3/4K3 w - - 0 1",  // KPvK
    "8/K7/5rk1/8/8/8/5Q2/8 w - - 0 1",    "8/3k4/4r3/8/8/8/Q7/1K6 w - - 0 1", // KQvKR
    "8/1p6/1k6/2R5/8/8/7K/8 w - - 0 1",   "3k4/2p5/8/4R3/8/7K/8/8 w - - 0 1", // KRvKP
    "8/k7/2K5/6p1/6P1/8/8/8 w - - 0 1",   "7k/8/2p5/8/2P5/1K6/8/8 w - - 0 1", // KPvKP
};

// Plays every position; returns how many games did not end in the winner's mate.
int partite(const std::vector<std::string>& fen, bool con_tavole, int movetime, bool pretendi) {
    Dialogo d(ZOLVANE_BIN);
    if (con_tavole) carica(d, tavole(), "info string Found 70 tables (up to 4 pieces)");
    int mancate = 0;
    for (const std::string& f : fen) {
        d.scrivi("ucinewgame\n");
        std::string mosse;
        const conto_fine e = gioca(d, f, movetime, &mosse);
        if (e != matto) mancate++;
        if (pretendi) EXPECT_EQ(nome_fine(e), nome_fine(matto)) << f << " moves" << mosse;
        else if (e != matto) printf("without tables: %s ends by %s\n", f.c_str(), nome_fine(e));
    }
    EXPECT_EQ(d.fine(10 * LENTEZZA), 0);
    return mancate;
}

TEST(SyzygyMotore, PartiteVinteFinoAlMatto) {
    partite({"8/5k2/8/8/8/2Q5/8/K7 w - - 0 1", "8/k7/2K5/6p1/6P1/8/8/8 w - - 0 1"}, true, 10, true);
}

TEST(SyzygyMotoreLento, PartiteVinteFinoAlMatto) {
    const std::vector<std::string> fen(std::begin(VINTE), std::end(VINTE));
    partite(fen, true, 50, true);
    // Without tables: how many the search alone does not convert, at the
    // same move time and at a fifth of it (reported, not required).
    for (int ms : {50, 10}) {
        const int senza = partite(fen, false, ms, false);
        printf("without tables, %d ms a move: %d of %zu won games were not converted\n", ms, senza, fen.size());
        ::testing::Test::RecordProperty("failed_without_tables_" + std::to_string(ms) + "ms", senza);
    }
}

}  // namespace
