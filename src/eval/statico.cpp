/*
 * Builds the piece-square table by summing small terms for file, rank and distance to the long
 * diagonals, one packed opening and endgame pair per White piece and square. The White half must
 * be complete before the last loop, which derives Black's values by reading it from the opposite
 * end of the board.
 */
#include "eval/statico.h"

#include "motore.h"

int32_t statico_valu[16][64];

namespace {

constexpr int PF[8] = {-20, -8, -2, 5, 5, -2, -8, -20};
constexpr int PR[8] = {0, -3, -2, -1, 1, 2, 3, 0};
constexpr int PFe[8] = {-4, -6, -8, -10, -10, -8, -6, -4};
constexpr int PRe[8] = {0, -3, -3, -2, -1, 0, 2, 0};

constexpr int NF[8] = {-26, -10, 1, 5, 5, 1, -10, -26};
constexpr int NR[8] = {-32, -10, 6, 15, 21, 19, 10, -11};
// Indexed by distance to a long diagonal and added to the endgame half only, as is KD for the
// king.
constexpr int ND[8] = {2, 1, 0, -1, -2, -4, -7, -10};
constexpr int NRe[8] = {-10, -5, -2, 1, 3, 5, 2, -3};
constexpr int NFe[8] = {-4, -1, 2, 4, 4, 2, -1, -4};

constexpr int BD[8] = {10, 5, 1, -3, -5, -7, -8, -12};
constexpr int BDe[8] = {3, 2, 0, 0, -2, -2, -3, -3};

constexpr int RF[8] = {-4, 0, 4, 8, 8, 4, 0, -4};
constexpr int RRe[8] = {0, 0, 0, 0, 1, 1, 1, -2};

constexpr int QD[8] = {3, 2, 1, 0, -2, -4, -7, -10};
constexpr int QDe[8] = {1, 0, -1, -3, -4, -6, -8, -12};
constexpr int QC[8] = {-2, 0, 1, 2, 2, 1, 0, -2};

constexpr int KF[8] = {40, 45, 15, -5, -5, 15, 45, 40};
constexpr int KR[8] = {4, 1, -2, -5, -10, -15, -25, -35};
constexpr int KD[8] = {2, 0, -2, -5, -8, -12, -20, -30};
constexpr int KRe[8] = {-30, -5, 0, 5, 10, 5, 0, -10};
constexpr int KFe[8] = {-15, 0, 10, 15, 15, 10, 0, -15};

int assoluto(int x) { return x < 0 ? -x : x; }

}  // namespace

void statico_inizializzazione() {
    for (int c = 0; c < 16; c++)
        for (int q = 0; q < 64; q++) statico_valu[c][q] = 0;

    for (int q = 0; q < 64; q++) {
        const int f = COLONNA(q), r = TRAVERSA(q);
        // Distances to the two long diagonals. Their sum runs from 1 in the centre to 7 on the
        // rim: e4 (f 4, r 3) gives 1 and 0, a1 gives 0 and 7.
        const int d1 = assoluto(f - r), d2 = assoluto(f + r - 7);
        // The first and last ranks keep the zero from the clearing loop.
        if (r != T1 && r != T8) statico_valu[pedone_bianco][q] = S(PF[f] + PR[r], PFe[f] + PRe[r]);
        // A knight in a far corner gets a flat -120 where the sum would give only -26 - 11 = -37;
        // its endgame half still follows the formula.
        const int no = (q == A8 || q == H8) ? -120 : NF[f] + NR[r];
        statico_valu[cavallo_bianco][q] = S(no, ND[d1] + ND[d2] + NRe[r] + NFe[f]);
        const int bo = BD[d1] + BD[d2] - (r == T1 ? 5 : 0);
        statico_valu[chiaro_bianco][q] = statico_valu[scuro_bianco][q] = S(bo, BDe[d1] + BDe[d2]);
        statico_valu[torre_bianco][q] = S(RF[f], RRe[r]);
        statico_valu[donna_bianca][q] = S(QD[d1] + QD[d2] + QC[r] + QC[f] - (r == T1 ? 5 : 0),
                                          QDe[d1] + QDe[d2] + QC[r] + QC[f]);
        statico_valu[re_bianco][q] = S(KF[f] + KR[r], KD[d1] + KD[d2] + KRe[r] + KFe[f]);
    }
    // Black mirrors White through the board's centre, with the sign reversed.
    for (int c = 1; c < 8; c++)
        for (int q = 0; q < 64; q++)
            statico_valu[c + 8][q] = (int32_t)(0u - (uint32_t)statico_valu[c][63 - q]);
}
