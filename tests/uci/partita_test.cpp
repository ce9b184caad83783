// The whole "go" road through the engine binary: searches, their lines and
// limits, the commands that act during a search, and a game against itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/posizione.h"
#include "comune/dialogo.h"
#include "frontend/cerca.h"
#include "comune/partita_aiuto.h"
#include "search/guida.h"
#include "search/nodo_alto.h"

namespace {

std::vector<std::string> uscita(const std::string& input, double secondi = 60) {
    Esito e = motore(input, secondi);
    EXPECT_FALSE(e.scaduto) << input;
    EXPECT_EQ(e.status, 0) << input;
    EXPECT_EQ(e.err, "") << input;
    return dopo_banner(e.out);
}

TEST(Partita, GoDepthOnSeveralPositions) {
    const char* posizioni[] = {
        "startpos",
        "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5",
        "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "fen rnbqk1nr/pppp1ppp/8/4p3/1b1P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 3",  // in check
        "fen 8/8/8/8/8/5k2/8/4K2q w - - 0 1",                                   // in check
        "fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1",                                  // promotion
        "fen 2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    };
    for (const char* p : posizioni) {
        auto v = uscita(std::string("position ") + p + "\ngo depth 4\n");
        std::string bm = controlla_ricerca(v, 4);
        posizione_qui(p);
        EXPECT_TRUE(contiene(legali(), bm)) << p << " " << bm;
        // The "hash" line is the key after the best move, signed.
        std::string dopo = std::string(p) + (std::string(p).find(" moves ") == std::string::npos ? " moves " : " ") + bm;
        posizione_qui(dopo);
        EXPECT_EQ(v[v.size() - 2], "hash " + std::to_string((long long)ROOT_POSIZIONE0.DIN->Zobrist)) << dopo;
        // One "info depth" line per iteration.
        int iterazioni = 0;
        for (auto& r : v) iterazioni += riga_profondita(r);
        EXPECT_GE(iterazioni, 4) << p;
    }
}

TEST(Partita, MateInOneAndNoMoveAtAll) {
    auto v = uscita("position fen k7/8/1K6/8/8/8/8/7R w - - 0 1\ngo depth 3\n");
    EXPECT_EQ(v.back(), "bestmove h1h8");
    EXPECT_NE(v[v.size() - 3].find(" score mate 1 "), std::string::npos) << v[v.size() - 3];

    struct {
        const char* fen;
        const char* punteggio;
    } casi[] = {
        // Checkmated (scholar's mate, fool's mate) and stalemated sides to move.
        {"r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4", "score mate 0"},
        {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "score mate 0"},
        {"8/8/8/8/8/6k1/6p1/6K1 w - - 0 1", "score cp 0"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "score cp 0"},
    };
    for (auto& c : casi) {
        auto w = uscita(std::string("position fen ") + c.fen + "\ngo depth 5\n");
        ASSERT_EQ(w.size(), 2u) << c.fen;
        Info info;
        EXPECT_TRUE(riga_info(w[0], &info)) << w[0];
        EXPECT_EQ(info.limite + " " + info.tipo + " " + std::to_string(info.valu), c.punteggio) << w[0];
        EXPECT_EQ(info.profondita, 0) << w[0];
        EXPECT_EQ(info.pv, "NULL") << w[0];
        EXPECT_EQ(w[1], "bestmove NULL") << c.fen;
    }
}

TEST(Partita, AnalysisDrawsOnlyOnAPositionSeenTwice) {
    // White, a rook and more down, can only shuffle its king; a1b1 leads back
    // to the position after the first move of the game.
    const std::string fen = "position fen 7k/7r/7r/8/8/8/8/K7 w - - 0 1 moves ";
    const std::string giro = "a1b1 h7g7 b1a1 g7h7 ";
    auto finale = [](const std::vector<std::string>& v) { return v[v.size() - 3]; };

    // With a clock a single earlier occurrence is a draw.
    auto v = uscita(fen + giro + "\ngo wtime 100000 btime 100000 depth 1\n");
    EXPECT_EQ(v.back(), "bestmove a1b1");
    EXPECT_NE(finale(v).find(" score cp 0 "), std::string::npos) << finale(v);
    // In analysis it is not...
    v = uscita(fen + giro + "\ngo depth 1\n");
    EXPECT_EQ(finale(v).find(" score cp 0 "), std::string::npos) << finale(v);
    // ...but two are.
    v = uscita(fen + giro + giro + "\ngo depth 1\n");
    EXPECT_EQ(v.back(), "bestmove a1b1");
    EXPECT_NE(finale(v).find(" score cp 0 "), std::string::npos) << finale(v);
}

// Time from sending `comando` until the bestmove line, in seconds.
double tempo_risposta(Dialogo& d, const std::string& posizione_cmd, const std::string& comando,
                      std::vector<std::string>* righe_lette = nullptr) {
    d.scrivi(posizione_cmd + "\nisready\n");
    EXPECT_TRUE(d.aspetta("readyok", 10));
    double t0 = adesso_secondi();
    d.scrivi(comando + "\n");
    EXPECT_TRUE(d.aspetta("bestmove", 30, righe_lette)) << comando;
    return adesso_secondi() - t0;
}

TEST(Partita, MovetimeAndClockTimes) {
    Dialogo d(ZOLVANE_BIN);
    std::vector<std::string> r;
    double t = tempo_risposta(d, "position startpos", "go movetime 500", &r);
    EXPECT_GT(t, 0.45);
    EXPECT_LT(t, 2.0);
    std::string bm = controlla_ricerca(r);
    posizione_qui("startpos");
    EXPECT_TRUE(contiene(legali(), bm));

    // 2 s each: the hard limit is 0.99 s (an iteration ending after 34 ms
    // or 45 ms stops the search unless the root is contested or in trouble).
    t = tempo_risposta(d, "position startpos moves e2e4", "go wtime 2000 btime 2000");
    EXPECT_LT(t, 2.5);
    // 100 ms left: the hard limit is 40 ms.
    t = tempo_risposta(d, "position startpos moves e2e4 e7e5", "go wtime 100 btime 100");
    EXPECT_LT(t, 1.0);
    // Black's clock counts when Black is to move, and only White's increment is White's.
    t = tempo_risposta(d, "position startpos moves e2e4", "go wtime 1000000 btime 100 winc 100000");
    EXPECT_LT(t, 1.0);
    EXPECT_EQ(d.fine(10), 0);
}

// Answers "at once" are given generous bounds: sanitizer builds and loaded
// machines poll the input far less often than an optimised idle one.
TEST(Partita, StopIsreadyQuitAndNewGameDuringASearch) {
    {
        // "go infinite" runs until "stop".
        Dialogo d(ZOLVANE_BIN);
        d.scrivi("position startpos\ngo infinite\n");
        std::vector<std::string> r;
        EXPECT_FALSE(d.aspetta("bestmove", 0.5, &r));
        // "isready" is answered at once and the search goes on.
        d.scrivi("isready\n");
        r.clear();
        EXPECT_TRUE(d.aspetta("readyok", 5, &r));
        for (auto& x : r) EXPECT_EQ(x.rfind("bestmove", 0), std::string::npos);
        // Commands other than the four are dropped while searching.
        d.scrivi("position fen 8/8/8/8/8/5k2/8/4K2q w - - 0 1\nuci\n");
        EXPECT_FALSE(d.aspetta("id name", 0.3));
        r.clear();
        d.scrivi("stop\n");
        EXPECT_TRUE(d.aspetta("bestmove", 5, &r));
        controlla_ricerca(r);
        // The same root again (the dropped "position" did nothing).
        r.clear();
        d.scrivi("go depth 2\n");
        EXPECT_TRUE(d.aspetta("bestmove", 10, &r));
        posizione_qui("startpos");
        EXPECT_TRUE(contiene(legali(), controlla_ricerca(r)));
        EXPECT_EQ(d.fine(10), 0);
    }
    {
        // A "stop" in the same write as its "go" is seen.
        Dialogo d(ZOLVANE_BIN);
        d.scrivi("position startpos\ngo infinite\nstop\n");
        EXPECT_TRUE(d.aspetta("bestmove", 5));
        EXPECT_EQ(d.fine(10), 0);
    }
    {
        // "quit" ends the process at once, without a bestmove.
        Dialogo d(ZOLVANE_BIN);
        d.scrivi("position startpos\ngo infinite\n");
        EXPECT_FALSE(d.aspetta("bestmove", 0.3));
        d.scrivi("quit\n");
        double t0 = adesso_secondi();
        EXPECT_EQ(d.fine(5), 0);
        EXPECT_LT(adesso_secondi() - t0, 5);
        for (auto& x : righe(d.resto)) EXPECT_EQ(x.rfind("bestmove", 0), std::string::npos) << x;
        for (auto& x : d.tutte) EXPECT_EQ(x.rfind("bestmove", 0), std::string::npos) << x;
    }
    {
        // "ucinewgame" ends a search like "stop" and does nothing else: the
        // next search is of the same position, Black to move.
        Dialogo d(ZOLVANE_BIN);
        d.scrivi("position startpos moves e2e4\ngo infinite\n");
        EXPECT_FALSE(d.aspetta("bestmove", 0.3));
        d.scrivi("ucinewgame\n");
        EXPECT_TRUE(d.aspetta("bestmove", 5));
        std::vector<std::string> r;
        d.scrivi("go depth 2\n");
        EXPECT_TRUE(d.aspetta("bestmove", 10, &r));
        posizione_qui("startpos moves e2e4");
        EXPECT_TRUE(contiene(legali(), controlla_ricerca(r)));
        EXPECT_EQ(d.fine(10), 0);
    }
}

TEST(Partita, EndOfInputLetsALimitedSearchFinish) {
    // Input ends right after "go": the search still runs to its depth.
    auto v = uscita("position startpos\ngo depth 5\n");
    controlla_ricerca(v, 5);
    // An infinite search is ended by the end of input, which no stop can follow.
    v = uscita("position startpos\ngo infinite\n", 10);
    controlla_ricerca(v);
}

TEST(Partita, CurrmoveLinesOnlyInAnalysisFromTwelvePlies) {
    const std::string pos = "position fen 8/5k2/8/8/8/8/1R6/4K3 w - - 0 1\n";
    auto v = uscita(pos + "go depth 12\n");
    controlla_ricerca(v, 12);
    int profondita = 0, righe_mossa = 0, numero_atteso = 1;
    for (auto& r : v) {
        auto w = parole(r);
        if (riga_profondita(r)) {
            profondita = std::stoi(w[2]);
            numero_atteso = 1;
        }
        if (r.rfind("info currmove ", 0) != 0) continue;
        righe_mossa++;
        EXPECT_EQ(profondita, 12) << r;
        ASSERT_EQ(w.size(), 5u) << r;
        EXPECT_TRUE(mossa_testo(w[2])) << r;
        EXPECT_EQ(w[3], "currmovenumber") << r;
        EXPECT_EQ(w[4], std::to_string(numero_atteso++)) << r;
    }
    EXPECT_GT(righe_mossa, 0);
    v = uscita(pos + "go wtime 1000000 btime 1000000 depth 12\n");
    controlla_ricerca(v, 12);
    for (auto& r : v) EXPECT_EQ(r.rfind("info currmove", 0), std::string::npos) << r;
}

// After 1.e4 e5 2.Nf3 Nc6 the search expects 3.d4 exd4 and has stored an
// exact result for the position after them; once that comes, the recapture
// is played at once, without an iteration, when nothing else comes within
// 50 of it. Never in analysis.
TEST(Partita, QuickDecisionFromTheTable) {
    const std::string prima = "position fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    const std::string dopo = prima + " moves d2d4 e5d4";
    const std::string orologio = "go wtime 10000000 btime 10000000 depth 9";
    for (bool analisi : {false, true}) {
        Dialogo d(ZOLVANE_BIN);
        std::vector<std::string> r;
        tempo_risposta(d, prima, orologio, &r);
        EXPECT_EQ(r.back(), "bestmove d2d4");
        r.clear();
        tempo_risposta(d, dopo, analisi ? "go depth 9" : orologio, &r);
        controlla_ricerca(r, analisi ? 9 : 7);
        EXPECT_EQ(r.back(), "bestmove f3d4");
        int iterazioni = 0;
        for (auto& x : r) iterazioni += riga_profondita(x);
        // Each iteration, and each re-search of one, prints "info depth".
        EXPECT_EQ(iterazioni >= 9, analisi) << iterazioni;
        EXPECT_EQ(iterazioni == 0, !analisi) << iterazioni;
        EXPECT_EQ(d.fine(10), 0);
    }
}

TEST(Partita, LinesDroppedDuringASearchStayDropped) {
    // "uci" arrives during the search (read at the end of the first
    // iteration) and is dropped; it does not run once the search is over.
    auto v = uscita("position startpos\ngo depth 3\nuci\n");
    controlla_ricerca(v, 3);
}

TEST(Partita, StatusLineOncePerSecond) {
    Dialogo d(ZOLVANE_BIN);
    std::vector<std::string> r;
    tempo_risposta(d, "position startpos", "go movetime 2300", &r);
    int stato = 0;
    for (auto& x : r) stato += riga_stato(x);
    EXPECT_EQ(stato, 2);
    EXPECT_EQ(d.fine(10), 0);
}

// Both sides played by the engine through one process, every move checked
// against the legal moves of the engine's own generators. A game that ends
// early in a mate or stalemate must end in a position without legal moves;
// then the next game starts from another opening, until one game has
// reached 150 plies.
TEST(Partita, SelfPlayGameOf150Plies) {
    const char* aperture[] = {
        "startpos",
        "fen rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
        "fen rnbqkb1r/pppppppp/5n2/8/2PP4/8/PP2PPPP/RNBQKBNR b KQkq - 0 2",
        "fen rnbqkbnr/ppp1pppp/8/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R b KQkq - 1 2",
    };
    Dialogo d(ZOLVANE_BIN);
    int piu_lunga = 0;
    for (const char* apertura : aperture) {
        d.scrivi("ucinewgame\nisready\n");
        ASSERT_TRUE(d.aspetta("readyok", 10));
        std::string mosse;
        int ply = 0;
        for (; ply < 150; ply++) {
            std::string pos = std::string(apertura) + (mosse.empty() ? "" : " moves" + mosse);
            std::vector<std::string> r;
            d.scrivi("position " + pos + "\ngo movetime 20\n");
            ASSERT_TRUE(d.aspetta("bestmove", 10, &r)) << pos;
            std::string bm = r.back().substr(9);
            posizione_qui(pos);
            auto l = legali();
            if (l.empty()) {
                EXPECT_EQ(bm, "NULL") << pos;
                break;
            }
            ASSERT_TRUE(contiene(l, bm)) << pos << ": " << bm;
            mosse += " " + bm;
        }
        piu_lunga = std::max(piu_lunga, ply);
        if (ply == 150) break;
    }
    EXPECT_EQ(piu_lunga, 150);
    EXPECT_EQ(d.fine(10), 0);
}

}  // namespace
