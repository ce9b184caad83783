// Moves read from standard algebraic notation, as PGN files write them.
#include <gtest/gtest.h>

#include "board/posizione.h"
#include "comune/aiuto.h"
#include "movegen/mossa_san.h"

namespace {

// With the king on e1, Rd1 can only be a1d1, since the king blocks the h1 rook; with rooks on a1
// and f1 both reach d1, so plain Rd1 must yield nothing and the file letter decides. Kg1 must
// yield nothing although castling e1g1 is legal there.
TEST(MossaSan, MosseDiUnaPartita) {
    prepara();
    Posizione P = nuova_posizione();
    struct Voce {
        const char* fen;
        const char* san;
        const char* uci;  // "" when no legal move or more than one fits
    } casi[] = {
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1", "O-O-O", "e8c8"},
        {"r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "Kg1", ""},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=Q+", "b7b8q"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=N", "b7b8n"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "Rd1", "a1d1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rd1", ""},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rad1", "a1d1"},
        {"4k3/8/8/8/8/8/8/R4RK1 w - - 0 1", "Rfd1!?", "f1d1"},
        {FEN_INIZIALE, "Nf3", "g1f3"},
        {FEN_INIZIALE, "e5", ""},
    };
    for (const Voce& c : casi) {
        imposta(P, c.fen);
        const uint32_t m = mossa_da_san(P, c.san);
        // Zero stands for no move and becomes the empty text of the table, so testo is called only
        // on a real move.
        EXPECT_EQ(m ? testo(m) : "", c.uci) << c.fen << " " << c.san;
    }
}
}  // namespace
