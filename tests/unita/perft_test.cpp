// Leaf counts of the move tree against the published suites and against a
// real peer (Debian's stockfish) on positions reached by random play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "movegen/perft.h"
#include "comune/aiuto.h"
#include "comune/processo.h"

namespace {

struct Atteso {
    std::string fen;
    int profondita;
    uint64_t foglie;
};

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
            if (sscanf(campo.c_str(), " D%d %llu", &d, &n) == 2) v.push_back({fen, d, n});
        }
    }
    return v;
}

// Every listed count of `file` at depths in [da, a], of the positions whose
// number is `resto` modulo `passo`, with the last ply counted in bulk and,
// unless `solo_in_blocco`, with every leaf made (which tests make and unmake
// on each move of the tree).
void verifica_suite(const std::string& file, int da, int a, int passo = 1, int resto = 0, bool solo_in_blocco = false) {
    auto P = nuova_posizione();
    int provati = 0;
    std::string ultima;
    int numero = -1;
    for (const Atteso& x : suite(file)) {
        if (x.fen != ultima) numero++, ultima = x.fen;
        if (x.profondita < da || x.profondita > a || numero % passo != resto) continue;
        imposta(P, x.fen);
        EXPECT_EQ(perft(P, x.profondita), x.foglie) << x.fen << " depth " << x.profondita << " in bulk";
        if (!solo_in_blocco) {
            EXPECT_EQ(perft(P, x.profondita, true), x.foglie) << x.fen << " depth " << x.profondita << " per leaf";
        }
        provati++;
    }
    EXPECT_GT(provati, 0);
}

// The bulk count of the last ply against making every leaf, move by move at
// the root, on positions built to trip a count that does not make the moves:
// pins on each kind of line (a pinned man moving along its pin or off it, a
// pinned pawn capturing its pinner), en passant off a rank and a diagonal
// that the capture opens, the king stepping back along the checking ray,
// double check, and castling in check or over an attacked square.
TEST(Perft, BulkLastPlyMatchesMakingEveryLeaf) {
    std::vector<std::string> posizioni = {
        "8/8/8/KPp4r/8/8/8/7k w - c6 0 1",          // en passant would open the rank
        "8/8/1k6/8/3Pp3/8/8/4K1Q1 b - d3 0 1",      // en passant would open a diagonal
        "4k3/8/8/8/1b6/8/3B4/4K3 w - - 0 1",        // bishop pinned on a diagonal
        "4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1",        // rook pinned on a file, can take the pinner
        "4k3/8/8/8/8/8/8/r2NK3 w - - 0 1",          // knight pinned on a rank
        "4k3/8/8/2b5/8/8/5P2/6K1 w - - 0 1",        // pawn pinned on a diagonal
        "4k3/8/8/8/8/4b3/5P2/6K1 w - - 0 1",        // the pinned pawn can take its pinner
        "4k3/8/8/8/8/8/3p4/2QK4 b - - 0 1",         // nothing pinned, promotions
        "3rk3/8/8/8/3K4/8/8/8 w - - 0 1",           // check along a file: the king cannot step back
        "4k3/8/8/8/8/5n2/8/3rK3 w - - 0 1",         // double check
        "r3k2r/8/8/8/8/8/8/R3K1qR w KQkq - 0 1",    // castling in check and through attacked squares
        "r3k2r/8/8/8/8/8/6p1/R3K2R w KQkq - 0 1",   // a pawn covers f1
    };
    for (const auto& f : fen_della_suite("standard.epd")) posizioni.push_back(f);
    for (const auto& f : fen_della_suite("stockfish_perft_sh.epd")) posizioni.push_back(f);
    auto P = nuova_posizione();
    static tipo_divide blocco[PERFT_LISTA], foglia[PERFT_LISTA];
    int confronti = 0;
    for (const auto& f : posizioni) {
        imposta(P, f);
        for (int d = 1; d <= 3; d++) {
            const int k = perft_divide(P, d, blocco);
            ASSERT_EQ(perft_divide(P, d, foglia, true), k) << f << " depth " << d;
            for (int i = 0; i < k; i++) {
                EXPECT_EQ(blocco[i].mossa, foglia[i].mossa) << f << " depth " << d;
                EXPECT_EQ(blocco[i].foglie, foglia[i].foglie)
                    << f << " depth " << d << " move " << testo(blocco[i].mossa);
                confronti++;
            }
        }
    }
    EXPECT_GT(confronti, 5000);
}

TEST(Perft, StandardSuiteToDepth4) { verifica_suite("standard.epd", 1, 4); }

TEST(PerftLento, StandardSuiteDepth5) { verifica_suite("standard.epd", 5, 5); }
TEST(PerftLento, StandardSuiteDepth6) { verifica_suite("standard.epd", 6, 6); }
TEST(PerftLento, StockfishSuite) { verifica_suite("stockfish_perft_sh.epd", 1, 7); }

// The 960 start arrays a few moves in, Shredder castling fields. Depth 4
// counted in bulk takes about 4 s on one core (in two halves, for two
// cores; some 20 s under the address sanitizer); making every leaf at depth
// 4, about 30 s, is left to the slow suite.
TEST(Perft, FischerSuiteToDepth3) {
    Modo960 m;
    verifica_suite("fischer.epd", 1, 3);
}
TEST(Perft, FischerSuiteDepth4InBulkEven) {
    Modo960 m;
    verifica_suite("fischer.epd", 4, 4, 2, 0, true);
}
TEST(Perft, FischerSuiteDepth4InBulkOdd) {
    Modo960 m;
    verifica_suite("fischer.epd", 4, 4, 2, 1, true);
}
TEST(PerftLento, FischerSuiteDepth4) {
    Modo960 m;
    verifica_suite("fischer.epd", 4, 4);
}
TEST(PerftLento, FischerSuiteDepth5EveryTenth) {
    Modo960 m;
    verifica_suite("fischer.epd", 5, 5, 10);
}

// Divide counts of a position at one depth: root move text -> leaves.
using Divide = std::map<std::string, uint64_t>;

Divide nostro(tipo_posizione* P, int d, bool per_foglia) {
    static tipo_divide radice[PERFT_LISTA];
    Divide r;
    int k = perft_divide(P, d, radice, per_foglia);
    for (int i = 0; i < k; i++) r[testo(radice[i].mossa)] = radice[i].foglie;
    return r;
}

// One stockfish process for a batch: "go perft d" for each FEN and depth,
// parsed back in order.
std::vector<Divide> del_pari(const std::vector<std::string>& fen, int dmax, bool chess960 = false) {
    std::string in = chess960 ? "setoption name UCI_Chess960 value true\n" : "";
    for (const auto& f : fen)
        for (int d = 1; d <= dmax; d++) in += "position fen " + f + "\ngo perft " + std::to_string(d) + "\n";
    in += "quit\n";
    Esito e = esegui("/usr/games/stockfish", {}, in, 120);
    std::vector<Divide> v;
    Divide cur;
    for (const auto& r : righe(e.out)) {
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
        if (c == 4 || c == 5) cur[r.substr(0, c)] = std::stoull(r.substr(c + 2));
    }
    return v;
}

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

// Divide counts of every position at depths 1-3, ours (in bulk and per
// leaf) against stockfish's, batches of 100 positions to one stockfish
// process. Returns the number of positions and depths compared.
int confronta_con_stockfish(tipo_posizione* P, const std::vector<std::string>& posizioni, bool chess960) {
    const int D = 3;
    const size_t LOTTO = 100;
    int confronti = 0;
    for (size_t inizio = 0; inizio < posizioni.size(); inizio += LOTTO) {
        std::vector<std::string> lotto(posizioni.begin() + inizio,
                                       posizioni.begin() + std::min(posizioni.size(), inizio + LOTTO));
        auto pari = del_pari(lotto, D, chess960);
        EXPECT_EQ(pari.size(), lotto.size() * D) << "stockfish output was cut short";
        if (pari.size() != lotto.size() * D) return confronti;
        for (size_t i = 0; i < lotto.size(); i++)
            for (int d = 1; d <= D; d++) {
                imposta(P, lotto[i]);
                for (bool per_foglia : {false, true}) {
                    std::string diff = differenza(nostro(P, d, per_foglia), pari[i * D + d - 1]);
                    EXPECT_EQ(diff, "") << "position " << lotto[i] << " depth " << d
                                        << (per_foglia ? " per leaf" : " in bulk");
                }
                confronti++;
            }
    }
    return confronti;
}

// Ends a random walk on an en passant chance when one move gives it.
void gioca_doppio_passo(tipo_posizione* P) {
    for (uint32_t m : mosse_legali(P)) {
        fare(P, m);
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
            partita_casuale(P, caso, 1 + caso.sotto(giro < 2 ? 12 : 40));
            if (giro & 1) gioca_doppio_passo(P);
            if (!mosse_legali(P).empty()) posizioni.push_back(fen_di(P));
        }
    for (int i = 0; i < 40; i++) {
        imposta(P, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        partita_casuale(P, caso, 2 + caso.sotto(60));
        if (!mosse_legali(P).empty()) posizioni.push_back(fen_di(P));
    }
    ASSERT_GE(posizioni.size(), 500u);
    int con_ep = 0;
    for (const auto& f : posizioni) {
        std::stringstream ss(f);
        std::string campo[4];
        for (auto& c : campo) ss >> c;
        con_ep += campo[3] != "-";
    }
    EXPECT_GT(con_ep, 5) << "random play should reach some en passant positions";

    EXPECT_GE(confronta_con_stockfish(P, posizioni, false), 1500);
}

// Random games from random start arrays, against stockfish's counts with
// UCI_Chess960 on; castling is written as the king taking its rook on both
// sides. Some walks stop where a castling is possible, so that many of the
// compared trees hold castling at the root.
TEST(Perft, MatchesStockfishOnChess960RandomPlay) {
    if (access("/usr/games/stockfish", X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    Modo960 modo;
    auto P = nuova_posizione();
    Caso caso(9602026);
    std::vector<std::string> posizioni;
    int con_arrocco = 0;
    for (int i = 0; i < 320; i++) {
        imposta(P, fen960(caso.sotto(960)));
        mobilita(P);
        const int plies = 2 + caso.sotto(i % 3 ? 24 : 60);
        for (int j = 0; j < plies; j++) {
            auto v = mosse_legali(P);
            if (v.empty()) break;
            // Half of the walks castle whenever they can.
            uint32_t m = v[caso.sotto((int)v.size())];
            for (uint32_t x : v)
                if (i % 2 && (MOSSA_ARROCCO(x) || MOSSA_ARROCCO960(x))) m = x;
            fare(P, m);
            mobilita(P);
        }
        auto v = mosse_legali(P);
        if (v.empty()) continue;
        for (uint32_t x : v) con_arrocco += MOSSA_ARROCCO(x) || MOSSA_ARROCCO960(x);
        posizioni.push_back(fen_di(P));
    }
    ASSERT_GE(posizioni.size(), 300u);
    EXPECT_GT(con_arrocco, 30) << "random play should reach positions where castling is legal";

    EXPECT_GE(confronta_con_stockfish(P, posizioni, true), 900);
}

}  // namespace
