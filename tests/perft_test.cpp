// Leaf counts of the move tree against the published suites and against a
// real peer (Debian's stockfish) on positions reached by random play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "../tools/perft.h"
#include "aiuto.h"
#include "processo.h"

namespace {

struct Atteso {
    std::string fen;
    int profondita;
    uint64_t foglie;
};

// Gives one Atteso for each depth on a line: "F ;D1 20 ;D2 400" becomes {F, 1, 20} and {F, 2,
// 400}, with the blanks before the first semicolon trimmed from F.
std::vector<Atteso> suite(const std::string& file) {
    std::vector<Atteso> v;
    for (const std::string& riga : righe_dati("perft/" + file)) {
        std::stringstream ss(riga);
        std::string fen, campo;
        std::getline(ss, fen, ';');
        while (!fen.empty() && fen.back() == ' ') fen.pop_back();
        while (std::getline(ss, campo, ';')) {
            int d;
            unsigned long long n;
            // The leading blank in the format matches any run of white space, even none. A field
            // of another form is skipped.
            if (sscanf(campo.c_str(), " D%d %llu", &d, &n) == 2) v.push_back({fen, d, n});
        }
    }
    return v;
}

// Every listed count of `file` at depths in [da, a].
void verifica_suite(const std::string& file, int da, int a) {
    auto P = nuova_posizione();
    int provati = 0;
    for (const Atteso& x : suite(file)) {
        if (x.profondita < da || x.profondita > a) continue;
        imposta(P, x.fen);
        EXPECT_EQ(perft(P, x.profondita), x.foglie) << x.fen << " depth " << x.profondita;
        provati++;
    }
    // A suite with no count in the range would otherwise pass without testing anything.
    EXPECT_GT(provati, 0);
}

TEST(Perft, StandardSuiteToDepth4) { verifica_suite("standard.epd", 1, 4); }

TEST(PerftLento, StandardSuiteDepth5) { verifica_suite("standard.epd", 5, 5); }
TEST(PerftLento, StandardSuiteDepth6) { verifica_suite("standard.epd", 6, 6); }
TEST(PerftLento, StockfishSuite) { verifica_suite("stockfish_perft_sh.epd", 1, 7); }

TEST(Perft, ToolPrintsCountsAndDivide) {
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // The second line carries EPD text after the semicolon; the expected output has the FEN
    // without it.
    Esito e = esegui(ZOLVANE_TOOL, {"perft", "3"}, fen + "\n" + "4k3/8/8/8/8/8/8/4K2R w K - 0 1 ;D3 1197\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, fen + " 8902\n4k3/8/8/8/8/8/8/4K2R w K - 0 1 1197\n");
    EXPECT_NE(e.err.find("nps"), std::string::npos);
    e = esegui(ZOLVANE_TOOL, {"perft", "2", "--divide"}, fen + "\n");
    auto v = righe(e.out);
    // Twenty root moves and the total.
    ASSERT_EQ(v.size(), 21u);
    EXPECT_EQ(v[0], "a2a4 20");  // list order: the double step comes before the single
    EXPECT_EQ(v[20], fen + " 400");
}

// Divide counts of a position at one depth: root move text -> leaves.
using Divide = std::map<std::string, uint64_t>;

// The static array is overwritten by the next call, so its k root moves are copied into a map.
// Keying by move text makes the comparison independent of the order in which either program lists
// its moves.
Divide nostro(tipo_posizione* P, int d) {
    static tipo_divide radice[PERFT_LISTA];
    Divide r;
    int k = perft_divide(P, d, radice);
    for (int i = 0; i < k; i++) r[testo(radice[i].mossa)] = radice[i].foglie;
    return r;
}

// One stockfish process for a batch: "go perft d" for each FEN and depth,
// parsed back in order.
std::vector<Divide> del_pari(const std::vector<std::string>& fen, int dmax) {
    std::string in;
    for (const auto& f : fen)
        for (int d = 1; d <= dmax; d++) in += "position fen " + f + "\ngo perft " + std::to_string(d) + "\n";
    in += "quit\n";
    Esito e = esegui("/usr/games/stockfish", {}, in, 120);
    std::vector<Divide> v;
    Divide cur;
    for (const auto& r : righe(e.out)) {
        // This line closes one answer: the 15 characters of the label are cut off, the map is
        // stored, even if it is empty, and cur starts afresh for the next command.
        if (r.rfind("Nodes searched:", 0) == 0) {
            // Every per-move line was read: they add up to the total.
            uint64_t somma = 0;
            for (const auto& [m, n] : cur) somma += n;
            EXPECT_EQ(somma, std::stoull(r.substr(15))) << "unreadable stockfish output";
            v.push_back(cur);
            cur.clear();
            continue;
        }
        size_t c = r.find(": ");
        // The colon stands at index 4 in "e2e4: 20" and at 5 in a promotion such as "e7e8q: 1";
        // this keeps other text with a colon, such as a greeting, out of the map.
        if (c == 4 || c == 5) cur[r.substr(0, c)] = std::stoull(r.substr(c + 2));
    }
    return v;
}

// Describes the first mismatch, or returns an empty string when the maps agree. The peer is `b`:
// its moves are looked up in `a` first, then `a` is searched for moves the peer lacks. With e2e4
// alone in `a` and d2d4:20 also in `b`, the result is "d2d4 missing here (peer 20)".
std::string differenza(const Divide& a, const Divide& b) {
    for (const auto& [m, n] : b) {
        auto it = a.find(m);
        if (it == a.end()) return m + " missing here (peer " + std::to_string(n) + ")";
        if (it->second != n) return m + ": " + std::to_string(it->second) + " here, " + std::to_string(n) + " peer";
    }
    for (const auto& [m, n] : a)
        if (!b.count(m)) return m + " extra here (" + std::to_string(n) + ")";
    return "";
}

// Ends a random walk on an en passant chance when one move gives it.
void gioca_doppio_passo(tipo_posizione* P) {
    for (uint32_t m : mosse_legali(P)) {
        fare(P, m);
        // The move stays on the board here, so the position is one ply further on; moves that give
        // no chance are taken back. Both exits run mobilita, so that P->DIN describes the position
        // left standing.
        if (P->DIN->en_passant) {
            mobilita(P);
            return;
        }
        annullare(P, m);
    }
    mobilita(P);
}

TEST(Perft, MatchesStockfishOnRandomPlay) {
    if (access("/usr/games/stockfish", X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    auto P = nuova_posizione();
    Caso caso(20261222);
    std::vector<std::string> partenze = fen_della_suite("standard.epd");
    for (const auto& f : fen_della_suite("stockfish_perft_sh.epd")) partenze.push_back(f);
    std::vector<std::string> posizioni;
    for (int giro = 0; giro < 4; giro++)
        for (const auto& f : partenze) {
            imposta(P, f);
            mobilita(P);
            // The four rounds pair two length bounds with two endings: 0 and 1 use 12, 2 and 3 use
            // 40, and the odd ones then look for a double step.
            partita_casuale(P, caso, 1 + caso.sotto(giro < 2 ? 12 : 40));
            if (giro & 1) gioca_doppio_passo(P);
            // Mates and stalemates are left out.
            if (!mosse_legali(P).empty()) posizioni.push_back(fen_di(P));
        }
    for (int i = 0; i < 40; i++) {
        imposta(P, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        partita_casuale(P, caso, 2 + caso.sotto(60));
        if (!mosse_legali(P).empty()) posizioni.push_back(fen_di(P));
    }
    // At three depths each, 500 positions give the 1500 comparisons required at the end.
    ASSERT_GE(posizioni.size(), 500u);
    int con_ep = 0;
    for (const auto& f : posizioni) {
        std::stringstream ss(f);
        std::string campo[4];
        for (auto& c : campo) ss >> c;
        // The fourth FEN field is the en passant square, or "-" when there is none; the comparison
        // adds 1 or 0.
        con_ep += campo[3] != "-";
    }
    EXPECT_GT(con_ep, 5) << "random play should reach some en passant positions";

    const int D = 3;
    // Each batch gets its own stockfish process and its own time limit; a full one expects 300
    // answers.
    const size_t LOTTO = 100;
    int confronti = 0;
    for (size_t inizio = 0; inizio < posizioni.size(); inizio += LOTTO) {
        std::vector<std::string> lotto(posizioni.begin() + inizio,
                                       posizioni.begin() + std::min(posizioni.size(), inizio + LOTTO));
        auto pari = del_pari(lotto, D);
        // Must stop the test here, as the loop below indexes `pari` without checking.
        ASSERT_EQ(pari.size(), lotto.size() * D) << "stockfish output was cut short";
        for (size_t i = 0; i < lotto.size(); i++)
            for (int d = 1; d <= D; d++) {
                imposta(P, lotto[i]);
                // Answers lie by position, then depth: position 2 at depth 3 is at 2 * 3 + 3 - 1 =
                // 8.
                std::string diff = differenza(nostro(P, d), pari[i * D + d - 1]);
                EXPECT_EQ(diff, "") << "position " << lotto[i] << " depth " << d;
                confronti++;
            }
    }
    EXPECT_GE(confronti, 1500);
}

}  // namespace

TEST(DatiDiProva, MissingOrEmptyFileIsNamedInTheError) {
    try {
        righe_dati("perft/no_such_suite.epd");
        // FAIL records the failure and returns rather than throwing, so the catch below cannot
        // hide it.
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing or unreadable: "), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("perft/no_such_suite.epd"), std::string::npos) << e.what();
    }
    char nome[] = "/tmp/zolvane_vuoto_XXXXXX";
    int fd = mkstemp(nome);
    ASSERT_GE(fd, 0);
    // mkstemp has already created the file; closing it unwritten leaves it with no bytes.
    close(fd);
    try {
        righe_file(nome);
        FAIL() << "no error for an empty file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("is empty: "), std::string::npos) << e.what();
    }
    unlink(nome);
}
