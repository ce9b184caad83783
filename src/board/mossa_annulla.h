// Unmake move: takes back the last move on the board side; the key-type
// fields need nothing, the previous per-ply record still holds them.
#pragma once
#include "board/mossa_fare.h"
#include "motore.h"

// Moves must be taken back in reverse order, each with the same code that was given to make. Only
// the board array, bitboards, occupancies, king square and counters are restored by hand; stepping
// DIN back brings the old keys, rights, material and en passant square.
template <Colore C>
inline void annullare_colore(tipo_posizione* POSIZIONE, uint32_t mossa) {
    using L = Lato<C>;
    tipo_posizione* P = POSIZIONE;
    const int a = MOSSA_A(mossa), da = MOSSA_DA(mossa);
    int c = P->qu[a];
    // Read before DIN steps back, because the captured man is stored in the record of the move
    // being undone.
    const int k = P->DIN->cattura;

    P->bianco_en_mossa ^= 1;
    P->height--;
    // Here a is the rook's origin, not the king's landing square, so the general path below would
    // misplace both men.
    if (MOSSA_ARROCCO960(mossa)) {
        arrocco960_sposta<C>(P, arrocco_re_a<C>(da, a), arrocco_torre_a<C>(da, a), da, a);
        P->mucchio_altezzo--;
        P->DIN--;
        return;
    }
    // The man on a is the promoted piece; it leaves its own bitboard and a pawn returns to da.
    if (MOSSA_PROMOZIONE(mossa)) {
        P->bitbordo[c] &= quadretto_libero[a];
        c = L::pedone;
    }
    metti_uomo<C>(P, c, da);
    P->qu[a] = (uint8_t)k;
    if (c == L::re) L::re_quadretto_noi(P) = (uint8_t)da;
    P->bitbordo[L::occupato] &= quadretto_libero[a];
    P->bitbordo[c] &= quadretto_libero[a];

    if (k) {
        P->bitbordo[L::occupato_loro] |= quadretto_fisso[a];
        P->bitbordo[k] |= quadretto_fisso[a];
    } else {
        // Only without a capture does the target become empty; otherwise the restored man keeps
        // both occupancy bits set.
        P->occupato_nero_bianco &= quadretto_libero[a];
        P->occupato_sinistro90 &= sinistro90_reset[a];
        const uint32_t codice = MOSSA_SPECIALE(mossa);
        if (codice == flag_arrocco) {
            const int lato = a == L::relativo(G1) ? 0 : a == L::relativo(C1) ? 1 : -1;
            if (lato >= 0) {
                const tipo_arrocco_torre& T = arrocco_torre[C][lato];
                P->qu[T.a] = 0;
                P->qu[T.da] = L::torre;
                arrocco_torre_scambia<C>(P, T);
            }
        } else if (codice == flag_en_passant) {
            // The victim stands one rank behind the target: e6 (44) gives e5 (36), e3 (20) gives
            // e4 (28).
            const int v = a ^ 8;
            P->qu[v] = L::pedone_loro;
            P->bitbordo[L::occupato_loro] |= quadretto_fisso[v];
            P->bitbordo[L::pedone_loro] |= quadretto_fisso[v];
            P->occupato_nero_bianco |= quadretto_fisso[v];
            P->occupato_sinistro90 |= sinistro90_fisso[v];
        }
    }
    P->mucchio_altezzo--;
    P->DIN--;
}

inline void annullare_bianco(tipo_posizione* POSIZIONE, uint32_t mossa) { annullare_colore<BIANCO>(POSIZIONE, mossa); }
inline void annullare_nero(tipo_posizione* POSIZIONE, uint32_t mossa) { annullare_colore<NERO>(POSIZIONE, mossa); }

// Takes back the last move, whichever side made it.
void annullare(tipo_posizione* POSIZIONE, uint32_t mossa);
