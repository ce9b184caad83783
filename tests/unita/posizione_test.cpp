// Position set-up in the test process: the fields and keys of a set-up, the
// move list played as generated, the en passant field, move notation.
#include <gtest/gtest.h>

#include <cstring>

#include "board/posizione.h"
#include "comune/aiuto.h"
#include "frontend/partita.h"
#include "search/nodo_alto.h"

namespace {

TEST(Posizione, SetUpFieldsAndKeys) {
    auto P = nuova_posizione();
    posizionale_inizializzazione(P, "startpos");
    EXPECT_EQ(P->DIN, P->din_iniz);
    EXPECT_EQ(P->DIN->en_passant, 0);
    EXPECT_EQ(P->DIN->arrocco, 15);
    uint64_t k = zobrist_oo[15] ^ zobrist_mossa_bianca;
    uint64_t kp = zobrist_oo[15] ^ ZOBRIST_PEDONE_BASE ^ ZOBRIST[re_bianco][E1] ^ ZOBRIST[re_nero][E8];
    for (int s = 0; s < 64; s++) {
        if (P->qu[s]) k ^= ZOBRIST[P->qu[s]][s];
        if ((P->qu[s] & 7) == pedone_bianco) kp ^= ZOBRIST[P->qu[s]][s];
    }
    EXPECT_EQ(P->DIN->Zobrist, k);
    EXPECT_EQ(P->DIN->ZobristPedone, kp);
    EXPECT_EQ(P->DIN->materiale & 0xff, 32u);
    EXPECT_FALSE(P->DIN->materiale & MATERIALE_TRABOCCO);
    EXPECT_EQ(P->qu[C1], scuro_bianco);
    EXPECT_EQ(P->qu[F1], chiaro_bianco);
    EXPECT_EQ(P->qu[C8], chiaro_nero);
    EXPECT_EQ(P->qu[F8], scuro_nero);
    EXPECT_EQ(P->bianco_re_quadretto, E1);
    EXPECT_EQ(P->nero_re_quadretto, E8);
    EXPECT_EQ(bordo_legittimo, 1);

    // A new game gives the same position.
    auto Q = nuova_posizione();
    partita_nuova(Q, false);
    EXPECT_EQ(memcmp(Q->qu, P->qu, 64), 0);
    EXPECT_EQ(Q->DIN->Zobrist, k);
    EXPECT_EQ(PARTITA_NUOVA, 1);
    EXPECT_EQ(abisso_precedente, 1000);
    EXPECT_EQ(radice_rapido, 0);
    EXPECT_EQ(Q->mucchio_altezzo, 0u);

    // e2e4 opens no en passant (no black pawn beside e4); f7f5 next to e5 does.
    posizionale_inizializzazione(P, "startpos moves e2e4");
    EXPECT_EQ(P->DIN->en_passant, 0);
    posizionale_inizializzazione(P, "startpos moves e2e4 d7d5 e4e5 f7f5");
    EXPECT_EQ(P->DIN->en_passant, F6);
    EXPECT_EQ(P->DIN - P->din_iniz, 4);

    // Two white queens are beyond the material index.
    imposta(P, "4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1");
    EXPECT_TRUE(P->DIN->materiale & MATERIALE_TRABOCCO);
    imposta(P, "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1");
    EXPECT_FALSE(P->DIN->materiale & MATERIALE_TRABOCCO);

    // A FEN bishop takes the code of its square.
    imposta(P, "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1");
    EXPECT_EQ(P->qu[C1], scuro_bianco);
    EXPECT_EQ(P->qu[F1], chiaro_bianco);
}

TEST(Posizione, MovesArePlayedAsGenerated) {
    // The record keeps the generator's marker bit: a quiet check, an
    // interposition, and a king step that carries none.
    auto P = nuova_posizione();
    const struct {
        const char* comando;
        uint32_t mossa;
    } casi[] = {
        {"startpos moves e2e4 f7f6 d1h5", 0x8000 | D1 << 6 | H5},
        {"startpos moves e2e4 f7f6 d1h5 g7g6", 0x8000 | G7 << 6 | G6},
        {"startpos moves e2e4 e7e5 e1e2", E1 << 6 | E2},
        {"startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1", flag_arrocco | E1 << 6 | G1},
    };
    for (const auto& c : casi) {
        posizionale_inizializzazione(P, c.comando);
        EXPECT_EQ(P->DIN->mossa, c.mossa) << c.comando;
    }
}

TEST(Posizione, EnPassantFieldKeptOnlyWhenItCanBeTaken) {
    auto P = nuova_posizione();
    const struct {
        const char* fen;
        int atteso;
    } casi[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", D6},
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", 0},      // nobody can take
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", E3},
        {"4k3/8/8/8/2Pp4/8/8/4K3 b - c3 0 1", C3},
        // Not a square a double step can have passed: ignored, else the
        // capture would remove a pawn that is not there.
        {"4k3/8/8/8/3p4/8/2P5/4K3 w - d3 0 1", 0},
        {"4k3/8/2n5/2pP4/8/8/8/4K3 w - c6 0 1", 0},   // the target square is occupied
        {"4k3/8/8/2nP4/8/8/8/4K3 w - c6 0 1", 0},     // no pawn passed it
    };
    for (const auto& c : casi) {
        imposta(P, c.fen);
        EXPECT_EQ(P->DIN->en_passant, c.atteso) << c.fen;
        if (!c.atteso) {
            // The key then carries no en passant component.
            uint64_t k = zobrist_oo[P->DIN->arrocco] ^ (P->bianco_en_mossa ? zobrist_mossa_bianca : 0);
            for (int s = 0; s < 64; s++)
                if (P->qu[s]) k ^= ZOBRIST[P->qu[s]][s];
            EXPECT_EQ(P->DIN->Zobrist, k) << c.fen;
        }
    }
}

TEST(Posizione, MoveNotation) {
    prepara();
    char M[8];
    EXPECT_STREQ(mossa_notazione(0, M), "NULL");
    EXPECT_STREQ(mossa_notazione(0x1f3a, M), "e8c8");
    EXPECT_STREQ(mossa_notazione(0x1106, M), "e1g1");
    EXPECT_STREQ(mossa_notazione(flag_promozione_cavallo | B7 << 6 | A8, M), "b7a8n");
    EXPECT_STREQ(mossa_notazione(flag_promozione_alfiere | B2 << 6 | B1, M), "b2b1b");
    EXPECT_STREQ(mossa_notazione(flag_promozione_torre | H7 << 6 | H8, M), "h7h8r");
    EXPECT_STREQ(mossa_notazione(flag_promozione_donna | 0x8000 | A7 << 6 | A8, M), "a7a8q");
    EXPECT_STREQ(mossa_notazione(0x8000 | E2 << 6 | E4, M), "e2e4");
    EXPECT_STREQ(mossa_notazione(flag_en_passant | E5 << 6 | D6, M), "e5d6");
}

}  // namespace
