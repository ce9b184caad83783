// Attack maps, check sets and x-ray sets against a square-by-square walk of
// the board.
#include <gtest/gtest.h>

#include "comune/aiuto.h"
#include "board/mossa_fare.h"
#include "eval/mobilita.h"

namespace {

// Off-board coordinates give 0, so leaper steps can be ORed in without bounds tests, and a ray
// walk ends when it gets 0.
uint64_t bit(int f, int r) { return (f >= 0 && f < 8 && r >= 0 && r < 8) ? 1ULL << QUADRETTO(f, r) : 0; }

// Straight steps come first and diagonals from index 4 on; attacchi tells them apart by index, so
// the order matters.
const int RAGGI[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Squares a piece on q attacks, walking the board.
uint64_t attacchi(const tipo_posizione* P, int q) {
    // The low three bits are the kind of man and bit 3 the colour, so after masking, the white
    // constants match black men too.
    const int c = P->qu[q], f = COLONNA(q), r = TRAVERSA(q), k = c & 7;
    uint64_t a = 0;
    if (k == pedone_bianco) {
        int dr = c < 8 ? 1 : -1;
        return bit(f - 1, r + dr) | bit(f + 1, r + dr);
    }
    if (k == cavallo_bianco) {
        const int salti[8][2] = {{1, 2}, {2, 1}, {-1, 2}, {-2, 1}, {1, -2}, {2, -1}, {-1, -2}, {-2, -1}};
        for (auto& s : salti) a |= bit(f + s[0], r + s[1]);
        return a;
    }
    if (k == re_bianco) {
        for (auto& s : RAGGI) a |= bit(f + s[0], r + s[1]);
        return a;
    }
    // Only sliders get here. Both bishop kinds skip the straight rays, the rook skips the diagonal
    // ones, and the queen passes both tests.
    for (int i = 0; i < 8; i++) {
        const bool diagonale = i >= 4;
        if (diagonale && (k == torre_bianco)) continue;
        if (!diagonale && (k == chiaro_bianco || k == scuro_bianco)) continue;
        for (int ff = f + RAGGI[i][0], rr = r + RAGGI[i][1]; bit(ff, rr); ff += RAGGI[i][0], rr += RAGGI[i][1]) {
            // The blocker's square is added before the walk stops, whatever its colour: a defended
            // man counts as attacked.
            a |= bit(ff, rr);
            if (P->qu[QUADRETTO(ff, rr)]) break;
        }
    }
    return a;
}

// The single man standing between slider s and king k on a line the slider
// moves along, or -1.
int tra_i_due(const tipo_posizione* P, int s, int k) {
    const int k7 = P->qu[s] & 7;
    const int df = COLONNA(k) - COLONNA(s), dr = TRAVERSA(k) - TRAVERSA(s);
    const bool retta = df == 0 || dr == 0, diag = df == dr || df == -dr;
    if (!(retta && (k7 == torre_bianco || k7 == donna_bianca)) &&
        !(diag && df && (k7 == chiaro_bianco || k7 == scuro_bianco || k7 == donna_bianca)))
        return -1;
    // The signs give one step towards the king, and the alignment test above ensures the walk
    // lands on k. From D1 (3) to G1 (6) the step is 1, so squares 4 and 5 are examined.
    const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    int trovato = -1, n = 0;
    for (int q = s + sf + 8 * sr; q != k; q += sf + 8 * sr)
        if (P->qu[q]) trovato = q, n++;
    // The man may be of either colour. With none between, the slider gives check directly; with
    // two or more, there is no x-ray.
    return n == 1 ? trovato : -1;
}

void verifica(tipo_posizione* P, const std::string& nome) {
    // Entries left from an earlier position could match by chance; after this fill, a slider
    // square that mobilita fails to write shows up as 0xff.
    memset(P->xray_bianco_lista, 0xff, 64);
    memset(P->xray_nero_lista, 0xff, 64);
    mobilita(P);
    const tipo_dinamico* D = P->DIN;
    uint64_t att[2] = {0, 0}, scacco[2] = {0, 0}, xray[2] = {0, 0};
    int lista[2][64];
    for (auto& l : lista)
        for (int& x : l) x = 0xff;
    const int re[2] = {P->bianco_re_quadretto, P->nero_re_quadretto};
    for (int q = 0; q < 64; q++) {
        const int c = P->qu[q];
        if (!c) continue;
        const int lato = c >> 3, altro = lato ^ 1;
        const uint64_t a = attacchi(P, q);
        att[lato] |= a;
        // Checkers are filed under the side of the attacked king, but x-rays under the side of the
        // slider.
        if (a & (1ULL << re[altro])) scacco[altro] |= 1ULL << q;  // checkers of the other king
        else if (int p = tra_i_due(P, q, re[altro]); p >= 0) {
            xray[lato] |= 1ULL << p;
            // No second slider can claim the same p: standing further back on that line, it would
            // have two men before the king.
            lista[lato][p] = q;
        }
    }
    EXPECT_EQ(D->attacco_bianco, att[0]) << nome;
    EXPECT_EQ(D->attacco_nero, att[1]) << nome;
    EXPECT_EQ(D->bianco_re_scacco, scacco[0]) << nome;
    EXPECT_EQ(D->nero_re_scacco, scacco[1]) << nome;
    EXPECT_EQ(D->bianco_xray, xray[0]) << nome;
    EXPECT_EQ(D->nero_xray, xray[1]) << nome;
    // List entries are compared only where the x-ray set has a bit; the others are left unchecked.
    for (int p = 0; p < 64; p++) {
        if (xray[0] >> p & 1) {
            EXPECT_EQ(P->xray_bianco_lista[p], lista[0][p]) << nome << " square " << p;
        }
        if (xray[1] >> p & 1) {
            EXPECT_EQ(P->xray_nero_lista[p], lista[1][p]) << nome << " square " << p;
        }
    }
}

TEST(Mobilita, MatchesABoardWalkOnRandomPositions) {
    auto P = nuova_posizione();
    Caso caso(99);
    int n = 0;
    for (const auto& fen : fen_della_suite("standard.epd")) {
        imposta(P, fen);
        verifica(P, fen);
        // A failure stays recorded for the whole test, so after the first mismatch later positions
        // are checked only as set up, with no moves played.
        for (int i = 0; i < 30 && !::testing::Test::HasFailure(); i++) {
            auto v = mosse_legali(P);
            if (v.empty()) break;
            fare(P, v[caso.sotto((int)v.size())]);
            verifica(P, fen_di(P));
            n++;
        }
    }
    // Counts moves played, not starting positions, so that a short or missing suite cannot pass
    // unnoticed.
    EXPECT_GT(n, 2000);
}

TEST(Mobilita, KingsSideBySideCheckEachOther) {
    auto P = nuova_posizione();
    imposta(P, "8/8/8/8/8/8/8/K6k b - - 0 1");
    // Put the black king next to the white one, as an illegal move would.
    fare(P, 0x7 << 6 | B1);  // h1b1: only the board matters here
    mobilita(P);
    // Each set names the square of the checker, here the other king.
    EXPECT_EQ(P->DIN->bianco_re_scacco, 1ULL << B1);
    EXPECT_EQ(P->DIN->nero_re_scacco, 1ULL << A1);
}

TEST(Mobilita, DirectCheckLeavesNoXray) {
    auto P = nuova_posizione();
    // Rook checking along the rank with two empty squares between.
    imposta(P, "8/8/8/8/8/8/8/K2R2k1 b - - 0 1");
    mobilita(P);
    EXPECT_EQ(P->DIN->nero_re_scacco, 1ULL << D1);
    EXPECT_EQ(P->DIN->bianco_xray, 0u);
    // A pinned knight: the x-ray set is its square, the list names the rook.
    imposta(P, "8/8/8/8/8/8/8/K2R1nk1 w - - 0 1");
    mobilita(P);
    // The pinned knight is black, yet its bit is in White's set because the rook is White's.
    EXPECT_EQ(P->DIN->bianco_xray, 1ULL << F1);
    EXPECT_EQ(P->xray_bianco_lista[F1], D1);
}

}  // namespace
