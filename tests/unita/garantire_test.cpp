// The validity check for moves taken from tables.
#include <gtest/gtest.h>

#include <set>

#include "movegen/perft.h"
#include "comune/aiuto.h"
#include "board/mossa_garantire.h"

namespace {

// Reads two characters, file letter then rank digit, and counts the squares from a1 = 0 along the
// ranks: e4 gives 4 + 8 * 3 = 28. It does not look for the end of the string, so a pointer into
// the middle of a move text works too.
int quadretto(const char* t) { return (t[0] - 'a') + 8 * (t[1] - '1'); }
uint32_t mossa(const char* t, uint32_t codice = 0) {
    // Target in bits 0 to 5, origin in bits 6 to 11, special code from bit 12 up: e2e4 is 12 * 64
    // + 28 = 796. A promotion letter in the text would be ignored; the piece has to come in
    // through codice.
    return codice | (uint32_t)quadretto(t) << 6 | (uint32_t)quadretto(t + 2);
}

// mobilita runs on each call, so a test may set up a position or play a move and ask at once. The
// side to move picks the routine.
bool garantire(tipo_posizione* P, uint32_t m) {
    mobilita(P);
    return P->bianco_en_mossa ? garantire_bianco(P, m) : garantire_nero(P, m);
}

// Asks for the verdict on one move per row. Many rows differ from a neighbour in one detail, which
// pins a refusal to that detail. Accepted does not mean legal: d2b3 passes though the rook on a1
// still checks the king on e1, while a king step onto an attacked square is refused.
TEST(Garantire, EdgeCases) {
    const struct {
        const char* fen;
        uint32_t mossa;
        bool atteso;
        const char* perche;
    } casi[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", mossa("e4f6"), false, "the origin holds a pawn, not a knight"},
        {"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", mossa("e4f6"), true, "a knight move"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", mossa("e2e4"), true, "double step"},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", mossa("e2e4"), false, "double step over a piece"},
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", mossa("e2e4"), false, "double step onto a black piece"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", mossa("e2e3", 0x2000), true, "code 2 on a pawn counts as 0"},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", mossa("e1e2"), false, "king onto an attacked square"},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", mossa("e1d2"), true, "king takes an undefended rook"},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", mossa("e1f1"), true, "free king step"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", mossa("e1g1", flag_arrocco), true, "short castling"},
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", mossa("e1g1", flag_arrocco), false, "short right gone"},
        {"4k3/8/8/8/8/8/8/R3KB1R w KQ - 0 1", mossa("e1g1", flag_arrocco), false, "f1 occupied"},
        {"4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1", mossa("e1g1", flag_arrocco), false, "f1 attacked"},
        {"4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1", mossa("e1g1", flag_arrocco), false, "g1 attacked"},
        {"4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1", mossa("e1c1", flag_arrocco), true, "b1 may be attacked"},
        {"4k3/8/8/8/8/8/2r5/R3K2R w KQ - 0 1", mossa("e1c1", flag_arrocco), false, "c1 attacked"},
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", mossa("e1c1", flag_arrocco), false, "b1 occupied"},
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", mossa("e8c8", flag_arrocco), true, "Black long castling"},
        {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", mossa("e8g8", flag_arrocco), false, "f8 attacked"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", mossa("b7b8"), false, "last rank needs a promotion code"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", mossa("b7b8", flag_promozione_torre), true, "promotion"},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", mossa("b2b1", flag_promozione_donna), true, "Black promotion"},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", mossa("b2b1"), false, "Black last rank needs a code"},
        {"4k3/8/8/8/8/8/3N4/r3K3 w - - 0 1", mossa("d2b3"), true, "pseudo-legality only"},
        {"4k3/8/8/8/8/8/3r4/3RK3 w - - 0 1", mossa("d1d2"), true, "rook captures"},
        {"4k3/8/8/8/8/8/3r4/3RK3 w - - 0 1", mossa("d1d3"), false, "rook cannot pass a piece"},
        {"3k4/8/8/8/8/8/4Q3/4K3 w - - 0 1", mossa("e2a6"), true, "queen on a diagonal"},
        {"3k4/8/8/8/8/8/4Q3/4K3 w - - 0 1", mossa("e2d4"), false, "queen off her lines"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", mossa("e5d6", flag_en_passant), true, "en passant"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", mossa("e5d6", flag_en_passant), false, "en passant not open"},
        // Codes that belong to pawn moves only: a wrong piece would corrupt
        // the board when the move is taken back.
        {"4k3/8/8/3pB3/8/8/8/4K3 w - d6 0 1", mossa("e5d6", flag_en_passant), false, "en passant by a bishop"},
        {"4k3/8/3n4/4P3/8/8/8/4K3 w - - 0 1", mossa("e5d6", flag_en_passant), false, "en passant code on a capture"},
        {"k7/4R3/8/8/8/8/8/4K3 w - - 0 1", mossa("e7e8", flag_promozione_donna), false, "promotion by a rook"},
        // A pawn only ever steps to a neighbouring file.
        {"4k3/8/8/8/8/8/P6r/4K3 w - - 0 1", mossa("a2h2"), false, "a2-h2 is a rook move, not a pawn capture"},
        {"4k3/p6R/8/8/8/8/8/4K3 b - - 0 1", mossa("a7h7"), false, "the same for Black"},
        {"4k3/8/8/8/8/8/P6r/4K3 w - - 0 1", mossa("e1e2"), false, "king onto the rook's rank"},
    };
    auto P = nuova_posizione();
    for (const auto& c : casi) {
        imposta(P, c.fen);
        EXPECT_EQ(garantire(P, c.mossa), c.atteso) << c.perche << ": " << c.fen << " " << testo(c.mossa);
        // The generators use bit 15 of an entry as a mark and not as part of the move, so the
        // verdict has to be the same with it set.
        EXPECT_EQ(garantire(P, c.mossa | 0x8000), c.atteso) << "bit 15 is ignored: " << c.perche;
    }
}

TEST(Garantire, NeverCapturesTheKing) {
    auto P = nuova_posizione();
    // Only an illegal move leaves a king en prise: step into the pawn's reach.
    imposta(P, "8/8/8/8/3k4/8/4P3/4K3 b - - 0 1");
    // The test relies on fare playing an illegal move as told. Black's king now stands on d3,
    // attacked by the pawn on e2, with White to move. That e2e3 still passes shows that e2d3 is
    // refused for its target and not for the odd position.
    fare(P, mossa("d4d3"));
    EXPECT_FALSE(garantire(P, mossa("e2d3")));
    EXPECT_TRUE(garantire(P, mossa("e2e3")));
}

// Every move of the generators passes (but for king captures of defended
// pieces), and no move of other positions passes unless it is one of them.
TEST(Garantire, AgreesWithTheGeneratorsOnRandomPositions) {
    auto P = nuova_posizione();
    Caso caso(5150);
    std::vector<std::string> posizioni;
    for (const auto& fen : fen_della_suite("standard.epd")) {
        imposta(P, fen);
        // imposta is not repeated inside this loop, so each round plays on from where the last one
        // stopped.
        for (int i = 0; i < 12; i++) {
            partita_casuale(P, caso, 1 + caso.sotto(3));
            posizioni.push_back(fen_di(P));
        }
    }
    // Moves seen anywhere: the candidates for every position.
    std::set<uint32_t> candidati;
    // Every seventh position supplies candidates. Each candidate is later tried on each position
    // that is not in check, so the size of this set multiplies the running time.
    for (size_t i = 0; i < posizioni.size(); i += 7) {
        imposta(P, posizioni[i]);
        tipo_lista_mossa lista[PERFT_LISTA];
        for (const tipo_lista_mossa* l = perft_genera(P, lista), *q = lista; q < l; q++)
            candidati.insert(q->mossa & 0x7fff);
    }
    int provati = 0;
    for (const auto& fen : posizioni) {
        imposta(P, fen);
        tipo_lista_mossa lista[PERFT_LISTA];
        perft_genera(P, lista);
        const bool scacco = P->bianco_en_mossa ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco;
        const uint64_t attacco_loro = P->bianco_en_mossa ? P->DIN->attacco_nero : P->DIN->attacco_bianco;
        std::set<uint32_t> propri;
        for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
            const uint32_t m = l->mossa & 0x7fff;
            // The low three bits of a piece code are the same for both colours, so one comparison
            // finds either king. The generators list a king's capture of a defended piece, but
            // garantire refuses it; hence the negated expectation, and such a move stays out of
            // propri.
            const bool re_difeso = (P->qu[MOSSA_DA(m)] & 7) == re_bianco && (attacco_loro >> MOSSA_A(m) & 1);
            EXPECT_EQ(garantire(P, m), !re_difeso) << fen << " " << testo(m);
            if (!re_difeso) propri.insert(m);
        }
        if (scacco) continue;  // evasions are not all the moves of the position
        const int g1 = P->bianco_en_mossa ? G1 : G8, c1 = P->bianco_en_mossa ? C1 : C8;
        for (uint32_t m : candidati) {
            // A castling code off the own castling squares is an ordinary move.
            uint32_t come = m;
            // White's castling e1g1, tried with Black to move, has neither g8 nor c8 as its
            // target, so it is looked up as a plain e1g1, which a black rook on e1 could play. On
            // the side's own castling squares the code stays, and the move has to match a listed
            // castling.
            if (MOSSA_ARROCCO(m) && MOSSA_A(m) != g1 && MOSSA_A(m) != c1) come = m & ~0x7000u;
            EXPECT_EQ(garantire(P, m), propri.count(come) == 1) << fen << " " << testo(m);
            provati++;
        }
        // Stops at a position with a mismatch, since one fault could otherwise be reported for a
        // great many candidates.
        if (::testing::Test::HasFailure()) return;
    }
    // Without this floor the test would also pass on an empty suite or an empty candidate set.
    EXPECT_GT(provati, 100000);
}

}  // namespace
