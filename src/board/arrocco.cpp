/*
 * Turns the held castling rights and the king and rook squares into the tables that make and the
 * validity check look up. Right i belongs to colour i >> 1 and is long when i is odd. One pass
 * fills squares, move and key per right, a second combines the keys for each set of rights, and
 * the last builds the per-square masks. The Zobrist and square tables must be filled first.
 */
#include "board/arrocco.h"

#include <cstring>

#include "board/mossa_fare.h"

void arrocco_schema(tipo_posizione* P, uint8_t diritti, const uint8_t torre[4]) {
    tipo_arrocco_schema& A = P->arrocco;
    const int re[2] = {P->bianco_re_quadretto, P->nero_re_quadretto};
    bool tutti_standard = true;
    uint64_t chiave[4];
    A.standard = 0;
    for (int i = 0; i < 4; i++) {
        const int colore = i >> 1, base = colore ? 56 : 0;
        const bool lungo = i & 1;
        const bool tenuto = (diritti >> i) & 1;
        // The test stops at a right that is not held, so its torre[i] is never read.
        const bool standard = !tenuto || (re[colore] == base + E1 && torre[i] == ARROCCO_TORRE_STANDARD[i]);
        chiave[i] = zobrist_oo[1 << i];
        if (standard) {
            const int e1 = base + E1, a = base + (lungo ? C1 : G1);
            // b1 must be empty for the rook but may be attacked, as the king crosses only d1 and
            // c1.
            A.vuoto[i] = lungo ? traversa_tratto(base + B1, base + D1) : traversa_tratto(base + F1, base + G1);
            A.sicuro[i] = lungo ? traversa_tratto(base + C1, base + D1) : traversa_tratto(base + F1, base + G1);
            A.mossa[i] = (uint16_t)(flag_arrocco | e1 << 6 | a);
            A.torre[i] = ARROCCO_TORRE_STANDARD[i];
            A.standard |= (uint8_t)(1 << i);
            continue;
        }
        tutti_standard = false;
        const int k = re[colore], t = torre[i];
        const int ka = base + (lungo ? C1 : G1), ta = base + (lungo ? D1 : F1);
        // Every square either man crosses or lands on, but their own two.
        A.vuoto[i] = (traversa_tratto(k, ka) | traversa_tratto(t, ta)) & ~quadretto_fisso[k] & ~quadretto_fisso[t];
        // King b1 with rook a1: vuoto is c1 and d1, sicuro is b1 and c1.
        A.sicuro[i] = traversa_tratto(k, ka);
        A.mossa[i] = (uint16_t)(flag_arrocco960 | k << 6 | t);
        A.torre[i] = (uint8_t)t;
        // The same men and rights with another rook castling are another
        // position; the corner rooks keep the usual key.
        if (t != ARROCCO_TORRE_STANDARD[i]) chiave[i] ^= ZOBRIST[colore ? occupato_nero : occupato_bianco][t];
    }
    for (int d = 0; d < 16; d++) {
        A.chiave[d] = 0;
        for (int i = 0; i < 4; i++)
            if ((d >> i) & 1) A.chiave[d] ^= chiave[i];
    }
    if (tutti_standard) {
        memcpy(A.conserva, oo_arrocco, sizeof A.conserva);
        A.standard = 15;
        return;
    }
    memset(A.conserva, 15, sizeof A.conserva);
    for (int i = 0; i < 4; i++)
        if ((diritti >> i) & 1) {
            A.conserva[re[i >> 1]] &= (uint8_t)(i < 2 ? ~(ooK | ooQ) : ~(ook | ooq));
            // Make applies the mask to origin and target, so capturing this rook ends the right
            // too.
            A.conserva[A.torre[i]] &= (uint8_t) ~(1 << i);
        }
}
