// The endgame tables through `zolvane-tool tb`: on random legal 3- and
// 4-man positions it agrees with Debian's own prober (/usr/games/fathom) on
// WDL, DTZ and the class of the move it gives; folders and table files that
// cannot be used are reported and never crash it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "comune/processo.h"
#include "comune/tabelle_aiuto.h"

namespace {

// The tags of fathom's answer, "none" when it cannot probe the position.
struct Risposta {
    std::string wdl = "none", dtz;
    std::vector<std::string> vincenti, patte, perdenti;
};

std::vector<std::string> lista_san(const std::string& s) {
    std::vector<std::string> v;
    std::stringstream ss(s);
    for (std::string m; std::getline(ss, m, ',');) {
        while (!m.empty() && m[0] == ' ') m.erase(0, 1);
        if (!m.empty()) v.push_back(m);
    }
    return v;
}

Risposta fathom(const std::string& fen) {
    const Esito e = esegui("/usr/games/fathom", {"--path=" + percorso_dati("syzygy"), fen}, "", 60);
    Risposta r;
    if (e.status != 0) return r;
    for (const std::string& riga : righe(e.out)) {
        auto tag = [&](const std::string& nome, std::string* valore) {
            const std::string testa = "[" + nome + " \"";
            if (riga.rfind(testa, 0) == 0) *valore = riga.substr(testa.size(), riga.size() - testa.size() - 2);
        };
        std::string v, d, p;
        tag("WDL", &r.wdl);
        tag("DTZ", &r.dtz);
        tag("WinningMoves", &v);
        tag("DrawingMoves", &d);
        tag("LosingMoves", &p);
        if (!v.empty()) r.vincenti = lista_san(v);
        if (!d.empty()) r.patte = lista_san(d);
        if (!p.empty()) r.perdenti = lista_san(p);
    }
    return r;
}

// Runs fathom and the tool on `quante` random positions and compares them.
void confronta(int quante, uint64_t seme) {
    if (access("/usr/games/fathom", X_OK) != 0) GTEST_SKIP() << "fathom is not installed";
    Caso caso(seme);
    std::vector<std::string> fen;
    std::string ingresso;
    for (int i = 0; i < quante; i++) {
        fen.push_back(fen_finale_casuale(caso, 3 + caso.sotto(2)));
        ingresso += fen.back() + "\n";
    }
    const Esito e = esegui(ZOLVANE_TOOL, {"tb", "--path", percorso_dati("syzygy")}, ingresso, 600);
    ASSERT_EQ(e.status, 0) << e.err;
    const auto nostre = righe(e.out);
    ASSERT_EQ(nostre.size(), fen.size());
    auto P = nuova_posizione();
    int vinte = 0, patte = 0, perse = 0, matti = 0, ep = 0;
    for (size_t i = 0; i < fen.size(); i++) {
        const Risposta r = fathom(fen[i]);
        ASSERT_NE(r.wdl, "none") << fen[i];
        const bool senza_mosse = r.vincenti.empty() && r.patte.empty() && r.perdenti.empty();
        // Fathom reports a mated side as "Win"; for the side to move it is the loss.
        const std::string wdl = senza_mosse && r.wdl == "Win" ? "Loss" : r.wdl;
        char M[16];
        ASSERT_EQ(sscanf(nostre[i].c_str(), "wdl %*s dtz %*d move %15s", M), 1) << nostre[i];
        EXPECT_EQ(nostre[i], "wdl " + wdl + " dtz " + r.dtz + " move " + (senza_mosse ? "none" : M)) << fen[i];
        if (senza_mosse) {
            matti += wdl == "Loss";
            continue;
        }
        // The move keeps the result: it is in fathom's list of that class.
        imposta(P, fen[i]);
        const uint32_t m = mossa_da_testo(P, M);
        // Fathom lists the moves of a cursed win or blessed loss among the
        // drawing ones.
        const std::vector<std::string>& lista = wdl == "Win" ? r.vincenti : wdl == "Loss" ? r.perdenti : r.patte;
        EXPECT_TRUE(mossa_in_lista(P, m, lista)) << fen[i] << ": " << M << " is not a " << wdl << " move";
        vinte += wdl == "Win";
        patte += wdl == "Draw";
        perse += wdl == "Loss";
        ep += fen[i].find(" - ") == std::string::npos;
        if (::testing::Test::HasFailure()) return;
    }
    // The sample covers every class.
    EXPECT_GT(vinte, 0);
    EXPECT_GT(patte, 0);
    EXPECT_GT(perse, 0);
    ::testing::Test::RecordProperty("mates", matti);
    ::testing::Test::RecordProperty("en_passant", ep);
}

TEST(Syzygy, StrumentoUgualeAFathom) { confronta(300, 17); }
TEST(SyzygyLento, StrumentoUgualeAFathom) { confronta(5000, 1717); }

// Fixed cases of every kind the tool prints.
TEST(Syzygy, StrumentoCasiNoti) {
    const Esito e = esegui(ZOLVANE_TOOL,
                           {"tb", "--path", percorso_dati("syzygy"), "8/8/8/8/8/3k4/8/3K2Q1 w - - 0 1",
                            "8/8/8/8/8/3k4/8/3K2Q1 b - - 0 1", "8/8/8/8/8/3k4/8/3K2Q1 w - - 90 1",
                            "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "k7/8/1QK5/8/8/8/8/8 b - - 0 1",
                            "8/8/8/8/2Pp4/8/8/K6k b - c3 0 1", "8/P7/8/8/8/8/8/k1K5 w - - 0 1",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                            "8/8/8/8/8/2k5/8/R3K3 w Q - 0 1"},
                           "", 60);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(righe(e.out), (std::vector<std::string>{
                                "wdl Win dtz 11 move g1g4", "wdl Loss dtz 14 move d3c4", "wdl CursedWin dtz 11 move g1g4",
                                "wdl Loss dtz 0 move none", "wdl Draw dtz 0 move none", "wdl Draw dtz 0 move h1h2",
                                "wdl Win dtz 1 move a7a8q", "wdl none", "wdl none"}));
    EXPECT_NE(e.err.find("70 tables (up to 4 pieces)"), std::string::npos) << e.err;
}

// A temporary folder with copies of some tables; removed with the handle.
struct Cartella {
    std::string nome;
    Cartella() {
        char modello[] = "/tmp/zolvane-tb-test-XXXXXX";
        nome = mkdtemp(modello) ? modello : "";
    }
    ~Cartella() {
        if (!nome.empty()) (void)!system(("rm -rf '" + nome + "'").c_str());
    }
    void copia(const std::string& file) {
        std::ifstream in(percorso_dati("syzygy/" + file), std::ios::binary);
        std::ofstream out(nome + "/" + file, std::ios::binary);
        out << in.rdbuf();
    }
    void tronca(const std::string& file, off_t lunghezza) { ASSERT_EQ(truncate((nome + "/" + file).c_str(), lunghezza), 0); }
};

TEST(Syzygy, CartellaMancanteSegnalata) {
    const Esito e = esegui(ZOLVANE_TOOL, {"tb", "--path", "/nessuna/cartella", "8/8/8/8/8/3k4/8/3K2Q1 w - - 0 1"}, "", 60);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out, "wdl none\n");
    EXPECT_NE(e.err.find("folder /nessuna/cartella not found"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("0 tables"), std::string::npos) << e.err;
}

// Cut-off and foreign files are named once and left out; the tables around
// them still answer.
TEST(Syzygy, TavoleTroncateNonUsate) {
    Cartella c;
    ASSERT_FALSE(c.nome.empty());
    for (const char* f : {"KQvK.rtbw", "KQvK.rtbz", "KRvK.rtbw", "KRvK.rtbz", "KPvK.rtbw", "KPvK.rtbz"}) c.copia(f);
    struct stat st;
    ASSERT_EQ(stat((c.nome + "/KQvK.rtbw").c_str(), &st), 0);
    c.tronca("KQvK.rtbw", st.st_size / 2);
    c.tronca("KRvK.rtbz", 0);
    // Right size, wrong first bytes.
    {
        std::ofstream f(c.nome + "/KBvK.rtbw", std::ios::binary);
        f << std::string(64 + 16, 'x');
    }
    const Esito e = esegui(ZOLVANE_TOOL,
                           {"tb", "--path", c.nome, "8/8/8/8/8/3k4/8/3K2Q1 w - - 0 1", "8/8/8/8/8/3k4/8/3K2R1 w - - 0 1",
                            "8/8/8/8/8/3k4/8/3K2B1 w - - 0 1", "8/8/1k6/8/8/8/4P3/4K3 w - - 0 1"},
                           "", 60);
    ASSERT_EQ(e.status, 0) << e.err;
    // KQvK lacks its WDL table, KRvK its DTZ table: the root probe needs both.
    EXPECT_EQ(righe(e.out), (std::vector<std::string>{"wdl none", "wdl none", "wdl none", "wdl Win dtz 11 move e1d2"}));
    for (const char* f : {"KQvK.rtbw is incomplete", "KRvK.rtbz is incomplete", "KBvK.rtbw is not a table"})
        EXPECT_NE(e.err.find(f), std::string::npos) << f << "\n" << e.err;
    EXPECT_NE(e.err.find("4 tables (up to 3 pieces)"), std::string::npos) << e.err;
}

// Files cut at a size a complete table could have: the one whose header is
// cut is left out at loading; the one whose data is cut off reads outside
// its map at some probe, which then counts as not found and is said once
// (where the read lands depends on the memory around the map: it may also
// just give a wrong answer); nothing crashes.
TEST(Syzygy, TavoleTroncateAUnaMisuraPlausibile) {
    Cartella c;
    ASSERT_FALSE(c.nome.empty());
    for (const char* f : {"KRvK.rtbw", "KRvK.rtbz", "KNvK.rtbw", "KNvK.rtbz", "KRvKN.rtbw", "KRvKN.rtbz", "KPvK.rtbw",
                          "KPvK.rtbz"})
        c.copia(f);
    c.tronca("KRvKN.rtbw", 64 * 300 + 16);
    c.tronca("KPvK.rtbw", 64 * 5 + 16);
    const char* krkn = "4n3/8/7k/8/6K1/R7/8/8 w - - 0 1";
    const Esito e = esegui(ZOLVANE_TOOL,
                           {"tb", "--path", c.nome, krkn, krkn, "8/8/8/8/8/3k4/8/3K2R1 w - - 0 1",
                            "8/8/1k6/8/8/8/4P3/4K3 w - - 0 1"},
                           "", 60);
    ASSERT_EQ(e.status, 0) << e.err;
    const auto r = righe(e.out);
    ASSERT_EQ(r.size(), 4u) << e.out;
    EXPECT_EQ(r[2], "wdl Win dtz 23 move g1g4");
    EXPECT_EQ(r[3], "wdl none");
    EXPECT_NE(e.err.find("KPvK.rtbw cannot be read, not used"), std::string::npos) << e.err;
    const std::string guasto = "a table read for KRvKN failed; that material is no longer probed";
    const size_t i = e.err.find(guasto);
    if (i != std::string::npos) {
        EXPECT_EQ(r[0], "wdl none");
        EXPECT_EQ(e.err.find(guasto, i + 1), std::string::npos) << e.err;
    }
}

// The link folder (in $TMPDIR, else /tmp) of a process that is gone (no process can have the pid
// 4194399, above the largest the system hands out) is removed by the next
// load; a folder with anything but links in it is left alone.
TEST(Syzygy, CartelleOrfaneTolte) {
    const char* tmp = getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    const std::string orfana = base + "/zolvane-syzygy-4194399-prova", altrui = base + "/zolvane-syzygy-4194398-prova";
    (void)!system(("rm -rf " + orfana + " " + altrui).c_str());
    ASSERT_EQ(mkdir(orfana.c_str(), 0700), 0);
    ASSERT_EQ(symlink(percorso_dati("syzygy/KQvK.rtbw").c_str(), (orfana + "/KQvK.rtbw").c_str()), 0);
    ASSERT_EQ(mkdir(altrui.c_str(), 0700), 0);
    { std::ofstream(altrui + "/nota.txt") << "x"; }
    const Esito e = esegui(ZOLVANE_TOOL, {"tb", "--path", percorso_dati("syzygy"), "8/8/8/8/8/3k4/8/3K2Q1 w - - 0 1"}, "", 60);
    ASSERT_EQ(e.status, 0) << e.err;
    struct stat st;
    EXPECT_NE(stat(orfana.c_str(), &st), 0);
    EXPECT_EQ(stat((altrui + "/nota.txt").c_str(), &st), 0);
    (void)!system(("rm -rf " + orfana + " " + altrui).c_str());
}

}  // namespace
