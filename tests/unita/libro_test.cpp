// The opening book in the engine library: keys, moves, choice, files good
// and bad, and the entries of Debian's book against Debian's own reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <map>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "eval/mobilita.h"
#include "libro/libro.h"
#include "comune/libro_aiuto.h"
#include "comune/processo.h"
#include "comune/tabelle_aiuto.h"
#include "movegen/perft.h"

namespace {

// The entries of a FEN: the engine's text of each move, "" for an entry
// that names no legal move.
std::vector<std::string> testi(tipo_libro* L, const std::string& fen, std::string* errore = nullptr) {
    Posizione P;
    imposta(P, fen);
    std::vector<tipo_mossa_libro> v;
    const std::string e = libro_mosse(L, P, &v);
    if (errore) {
        *errore = e;
    } else {
        EXPECT_EQ(e, "") << fen;
    }
    std::vector<std::string> t;
    for (const tipo_mossa_libro& m : v) t.push_back(m.mossa ? testo(m.mossa) : "");
    return t;
}

// The format's published examples: the start position and eight positions
// after a few moves, as FEN and as moves played from the start.
TEST(Libro, ChiaviPubblicate) {
    for (const std::string& riga : righe_dati("libro/keys.txt")) {
        const uint64_t atteso = std::stoull(riga.substr(0, 16), nullptr, 16);
        const size_t aperta = riga.find("  (");
        const std::string fen = riga.substr(18, aperta - 18);
        EXPECT_EQ(chiave_fen(fen), atteso) << fen;

        Posizione P;
        imposta(P, FEN_INIZIALE);
        std::string mosse = riga.substr(aperta + 3);
        mosse = mosse.substr(0, mosse.size() - 1);
        for (const std::string& m : dividi(mosse, ' ')) {
            if (m == "startpos" || m == "moves") continue;
            fare(P, mossa_da_testo(P, m));
            mobilita(P);
        }
        EXPECT_EQ(libro_chiave(P), atteso) << mosse;
    }
    // An en passant square where no pawn can take does not count.
    EXPECT_EQ(chiave_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"), 0x823c9b50fd114196ULL);
}

// Each entry of a hand-written book decoded into the position's moves:
// castling written as the king taking its rook, the promotion piece, en
// passant; entries that are no legal move are kept as none.
TEST(Libro, MosseDecodificate) {
    struct Caso {
        const char* fen;
        std::vector<std::string> voci;    // the entries' moves as the file writes them
        std::vector<std::string> attese;  // the engine's moves, "" for none
    };
    const Caso casi[] = {
        {FEN_INIZIALE, {"e2e4", "e2e5", "g1f3", "e1e2"}, {"e2e4", "", "g1f3", ""}},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {"e1h1", "e1a1", "e1g1", "e1c1", "a1a8"},
         {"e1g1", "e1c1", "", "", "a1a8"}},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {"e8h8", "e8a8", "h8h1"}, {"e8g8", "e8c8", "h8h1"}},
        // Without the rights the king cannot take its rook.
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {"e1h1", "e1f1"}, {"", "e1f1"}},
        // Castling out of check is no move.
        {"r3k2r/8/8/8/8/8/4q3/R3K2R w KQkq - 0 1", {"e1h1", "e1e2"}, {"", "e1e2"}},
        {"8/P6k/8/8/8/8/8/K7 w - - 0 1", {"a7a8q", "a7a8n", "a7a8b", "a7a8r", "a7a8"},
         {"a7a8q", "a7a8n", "a7a8b", "a7a8r", ""}},
        {"k7/8/8/8/8/8/6p1/K6R b - - 0 1", {"g2h1q", "g2g1n", "g2g1"}, {"g2h1q", "g2g1n", ""}},
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", {"e5f6", "e5d6"}, {"e5f6", ""}},
    };
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    for (const Caso& k : casi) {
        std::vector<Voce> voci;
        // Another position's entries on either side.
        voci.push_back({chiave_fen(k.fen) - 1, grezza("a2a3"), 1});
        for (const std::string& m : k.voci) voci.push_back({chiave_fen(k.fen), grezza(m), 7});
        voci.push_back({chiave_fen(k.fen) + 1, grezza("a2a3"), 1});
        scrivi_libro(c.file("a.bin"), voci);
        tipo_libro L;
        ASSERT_EQ(libro_apri(&L, c.file("a.bin")), "") << k.fen;
        EXPECT_EQ(testi(&L, k.fen), k.attese) << k.fen;
        libro_chiudi(&L);
    }
    // An unused bit of the move field names no move.
    scrivi_libro(c.file("b.bin"), {{chiave_fen(FEN_INIZIALE), (uint16_t)(grezza("e2e4") | 0x8000), 1}});
    tipo_libro L;
    ASSERT_EQ(libro_apri(&L, c.file("b.bin")), "");
    EXPECT_EQ(testi(&L, FEN_INIZIALE), std::vector<std::string>{""});
    EXPECT_EQ(testi(&L, "4k3/8/8/8/8/8/8/4K3 w - - 0 1"), std::vector<std::string>{});
    libro_chiudi(&L);
}

// The choice: the heaviest, first in file order among equals; a weighted
// draw; entries naming no move and of weight 0 never.
TEST(Libro, Scelta) {
    const std::vector<tipo_mossa_libro> v = {{1, 0, 3}, {0, 0, 50}, {2, 0, 0}, {3, 0, 5}, {4, 0, 5}};
    EXPECT_EQ(libro_peso_totale(v), 13u);
    EXPECT_EQ(libro_scelta(v, true, 0), 3);
    const int attese[13] = {0, 0, 0, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
    for (uint64_t caso = 0; caso < 26; caso++) EXPECT_EQ(libro_scelta(v, false, caso), attese[caso % 13]) << caso;
    for (bool migliore : {false, true}) {
        EXPECT_EQ(libro_scelta({}, migliore, 5), -1);
        EXPECT_EQ(libro_scelta({{1, 0, 0}, {0, 0, 9}}, migliore, 5), -1);
    }
    // The generator's draws follow the weights 1 : 2 : 3.
    const std::vector<tipo_mossa_libro> w = {{1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    int volte[3] = {0, 0, 0};
    const int n = 60000;
    for (int i = 0; i < n; i++) volte[libro_scelta(w, false, libro_caso())]++;
    for (int i = 0; i < 3; i++) EXPECT_NEAR(volte[i] / (double)n, (i + 1) / 6.0, 0.02) << i;
}

// Files that are no book: the problem named, the book left closed.
TEST(Libro, FileGuasti) {
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    const std::vector<FileGuasto> casi = file_guasti(c);
    for (const FileGuasto& k : casi) {
        tipo_libro L;
        const std::string e = libro_apri(&L, k.nome);
        EXPECT_EQ(e.substr(0, k.problema.size()), k.problema) << k.nome << ": " << e;
        EXPECT_EQ(L.fd, -1) << k.nome;
    }
    // Unreadable: permissions bind only a process that is not root.
    scrivi_file(c.file("chiuso.bin"), contenuto(libro_piccolo()));
    ASSERT_EQ(chmod(c.file("chiuso.bin").c_str(), 0), 0);
    tipo_libro L;
    const std::string e = libro_apri(&L, c.file("chiuso.bin"));
    if (geteuid() != 0) {
        EXPECT_EQ(e, "cannot open (Permission denied)");
    }
    libro_chiudi(&L);
}

// Problems that show only at a lookup: keys out of order on the search
// path (where the open-time samples did not look), a file cut after it was
// opened, a key with too many entries.
TEST(Libro, GuastiAllaRicerca) {
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    const std::string fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
    const uint64_t K = chiave_fen(fen);
    // 10000 entries around K, the one at 7000 of key K. The search probes 5000
    // first, then 2500: both made wrong, neither among the samples.
    std::vector<Voce> voci;
    for (int i = 0; i < 10000; i++) voci.push_back({K - 7000 + (uint64_t)i, grezza("e7e5"), 1});
    const std::string ordinato = c.file("ordinato.bin");
    scrivi_libro(ordinato, voci);
    voci[5000].chiave = K + 1;
    voci[2500].chiave = ~0ULL;
    scrivi_libro(c.file("sentiero.bin"), voci);
    tipo_libro L;
    ASSERT_EQ(libro_apri(&L, c.file("sentiero.bin")), "");
    std::string e;
    testi(&L, fen, &e);
    EXPECT_EQ(e, "entries out of key order (entry 2500): not a sorted Polyglot book");
    libro_chiudi(&L);

    ASSERT_EQ(libro_apri(&L, ordinato), "");
    EXPECT_EQ(testi(&L, fen), std::vector<std::string>{"e7e5"});
    ASSERT_EQ(truncate(ordinato.c_str(), 16 * 100), 0);
    testi(&L, fen, &e);
    EXPECT_EQ(e, "file shorter than when it was opened");
    libro_chiudi(&L);

    scrivi_libro(c.file("troppe.bin"), std::vector<Voce>(LIBRO_VOCI_MASSIME + 1, {K, grezza("e7e5"), 1}));
    ASSERT_EQ(libro_apri(&L, c.file("troppe.bin")), "");
    testi(&L, fen, &e);
    EXPECT_EQ(e, "more than 1024 entries for one position");
    libro_chiudi(&L);
}

// A book of 512 MB (a sparse file: entries of key 0, then the start
// position's) is opened and searched without reading it whole.
TEST(Libro, LibroGrande) {
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    const std::string nome = c.file("grande.bin");
    const off_t misura = (off_t)512 << 20;
    scrivi_libro(nome, {{chiave_fen(FEN_INIZIALE), grezza("d2d4"), 3}, {chiave_fen(FEN_INIZIALE), grezza("e2e4"), 4}});
    const std::string coda = contenuto(nome);
    const int fd = open(nome.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, misura), 0);
    ASSERT_EQ(pwrite(fd, coda.data(), coda.size(), misura - (off_t)coda.size()), (ssize_t)coda.size());
    close(fd);
    tipo_libro L;
    ASSERT_EQ(libro_apri(&L, nome), "");
    EXPECT_EQ(L.voci, (uint64_t)misura / 16);
    EXPECT_EQ(testi(&L, FEN_INIZIALE), (std::vector<std::string>{"d2d4", "e2e4"}));
    EXPECT_EQ(testi(&L, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"), std::vector<std::string>{});
    libro_chiudi(&L);
}

// ---------------------------------------------------------------- against Polyglot's dump
// A position of a dump: the dumped side's moves there and their shares in
// per cent, as the dump prints them.
struct Posizione_dump {
    std::string fen;
    std::map<std::string, int> quote;
};

// The legal move of P written `san`; 0, with a failure, when not exactly one.
uint32_t da_san(tipo_posizione* P, const std::string& san) {
    std::string s = san;
    while (!s.empty() && (s.back() == '+' || s.back() == '#')) s.pop_back();
    uint32_t trovata = 0;
    int n = 0;
    for (uint32_t m : perft_legali(P)) {
        const bool arrocco = MOSSA_ARROCCO(m);
        const bool uguale = s == "O-O" || s == "O-O-O"
                                ? arrocco && COLONNA(MOSSA_A(m)) == (s == "O-O" ? CG : CC)
                                : !arrocco && mossa_e_san(P, m, s);
        if (uguale) trovata = m & 0x7fff, n++;
    }
    EXPECT_EQ(n, 1) << san << " in " << fen_di(P);
    return n == 1 ? trovata : 0;
}

// Reads the lines of `polyglot dump-book` (each a game from the start, the
// dumped side's moves followed by {share%}; a transposition ends a line).
// A line shares its first moves with the one before: only the rest is made.
std::map<uint64_t, Posizione_dump> leggi_dump(const std::string& file) {
    std::map<uint64_t, Posizione_dump> posizioni;
    Posizione P;
    imposta(P, FEN_INIZIALE);
    std::vector<std::string> prima;
    std::vector<uint32_t> fatte;
    const std::vector<std::string> r = righe_file(file);
    for (size_t i = 1; i < r.size(); i++) {
        std::vector<std::string> san;
        std::vector<int> quota;
        const std::vector<std::string> w = dividi(r[i], ' ');
        for (size_t j = 1; j < w.size(); j++) {
            if (w[j].empty() || w[j].back() == '.') continue;
            if (w[j][0] == '{') break;
            const size_t g = w[j].find('{');
            san.push_back(w[j].substr(0, g));
            quota.push_back(g == std::string::npos ? -1 : std::stoi(w[j].substr(g + 1)));
        }
        size_t comune = 0;
        while (comune < san.size() && comune < prima.size() && san[comune] == prima[comune]) comune++;
        while (fatte.size() > comune) {
            annullare(P, fatte.back());
            fatte.pop_back();
        }
        for (size_t j = comune; j < san.size(); j++) {
            const uint32_t m = da_san(P, san[j]);
            if (!m) return posizioni;
            if (quota[j] >= 0) {
                Posizione_dump& d = posizioni[libro_chiave(P)];
                d.fen = fen_di(P);
                d.quote[testo(m)] = quota[j];
            }
            fare(P, m);
            mobilita(P);
            fatte.push_back(m);
        }
        prima = san;
    }
    return posizioni;
}

// Every `passo`-th position of the dumps of both sides (and every one with
// an en passant square or whose moves include castling or a promotion): the same moves as the reader's
// entries of weight above 0 that name a legal move, each share within
// rounding of the dump's.
void confronta_con_polyglot(const std::string& libro, int passo, int minimo) {
    if (polyglot_debian().empty()) GTEST_SKIP() << "Debian's polyglot (/usr/games/polyglot) is not installed";
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    tipo_libro L;
    ASSERT_EQ(libro_apri(&L, libro), "");
    int confrontate = 0, arrocchi = 0, en_passant = 0;
    for (const char* colore : {"white", "black"}) {
        const std::string uscita = c.file(std::string(colore) + ".txt");
        const Esito e =
            esegui(polyglot_debian(), {"dump-book", "-bin", libro, "-color", colore, "-out", uscita}, "", 300);
        ASSERT_EQ(e.status, 0) << e.out << e.err;
        const std::map<uint64_t, Posizione_dump> d = leggi_dump(uscita);
        ASSERT_FALSE(d.empty()) << colore;
        int i = 0;
        for (const auto& [chiave, pd] : d) {
            Posizione P;
            imposta(P, pd.fen);
            ASSERT_EQ(libro_chiave(P), chiave) << pd.fen;
            bool speciale = P->DIN->en_passant != 0;
            for (const auto& [m, q] : pd.quote) speciale = speciale || m == "e1g1" || m == "e1c1" || m == "e8g8" ||
                                                           m == "e8c8" || m.size() == 5;
            if (i++ % passo && !speciale) continue;
            std::vector<tipo_mossa_libro> v;
            ASSERT_EQ(libro_mosse(&L, P, &v), "") << pd.fen;
            const double totale = (double)libro_peso_totale(v);
            std::map<std::string, int> nostre;
            for (const tipo_mossa_libro& m : v) {
                if (!m.mossa || !m.peso) continue;
                const double quota = 100.0 * m.peso / totale;
                const auto q = pd.quote.find(testo(m.mossa));
                if (q != pd.quote.end()) {
                    EXPECT_LE(std::fabs(quota - q->second), 0.5 + 1e-9) << pd.fen << " " << q->first;
                }
                nostre[testo(m.mossa)] = q == pd.quote.end() ? -1 : q->second;
            }
            EXPECT_EQ(nostre, pd.quote) << pd.fen;
            confrontate++;
            arrocchi += pd.quote.count("e1g1") + pd.quote.count("e1c1") + pd.quote.count("e8g8") +
                        pd.quote.count("e8c8");
            en_passant += P->DIN->en_passant != 0;
        }
    }
    libro_chiudi(&L);
    EXPECT_GE(confrontate, minimo);
    ::testing::Test::RecordProperty("positions", confrontate);
    ::testing::Test::RecordProperty("castling_entries", arrocchi);
    ::testing::Test::RecordProperty("en_passant_positions", en_passant);
}

TEST(Libro, PiccoloComePolyglot) { confronta_con_polyglot(libro_piccolo(), 1, 40); }

TEST(Libro, DebianComePolyglot) {
    if (libro_debian().empty()) GTEST_SKIP() << "Debian's book (package gnuchess-book) is not installed";
    confronta_con_polyglot(libro_debian(), 200, 500);
}

TEST(LibroLento, DebianComePolyglotTutte) {
    if (libro_debian().empty()) GTEST_SKIP() << "Debian's book (package gnuchess-book) is not installed";
    confronta_con_polyglot(libro_debian(), 1, 100000);
}

}  // namespace
