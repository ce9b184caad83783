// `zolvane-tool book`: the entries of each position in file order, moves as
// the engine plays them, from arguments and from standard input; an entry
// that is no legal move; a file that is no book.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/posizione.h"
#include "comune/libro_aiuto.h"
#include "comune/processo.h"

namespace {

// zolvane-tool book: every entry in file order, as the engine plays it.
TEST(StrumentoBook, VociInOrdineComeLeGiocaIlMotore) {
    const std::vector<std::string> fen = {
        FEN_INIZIALE,
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
        "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
        "r1bqkb1r/pppp1ppp/2n2n2/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
    };
    const std::vector<std::string> attese = {
        "moves e2e4:10 d2d4:3 c2c4:1 g1f3:1",
        "moves c7c5:3 e7e5:2 e7e6:1",
        "moves e5f6:2",
        "moves e1g1:1",
        "moves none",
    };
    std::vector<std::string> argomenti = {"book", libro_piccolo()};
    std::string righe_fen;
    for (const std::string& f : fen) argomenti.push_back(f), righe_fen += f + "\n";
    Esito e = esegui(ZOLVANE_TOOL, argomenti, "", 60 * LENTEZZA);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(righe(e.out), attese);
    e = esegui(ZOLVANE_TOOL, {"book", libro_piccolo()}, righe_fen, 60 * LENTEZZA);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(righe(e.out), attese);

    // An entry that names no legal move is shown as the file writes it.
    CartellaLibri c;
    ASSERT_FALSE(c.nome.empty());
    const uint64_t K = chiave_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    scrivi_libro(c.file("a.bin"), {{K, grezza("e1h1"), 4}, {K, grezza("e1g1"), 3}, {K, grezza("a1a8"), 2}});
    e = esegui(ZOLVANE_TOOL, {"book", c.file("a.bin"), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"}, "", 60 * LENTEZZA);
    EXPECT_EQ(e.out, "moves e1g1:4 e1g1?:3 a1a8:2\n");
    e = esegui(ZOLVANE_TOOL, {"book", c.nome, FEN_INIZIALE}, "", 60 * LENTEZZA);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err, "book " + c.nome + ": is a directory\n");
}

}  // namespace
