// The "position" command through the engine binary: FEN error texts, the
// validation's reasons, move-list errors, the accepted forms, long games, and
// a move list alone going on from the current position.
#include <gtest/gtest.h>

#include "comune/aiuto.h"
#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "eval/mobilita.h"
#include "frontend/partita.h"
#include "comune/processo.h"
#include "search/nodo_alto.h"

namespace {

const std::string INIZIO = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Errore {
    const char* input;
    const char* stderr_atteso;
};

void verifica_errori(const std::vector<Errore>& casi) {
    for (const auto& c : casi) {
        Esito e = motore(c.input);
        EXPECT_FALSE(e.scaduto) << c.input;
        EXPECT_EQ(e.status, 1) << c.input;
        EXPECT_EQ(e.err, c.stderr_atteso) << c.input;
    }
}

TEST(Posizione, FenErrorTexts) {
    verifica_errori({
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kqKQ - 0 1\n", "*** FEN ERR ***\nFEN oo kqKQ\n"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1\n", "*** FEN ERR ***\nFEN wb x\n"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1\n", "*** FEN ERR ***\nFEN ep e9\n"},
        {"position fen 55/8/8/8/8/8/8/8 w - - 0 1\n", "*** FEN ERR ***\nFEN 55/8/8/8/8/8/8/8 col: 10 tra: 7\n"},
        {"position fen 8/8/8/8/8/8/8/7/K w - - 0 1\n", "*** FEN ERR ***\nFEN 8/8/8/8/8/8/8/7/K col: 0 tra: -1\n"},
        {"position fen rnbqkbnrp/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
         "*** FEN ERR ***\nFEN rnbqkbnrp/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR col: 8 tra: 7 pez: 112\n"},
        {"position fen rnbqkbnx/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
         "*** FEN ERR ***\nFEN rnbqkbnx/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR col:7 tra:7 pez:120\n"},
        // Fewer fields at the end of the line: the missing words are empty.
        {"position fen 4k3/8/8/8/8/8/8/4K3\n", "*** FEN ERR ***\nFEN wb \n"},
        {"position fen 4k3/8/8/8/8/8/8/4K3 w\n", "*** FEN ERR ***\nFEN oo \n"},
    });
}

TEST(Posizione, ValidationReasonsInOrder) {
    const std::pair<const char*, const char*> casi[] = {
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "re bianco != 1"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "re bianco != 1"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "re nero != 1"},
        {"QQQQQQQQ/QQ6/8/8/8/8/8/k3K3 w - - 0 1", "donna bianca > 9"},
        {"qqqqqqqq/qq6/8/8/8/8/8/k3K3 w - - 0 1", "donna nera > 9"},
        {"RRRRRRRR/RRR5/8/8/8/8/8/k3K3 w - - 0 1", "torre bianco > 10"},
        {"rrrrrrrr/rrr5/8/8/8/8/8/k3K3 w - - 0 1", "torre nero > 10"},
        {"B1B1B1B1/1B1B1B1B/B1B5/8/8/8/8/k3K3 w - - 0 1", "chiaro bianco > 9"},
        {"b1b1b1b1/1b1b1b1b/b1b5/8/8/8/8/k3K3 w - - 0 1", "chiaro nero > 9"},
        {"1B1B1B1B/B1B1B1B1/1B1B4/8/8/8/8/k3K3 w - - 0 1", "scuro bianco > 9"},
        {"1b1b1b1b/b1b1b1b1/1b1b4/8/8/8/8/k3K3 w - - 0 1", "scuro nero > 9"},
        {"BBBBBBBB/BBB5/8/8/8/8/8/k3K3 w - - 0 1", "alfiere bianco > 10"},
        {"bbbbbbbb/bbb5/8/8/8/8/8/k3K3 w - - 0 1", "alfiere nero > 10"},
        {"NNNNNNNN/NNN5/8/8/8/8/8/k3K3 w - - 0 1", "cavallo bianco > 10"},
        {"nnnnnnnn/nnn5/8/8/8/8/8/k3K3 w - - 0 1", "cavallo nero > 10"},
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "pedone bianco > 8"},
        {"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "pedone nero > 8"},
        {"4k3/8/8/8/NNNNNNNN/8/PPPPPPPP/4K3 w - - 0 1", "pezzo bianco > 16"},
        {"4k3/pppppppp/8/nnnnnnnn/8/8/8/4K3 w - - 0 1", "pezzo nero > 16"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pedone traversa prima o ottava"},
        {"4k3/8/8/8/8/8/8/4K2p w - - 0 1", "pedone traversa prima o ottava"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "arrocco illegale"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", nullptr},
        {"r3k2r/8/8/8/8/8/8/R4K1R w kq - 0 1", nullptr},
        {"r3k2r/8/8/8/8/8/8/R4K1R w Kkq - 0 1", "arrocco illegale"},
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQq - 0 1", "arrocco illegale"},
        {"4k3/8/8/8/8/8/8/4RK2 w - - 0 1", "bianco cattura re"},
        {"8/8/8/8/8/8/8/Kk6 w - - 0 1", "bianco cattura re"},
        {"4kr2/8/8/8/8/8/8/5K2 b - - 0 1", "nero catture re"},
    };
    std::vector<Errore> errori;
    std::vector<std::string> testi;
    testi.reserve(2 * std::size(casi));
    for (const auto& [fen, motivo] : casi) {
        testi.push_back(std::string("position fen ") + fen + "\nisready\n");
        const std::string& in = testi.back();
        if (!motivo) {
            Esito e = motore(in);
            EXPECT_EQ(e.status, 0) << fen;
            EXPECT_EQ(e.err, "") << fen;
            continue;
        }
        testi.push_back(std::string("*** ERRORE ***\nerrore posizionale: ") + motivo + "\n");
        errori.push_back({in.c_str(), testi.back().c_str()});
    }
    verifica_errori(errori);
}

TEST(Posizione, MoveListErrors) {
    verifica_errori({
        // Castling is not generated while pieces stand between.
        {"position startpos moves e1g1\n", "*** ERRORE ***\nmoves? e1g1\n"},
        // A capital letter is no promotion; a promotion needs its letter.
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8Q\n", "*** ERRORE ***\nmoves? b7b8Q\n"},
        {"position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8\n", "*** ERRORE ***\nmoves? b7b8\n"},
        {"position startpos moves e2e4 e2e4\n", "*** ERRORE ***\nmoves? e2e4\n"},
        {"position startpos moves e2e5\n", "*** ERRORE ***\nmoves? e2e5\n"},
        {"position startpos moves e2\n", "*** ERRORE ***\nmoves? e2\n"},
        // Squares off the board encode nothing (i1 is not a2).
        {"position startpos moves i1a3\n", "*** ERRORE ***\nmoves? i1a3\n"},
        // A pinned piece's move is generated but leaves the king attacked.
        {"position fen 4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1 moves e2d3\n", "*** ERRORE ***\nmoves? e2d3\n"},
        // En passant that opens the rank to the own king.
        {"position fen 8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1 moves b5c6\n", "*** ERRORE ***\nmoves? b5c6\n"},
    });
}

TEST(Posizione, AcceptedCommands) {
    const char* casi[] = {
        "position startpos\n",
        "position startpos \n",
        "position startpos moves\n",
        "position startpos moves \n",
        "position startpos moves e2e4  e7e5   g1f3\n",
        "position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6 g8h6 f6g7 e8f7 g7h8q\n",
        "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1\n",
        "position fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8n e8e7 b8a6\n",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
        "position fen  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  w  KQkq  -  0  1  moves  e2e4\n",
        // Four fields: "moves" and the first move fill the last two, so the
        // list is not played (else the second e2e4 would fail).
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4 e2e4\n",
        // An unknown first word sets nothing up; it is not "moves".
        "position foo moves e2e5\n",
        "position\n",
    };
    for (const char* c : casi) {
        Esito e = motore(std::string(c) + "isready\n");
        EXPECT_EQ(e.status, 0) << c;
        EXPECT_EQ(e.err, "") << c;
        EXPECT_NE(e.out.find("readyok\n"), std::string::npos) << c;
    }
}

std::string mosse_di(const std::vector<uint32_t>& v) {
    std::string s;
    for (uint32_t m : v) s += " " + testo(m);
    return s;
}

TEST(Posizione, LongGames) {
    auto P = nuova_posizione();
    // A 300-ply legal game from random play.
    std::vector<uint32_t> partita;
    for (uint64_t seme = 1; partita.size() < 300; seme++) {
        imposta(P, INIZIO);
        Caso caso(seme);
        partita = partita_casuale(P, caso, 300);
    }
    const uint64_t chiave = P->DIN->Zobrist;
    const std::string comando = "position startpos moves" + mosse_di(partita);
    Esito e = motore(comando + "\nisready\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.err, "");
    EXPECT_NE(e.out.find("readyok\n"), std::string::npos);
    // The same through the command in this process.
    auto Q = nuova_posizione();
    posizionale_inizializzazione(Q, comando.c_str() + 9);
    EXPECT_EQ(Q->DIN - Q->din_iniz, 300);
    EXPECT_EQ(Q->DIN->Zobrist, chiave);
    EXPECT_EQ(Q->height, 0);
    EXPECT_EQ(Q->mucchio_altezzo, 300u);
    EXPECT_EQ(Q->MUCCHIO[300], chiave);
    EXPECT_EQ(Q->MUCCHIO[0], Q->din_iniz->Zobrist);
    EXPECT_EQ(bordo_legittimo, 1);

    // Knights back and forth: as long as wanted.
    auto navetta = [](int plies) {
        const char* giro[4] = {" g1f3", " g8f6", " f3g1", " f6g8"};
        std::string s = "position startpos moves";
        for (int i = 0; i < plies; i++) s += giro[i % 4];
        return s + "\n";
    };
    // The longest accepted game, three times over: the records and the
    // repetition stack never grow past it.
    e = motore(navetta(PARTITA_MASSIMA) + navetta(PARTITA_MASSIMA) + navetta(PARTITA_MASSIMA) + "isready\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.err, "");
    EXPECT_NE(e.out.find("readyok\n"), std::string::npos);
    posizionale_inizializzazione(Q, navetta(PARTITA_MASSIMA).c_str() + 9);
    EXPECT_EQ(Q->mucchio_altezzo, (uint64_t)PARTITA_MASSIMA);
    posizionale_inizializzazione(Q, navetta(PARTITA_MASSIMA).c_str() + 9);
    EXPECT_EQ(Q->mucchio_altezzo, (uint64_t)PARTITA_MASSIMA);
    // One ply more, or 9000, is refused with a message.
    for (int n : {PARTITA_MASSIMA + 1, 9000}) {
        e = motore(navetta(n) + "isready\n");
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.err, "*** ERRORE ***\nmoves: game too long, more than 8192 plies\n");
        EXPECT_EQ(e.out.find("readyok"), std::string::npos);
    }
}

TEST(Posizione, MovesAloneGoOnFromTheCurrentPosition) {
    auto P = nuova_posizione();
    posizionale_inizializzazione(P, "startpos moves e2e4 e7e5");
    const uint64_t chiave = P->DIN->Zobrist;
    posizionale_inizializzazione(P, "startpos moves e2e4");
    posizionale_inizializzazione(P, "moves e7e5");
    EXPECT_EQ(P->DIN - P->din_iniz, 2);
    EXPECT_EQ(P->DIN->Zobrist, chiave);
    EXPECT_EQ(P->mucchio_altezzo, 2u);
    EXPECT_EQ(P->MUCCHIO[2], chiave);
    posizionale_inizializzazione(P, "foo moves g1f3");
    EXPECT_EQ(P->DIN->Zobrist, chiave);

    // In the engine: the second e2e4 would be Black's.
    Esito e = motore("position moves e2e4\nposition moves e7e5\nposition moves e2e4\nisready\n");
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, "*** ERRORE ***\nmoves? e2e4\n");

    // After a search the repetition stack still counts the game before the
    // root record: going on past the longest game is refused, not overrun.
    std::string lunga = "position startpos moves";
    const char* giro[4] = {" g1f3", " g8f6", " f3g1", " f6g8"};
    for (int i = 0; i < PARTITA_MASSIMA; i++) lunga += giro[i % 4];
    e = motore(lunga + "\ngo depth 1\nposition moves g1f3\nisready\n");
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, "*** ERRORE ***\nmoves: game too long, more than 8192 plies\n");
    EXPECT_NE(e.out.find("bestmove"), std::string::npos);
    e = motore("position startpos moves e2e4\ngo depth 1\nposition moves g8f6\nisready\n");
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.err, "");
    EXPECT_NE(e.out.find("readyok\n"), std::string::npos);
}

}  // namespace
