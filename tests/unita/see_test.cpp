// Static exchange test on its edge cases.
#include <gtest/gtest.h>

#include <string>

#include "comune/mosse_aiuto.h"
#include "movegen/SEE.h"

using namespace mosse_aiuto;

namespace {

// Picks the routine from the side to move that the FEN gives, so one helper serves both a table
// row and its mirrored form. The answer is only pass or fail, so these tests pin down the verdict
// of an exchange and not its size.
bool see(const std::string& fen, const std::string& m) {
    tipo_posizione* P = posizione(fen);
    return P->bianco_en_mossa ? SEE_bianca(P, mossa(m)) : SEE_nera(P, mossa(m));
}

// One row of the table. The move is written as from-square and to-square, with a letter added for
// a promotion, as in e7e8q.
struct CasoSEE {
    const char* nome;
    const char* fen;
    const char* mossa;
    // True is not the same as losing no material: in the even trade e4d5, c6 takes back, a pawn
    // has gone for a pawn, and the row still expects false.
    bool passa;
};

// White to move; every case is also checked with colours exchanged.
const CasoSEE casi_see[] = {
    {"queen takes pawn defended by pawn", "4k3/8/3p4/4p3/8/8/8/4Q1K1 w - - 0 1", "e1e5", false},
    {"rook takes knight defended by knight", "4k3/8/5n2/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", false},
    {"... with a pawn as second attacker", "4k3/8/5n2/3n4/4P3/8/8/3RK3 w - - 0 1", "d1d5", true},
    {"pinned pawn recaptures along its pin line", "7k/8/8/4p3/8/8/1B2N3/K7 w - - 0 1", "e2d4", false},
    {"pinned pawn cannot recapture off its line", "7k/8/8/4p3/8/8/1B2N3/K7 w - - 0 1", "e2f4", true},
    {"the mover is the pinner of the defender", "4k3/8/4n3/8/4R2R/8/8/4K3 w - - 0 1", "e4f4", false},
    {"another piece pins the defender", "4k3/8/4n3/8/4R2R/8/8/4K3 w - - 0 1", "h4f4", true},
    {"x-ray queen behind the bishop", "4k3/8/5n2/3p4/8/1B6/Q7/4K3 w - - 0 1", "b3d5", true},
    {"... and without the queen", "4k3/8/5n2/3p4/8/1B6/8/4K3 w - - 0 1", "b3d5", false},
    {"x-ray rook behind a recapturing rook", "3r2k1/3r4/8/3p4/8/2NR4/8/6K1 w - - 0 1", "c3d5", false},
    {"x-rays behind both sides' recapturers", "3r2k1/3r4/8/3p4/8/2NR4/8/3Q2K1 w - - 0 1", "c3d5", true},
    {"no rook behind the recapturer", "6k1/3r4/8/3p4/8/2NR4/8/6K1 w - - 0 1", "c3d5", true},
    {"a pawn recapture uncovers nothing", "7k/5q2/4p3/3n4/8/1B6/8/3R2K1 w - - 0 1", "b3d5", true},
    {"king takes a pawn defended by a pawn", "4k3/8/8/8/5p2/4p3/4K3/8 w - - 0 1", "e2e3", false},
    {"king takes a pawn defended by a rook", "4k3/4r3/8/8/8/4p3/4K3/8 w - - 0 1", "e2e3", false},
    {"king takes an undefended pawn", "4k3/8/8/8/8/4p3/4K3/8 w - - 0 1", "e2e3", true},
    {"king steps onto an attacked square", "4k3/8/8/8/8/8/4K3/3r4 w - - 0 1", "e2e1", false},
    {"unsupported promotion push onto an attacked square", "3r3k/4P3/8/8/8/8/8/5K2 w - - 0 1", "e7e8q", false},
    {"promotion push supported from behind", "3r3k/4P3/8/8/8/8/8/4RK2 w - - 0 1", "e7e8q", true},
    {"quiet knight move onto a square a pawn attacks", "4k3/8/8/8/4p3/8/8/1N2K3 w - - 0 1", "b1d3", false},
    {"quiet knight move onto a safe square", "4k3/8/8/8/4p3/8/8/1N2K3 w - - 0 1", "b1c3", true},
    // The loop needs a second attacker of the mover even for an even trade.
    {"even trade with nothing behind", "4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", false},
    {"en passant counts as a pawn move to an empty square", "4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", false},
};

// Neighbouring rows often differ by a single piece, so a broken rule shows as one row of a pair
// failing. With the queen on a2, b3d5 wins a pawn, loses the bishop to the knight and wins that
// knight back, so it passes; without her the bishop is gone for a pawn.
TEST(SEE, CasiLimite) {
    for (const CasoSEE& c : casi_see) {
        EXPECT_EQ(see(c.fen, c.mossa), c.passa) << c.nome << ": " << c.fen << " " << c.mossa;
        // FEN and move have to be mirrored together, or the move would no longer fit the board. As
        // the rows have White to move, this second check is the one that reaches SEE_nera, with
        // the same expected verdict.
        const std::string f = specchio_fen(c.fen), m = specchio_mossa(c.mossa);
        EXPECT_EQ(see(f, m), c.passa) << "mirrored " << c.nome << ": " << f << " " << m;
    }
}

}  // namespace
