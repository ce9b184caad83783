// The opening book through the engine binary: which "go" lines the book
// answers, what bad files print, and games from the start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>

#include "comune/dialogo.h"
#include "comune/libro_aiuto.h"
#include "comune/partita_aiuto.h"
#include "libro/libro.h"

namespace {

std::string libro_opzioni(const std::string& file) {
    return "setoption name BookFile value " + file + "\nsetoption name OwnBook value true\n";
}

std::vector<std::string> sessione(const std::string& input) {
    const Esito e = motore(input, 120 * LENTEZZA);
    EXPECT_FALSE(e.scaduto) << input;
    EXPECT_EQ(e.status, 0) << input;
    EXPECT_EQ(e.err, "") << input;
    return dopo_banner(e.out);
}

bool riga_libro(const std::string& r) { return r.rfind("info string book move ", 0) == 0; }

// A book answer: the book line, the key after the move, the move.
std::string controlla_libro(const std::vector<std::string>& v, const std::string& posizione) {
    EXPECT_EQ(v.size(), 3u);
    if (v.size() != 3) return "";
    const std::vector<std::string> w = parole(v[0]);
    EXPECT_TRUE(riga_libro(v[0]) && w.size() == 10 && w[5] == "weight" && w[8] == "of") << v[0];
    EXPECT_EQ(v[2].rfind("bestmove ", 0), 0u) << v[2];
    const std::string bm = v[2].substr(9);
    EXPECT_EQ(w.size() > 4 ? w[4] : "", bm);
    posizione_qui(posizione + (posizione.find(" moves ") == std::string::npos ? " moves " : " ") + bm);
    EXPECT_EQ(v[1], "hash " + std::to_string((long long)ROOT_POSIZIONE0.DIN->Zobrist)) << posizione;
    return bm;
}

// The go lines a game sends are answered from the book; those of analysis,
// of fixed limits and of Chess960 search as usual, and so does every go
// with OwnBook off, beyond BookDepth or out of the book.
TEST(LibroUci, QualiGoRispondeIlLibro) {
    const std::string libro = libro_piccolo();
    const std::string apri = libro_opzioni(libro);
    const std::string aperto = "info string book " + libro + ": 97 entries";
    const std::vector<std::string> prime = {"e2e4", "d2d4", "c2c4", "g1f3"};
    struct Caso {
        std::string prima, posizione, go;
        bool libro;
    };
    const Caso casi[] = {
        {"", "startpos", "go wtime 600000 btime 600000", true},
        {"", "startpos", "go wtime 600000 btime 600000 winc 1000 binc 1000 movestogo 40", true},
        {"", "startpos", "go movetime 600000", true},
        {"setoption name BookDepth value 2\n", "startpos moves e2e4 e7e5", "go btime 1 wtime 600000", true},
        {"setoption name BookDepth value 1\n", "startpos moves e2e4 e7e5", "go wtime 3000 btime 3000", false},
        {"", "startpos", "go depth 2", false},
        {"", "startpos", "go nodes 3000", false},
        {"", "startpos", "go mate 1", false},
        {"", "startpos", "go infinite", false},
        {"", "startpos", "go wtime 3000 btime 3000 depth 3", false},
        {"", "startpos", "go wtime 3000 btime 3000 nodes 3000", false},
        {"", "startpos", "go wtime 3000 btime 3000 searchmoves e2e4 d2d4", false},
        {"", "startpos", "go ponder wtime 3000 btime 3000", false},
        // The clock of the side to move is missing: analysis.
        {"", "startpos", "go btime 600000", false},
        {"setoption name UCI_Chess960 value true\n", "startpos", "go wtime 3000 btime 3000", false},
        {"setoption name OwnBook value false\n", "startpos", "go wtime 3000 btime 3000", false},
        {"", "startpos moves a2a3", "go wtime 3000 btime 3000", false},
    };
    for (const Caso& c : casi) {
        const std::vector<std::string> v = sessione(apri + c.prima + "position " + c.posizione + "\n" + c.go + "\n");
        ASSERT_FALSE(v.empty()) << c.go;
        EXPECT_EQ(v[0], aperto);
        const std::vector<std::string> risposta(v.begin() + 1, v.end());
        const std::string caso = c.prima + c.posizione + " / " + c.go;
        if (c.libro) {
            const std::string bm = controlla_libro(risposta, c.posizione);
            if (c.posizione == "startpos") {
                EXPECT_TRUE(contiene(prime, bm)) << bm;
            } else {
                EXPECT_EQ(bm, "g1f3") << caso;
            }
        } else {
            EXPECT_EQ(std::count_if(v.begin(), v.end(), riga_libro), 0) << caso;
            controlla_ricerca(risposta);
        }
    }
    // The weights of the book line are the entry's and the position's total.
    const auto v = sessione(apri + "setoption name BestBookMove value true\nposition startpos\ngo movetime 600000\n");
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1], "info string book move e2e4 weight 66.7% (10 of 15)");
}

// Each bad file: one info string naming it and the problem, then the
// engine plays on, searching.
TEST(LibroUci, FileGuastiUnaRigaPoiRicerca) {
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    for (const FileGuasto& k : file_guasti(c)) {
        const std::string file = k.nome.empty() ? "<empty>" : k.nome;
        const auto v = sessione(libro_opzioni(file) + "position startpos\ngo wtime 2000 btime 2000\n");
        ASSERT_FALSE(v.empty()) << file;
        const std::string inizio = "info string book " + file + ": " + k.problema, fine = "; playing without a book";
        EXPECT_EQ(v[0].substr(0, inizio.size()), inizio);
        EXPECT_EQ(v[0].substr(v[0].size() - std::min(v[0].size(), fine.size())), fine);
        const std::vector<std::string> resto(v.begin() + 1, v.end());
        const auto stringa = [](const std::string& r) { return r.rfind("info string", 0) == 0; };
        EXPECT_EQ(std::count_if(resto.begin(), resto.end(), stringa), 0) << file;
        controlla_ricerca(resto);
    }
}

// A file cut while the engine has it open: the lookup says so once, the
// search answers, and later go lines search without a word.
TEST(LibroUci, FileTroncatoDuranteLaPartita) {
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    const std::string file = c.file("libro.bin");
    scrivi_file(file, contenuto(libro_piccolo()));
    Dialogo d(ZOLVANE_BIN);
    d.scrivi(libro_opzioni(file) + "isready\n");
    ASSERT_TRUE(d.aspetta("readyok", 60 * LENTEZZA));
    ASSERT_EQ(truncate(file.c_str(), 16), 0);
    for (int i = 0; i < 2; i++) {
        std::vector<std::string> v;
        d.scrivi("position startpos\ngo wtime 2000 btime 2000\n");
        ASSERT_TRUE(d.aspetta("bestmove", 60 * LENTEZZA, &v));
        if (i == 0) {
            ASSERT_FALSE(v.empty());
            EXPECT_EQ(v[0], "info string book " + file +
                                ": file shorter than when it was opened; playing without a book");
            v.erase(v.begin());
        }
        controlla_ricerca(v);
    }
    EXPECT_EQ(d.fine(60 * LENTEZZA), 0);
}

// ---------------------------------------------------------------- games
// One engine plays both sides of `partite` games from the start position
// until its first answer that is not from the book; the book part of each.
struct Aperture {
    std::vector<std::vector<std::string>> linee;
    std::vector<double> secondi;  // from each go to its book bestmove
};

Aperture gioca(const std::string& opzioni, int partite, int massimo = 40) {
    Aperture a;
    Dialogo d(ZOLVANE_BIN);
    d.scrivi(opzioni + "isready\n");
    EXPECT_TRUE(d.aspetta("readyok", 60 * LENTEZZA));
    for (int g = 0; g < partite; g++) {
        std::vector<std::string> linea;
        d.scrivi("ucinewgame\n");
        for (int ply = 0; ply < massimo; ply++) {
            std::string pos = "position startpos";
            if (!linea.empty()) pos += " moves";
            for (const std::string& m : linea) pos += " " + m;
            const double t0 = adesso_secondi();
            d.scrivi(pos + "\ngo wtime 1000 btime 1000\n");
            std::vector<std::string> v;
            EXPECT_TRUE(d.aspetta("bestmove", 60 * LENTEZZA, &v));
            const double t = adesso_secondi() - t0;
            if (v.empty() || !riga_libro(v[0])) break;
            a.secondi.push_back(t);
            linea.push_back(v.back().substr(9));
        }
        a.linee.push_back(linea);
    }
    EXPECT_EQ(d.fine(60 * LENTEZZA), 0);
    return a;
}

void registra_tempi(const Aperture& a) {
    std::vector<double> s = a.secondi;
    if (s.empty()) return;
    std::sort(s.begin(), s.end());
    ::testing::Test::RecordProperty("book_moves", (int)s.size());
    ::testing::Test::RecordProperty("median_us", (int)(s[s.size() / 2] * 1e6));
    ::testing::Test::RecordProperty("max_us", (int)(s.back() * 1e6));
}

// Weighted draws: every game takes several moves from the book, and the
// games do not all open alike. The small book's shortest line ends after
// 1.d4 Nf6 2.c4 g6 (White's moves there come from a lost game: weight 0),
// its longest after ten plies.
TEST(LibroUci, PartiteVarie) {
    const Aperture a = gioca(libro_opzioni(libro_piccolo()), 16);
    std::set<std::vector<std::string>> diverse(a.linee.begin(), a.linee.end());
    size_t piu_lunga = 0;
    for (const auto& l : a.linee) {
        EXPECT_GE(l.size(), 4u);
        piu_lunga = std::max(piu_lunga, l.size());
    }
    EXPECT_EQ(piu_lunga, 10u);
    EXPECT_GE(diverse.size(), 2u);
    registra_tempi(a);
}

// BestBookMove: the heaviest entry every time, so every game the same.
TEST(LibroUci, PartiteMigliori) {
    const Aperture a = gioca(libro_opzioni(libro_piccolo()) + "setoption name BestBookMove value true\n", 3);
    ASSERT_EQ(a.linee.size(), 3u);
    EXPECT_EQ(a.linee[0], (std::vector<std::string>{"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4", "g8f6",
                                                    "b1c3", "a7a6"}));
    EXPECT_EQ(a.linee[1], a.linee[0]);
    EXPECT_EQ(a.linee[2], a.linee[0]);
    tipo_libro L;
    ASSERT_EQ(libro_apri(&L, libro_piccolo()), "");
    posizione_qui("startpos");
    for (const std::string& m : a.linee[0]) {
        std::vector<tipo_mossa_libro> v;
        ASSERT_EQ(libro_mosse(&L, &ROOT_POSIZIONE0, &v), "");
        const int i = libro_scelta(v, true, 0);
        ASSERT_GE(i, 0);
        for (const tipo_mossa_libro& e : v) EXPECT_LE(e.peso, v[i].peso);
        EXPECT_EQ(testo(v[i].mossa), m);
        fare(&ROOT_POSIZIONE0, mossa_da_testo(&ROOT_POSIZIONE0, m));
        mobilita(&ROOT_POSIZIONE0);
    }
    libro_chiudi(&L);
}

// The same with Debian's book, its default path. Its lines are of all
// lengths (of 3000 such games 2% left it before the eighth ply, the median
// after 20): the test asks for eight plies in half of the games.
TEST(LibroUci, PartiteDebian) {
    if (libro_debian().empty()) GTEST_SKIP() << "Debian's book (package gnuchess-book) is not installed";
    const Aperture a = gioca("setoption name OwnBook value true\n", 8);
    std::set<std::vector<std::string>> diverse(a.linee.begin(), a.linee.end());
    int lunghe = 0;
    for (const auto& l : a.linee) {
        EXPECT_GE(l.size(), 1u);
        lunghe += l.size() >= 8;
    }
    EXPECT_GE(lunghe, 4);
    EXPECT_GE(diverse.size(), 2u);
    registra_tempi(a);
    const Aperture b = gioca("setoption name OwnBook value true\nsetoption name BestBookMove value true\n", 2);
    EXPECT_EQ(b.linee[0], b.linee[1]);
    EXPECT_GE(b.linee[0].size(), 6u);
}

}  // namespace
