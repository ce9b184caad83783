#include "eval/ruvek.h"

#include "bits.h"

uint8_t Ruvek_bianco[24576];
uint8_t Ruvek_nero[24576];

namespace {

// The analysis works on sets of pawn squares: for each pair of kings, one
// 64-bit word holds the result for every pawn square at once, so a king move
// or a pawn push is one word operation for all 48 pawn squares together.
constexpr uint64_t TRAVERSE_PEDONE = 0x00ffffffffffff00ULL;  // ranks 2-7
constexpr uint64_t TRAVERSA_2 = 0x000000000000ff00ULL;
constexpr uint64_t TRAVERSA_4 = 0x00000000ff000000ULL;

uint64_t vicino[64];    // king neighbours
uint64_t pedone_da[64]; // squares from which a White pawn attacks the square

// Won for the pawn's side, by [Kp][Kd], one bit per pawn square.
uint64_t vinto_attaccante[64][64];  // pawn's side to move
uint64_t vinto_difensore[64][64];   // defender to move
uint64_t promozione[64][64];        // pawns on the seventh rank that promote and win

bool sul_bordo(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

// Queen or rook on q; the pawn's king on kp is the only possible blocker
// (the defending king is the target, and leaves its square when it flees).
uint64_t attacco_pezzo(int q, int kp, bool diagonali) {
    static const int passi[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    uint64_t b = 0;
    for (int i = 0; i < (diagonali ? 8 : 4); i++)
        for (int f = (q & 7) + passi[i][0], r = (q >> 3) + passi[i][1]; sul_bordo(f, r);
             f += passi[i][0], r += passi[i][1]) {
            b |= 1ULL << (8 * r + f);
            if (8 * r + f == kp) break;
        }
    return b;
}

// The new piece on q stands and leaves the defender a move or gives check.
bool promozione_vince(int q, int kp, int kd) {
    if ((vicino[kd] >> q & 1) && !(vicino[kp] >> q & 1)) return false;  // taken at once
    for (int donna = 1; donna >= 0; donna--) {  // a rook wins where a queen stalemates
        uint64_t att = attacco_pezzo(q, kp, donna);
        if (att >> kd & 1) return true;
        if (vicino[kd] & ~vicino[kp] & ~att & ~(1ULL << kp)) return true;
    }
    return false;
}

void iniz_geometria() {
    for (int q = 0; q < 64; q++) {
        int f = q & 7, r = q >> 3;
        vicino[q] = pedone_da[q] = 0;
        for (int df = -1; df <= 1; df++)
            for (int dr = -1; dr <= 1; dr++)
                if ((df || dr) && sul_bordo(f + df, r + dr)) vicino[q] |= 1ULL << (q + 8 * dr + df);
        for (int df = -1; df <= 1; df += 2)
            if (sul_bordo(f + df, r - 1)) pedone_da[q] |= 1ULL << (q - 8 + df);
    }
    for (int kp = 0; kp < 64; kp++)
        for (int kd = 0; kd < 64; kd++) {
            promozione[kp][kd] = 0;
            if (kp == kd || (vicino[kp] >> kd & 1)) continue;
            for (int q = 56; q < 64; q++)
                if (q != kp && q != kd && q - 8 != kp && q - 8 != kd && promozione_vince(q, kp, kd))
                    promozione[kp][kd] |= 1ULL << (q - 8);
        }
}

// Defender to move: won when every legal king move reaches a won position;
// with no legal move, won only when the pawn gives check (mate).
uint64_t passo_difensore(int kp, int kd) {
    uint64_t tutte = ~0ULL, con_mossa = 0;
    for (uint64_t m = vicino[kd] & ~vicino[kp]; m; m = bit_libero(m)) {
        int kd2 = BSF(m);
        con_mossa |= ~pedone_da[kd2];  // the move is legal unless the pawn guards kd2
        // Taking the undefended pawn (pawn on kd2) draws.
        tutte &= (vinto_attaccante[kp][kd2] & ~(1ULL << kd2)) | pedone_da[kd2];
    }
    uint64_t v = (tutte & con_mossa) | (~con_mossa & pedone_da[kd]);
    return v & TRAVERSE_PEDONE & ~(1ULL << kp) & ~(1ULL << kd);
}

// Pawn's side to move: won when some king move, push or promotion wins.
uint64_t passo_attaccante(int kp, int kd) {
    uint64_t re = (1ULL << kp) | (1ULL << kd);
    uint64_t dopo = vinto_difensore[kp][kd];  // excludes pawns on a king's square
    uint64_t v = promozione[kp][kd];
    v |= dopo >> 8;
    v |= ((dopo & TRAVERSA_4) >> 16) & ~(re >> 8) & TRAVERSA_2;
    for (uint64_t m = vicino[kp] & ~vicino[kd]; m; m = bit_libero(m)) {
        int kp2 = BSF(m);
        v |= vinto_difensore[kp2][kd];  // excludes a pawn on kp2
    }
    // A pawn attacking the defending king cannot stand there with its own
    // side to move: no move leads there, leave it empty.
    return v & TRAVERSE_PEDONE & ~re & ~pedone_da[kd];
}

}  // namespace

void kpk_inizializzazione() {
    iniz_geometria();
    for (int kp = 0; kp < 64; kp++)
        for (int kd = 0; kd < 64; kd++) vinto_attaccante[kp][kd] = vinto_difensore[kp][kd] = 0;

    // Grow both sets from the immediate wins until nothing changes: what is
    // never reached is a draw (no win by endless play).
    for (bool cambiato = true; cambiato;) {
        cambiato = false;
        for (int kp = 0; kp < 64; kp++)
            for (int kd = 0; kd < 64; kd++) {
                if (kp == kd || (vicino[kp] >> kd & 1)) continue;
                uint64_t d = passo_difensore(kp, kd);
                if (d != vinto_difensore[kp][kd]) vinto_difensore[kp][kd] = d, cambiato = true;
                uint64_t a = passo_attaccante(kp, kd);
                if (a != vinto_attaccante[kp][kd]) vinto_attaccante[kp][kd] = a, cambiato = true;
            }
    }

    for (int kp = 0; kp < 64; kp++)
        for (int kd = 0; kd < 64; kd++)
            for (int r = 1; r <= 6; r++) {
                Ruvek_bianco[kp * 384 + kd * 6 + r - 1] = (uint8_t)(vinto_attaccante[kp][kd] >> (8 * r));
                Ruvek_nero[kp * 384 + kd * 6 + r - 1] = (uint8_t)(vinto_difensore[kp][kd] >> (8 * r));
            }
}
