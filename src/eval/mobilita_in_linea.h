// The body of mobilita, inline for the evaluation, which runs it on every
// cache hit and every lazy estimate that stands (mobilita.cpp has the one
// out-of-line copy for everyone else).
#pragma once
#include "motore.h"

namespace mobilita_dettaglio {

constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = 0x8080808080808080ULL;

// One side's pieces: queens, rooks, bishops, knights in that order (the
// order decides which slider an x-ray list entry names when two write it).
template <Colore C>
inline void pezzi(tipo_posizione* P, tipo_dinamico* D, uint64_t& attacco) {
    using L = Lato<C>;
    const int k = L::re_quadretto_loro(P);
    const uint64_t re = quadretto_fisso[k];
    uint64_t scacco = 0, xray = 0;
    uint8_t* lista = L::xray_lista_noi(P);
    uint64_t b;

    // A slider's attacks lie on its lines, so one that is not on a line of
    // the king neither checks nor pins: one test covers both in the common case.
    for (b = P->bitbordo[L::donna]; b; b = bit_libero(b)) {
        int q = BSF(b);
        uint64_t diag = attacco_diagonale(P, q), orto = attacco_ortogonale(P, q);
        attacco |= diag | orto;
        if (!((diagonale[q] | ortogonale[q]) & re)) continue;
        if ((diag | orto) & re) {
            scacco |= quadretto_fisso[q];
        } else if (diagonale[q] & re) {
            uint64_t I = diag & attacco_diagonale(P, k);
            if (I) { xray |= I; lista[BSF(I)] = (uint8_t)q; }
        } else {
            uint64_t I = orto & attacco_ortogonale(P, k);
            if (I) { xray |= I; lista[BSF(I)] = (uint8_t)q; }
        }
    }
    for (b = P->bitbordo[L::torre]; b; b = bit_libero(b)) {
        int r = BSF(b);
        uint64_t A = attacco_ortogonale(P, r);
        attacco |= A;
        if (!(ortogonale[r] & re)) continue;
        if (A & re) {
            scacco |= quadretto_fisso[r];
        } else {
            uint64_t I = A & attacco_ortogonale(P, k);
            if (I) { xray |= I; lista[BSF(I)] = (uint8_t)r; }
        }
    }
    for (b = P->bitbordo[L::chiaro] | P->bitbordo[L::scuro]; b; b = bit_libero(b)) {
        int s = BSF(b);
        uint64_t A = attacco_diagonale(P, s);
        attacco |= A;
        if (!(diagonale[s] & re)) continue;
        if (A & re) {
            scacco |= quadretto_fisso[s];
        } else {
            uint64_t I = A & attacco_diagonale(P, k);
            if (I) { xray |= I; lista[BSF(I)] = (uint8_t)s; }
        }
    }
    for (b = P->bitbordo[L::cavallo]; b; b = bit_libero(b)) {
        int n = BSF(b);
        uint64_t A = attaco_cavallo[n];
        attacco |= A;
        if (A & re) scacco |= quadretto_fisso[n];
    }
    L::re_scacco_loro(D) |= scacco;
    L::xray_noi(D) = xray;
}

}  // namespace mobilita_dettaglio

inline void mobilita_in_linea(tipo_posizione* POSIZIONE) {
    using namespace mobilita_dettaglio;
    tipo_posizione* P = POSIZIONE;
    tipo_dinamico* D = P->DIN;
    const uint64_t wp = P->bitbordo[pedone_bianco], bp = P->bitbordo[pedone_nero];
    const int wk = P->bianco_re_quadretto, bk = P->nero_re_quadretto;

    uint64_t att_b = ((wp & ~COLONNA_A) << 7) | ((wp & ~COLONNA_H) << 9);
    uint64_t att_n = ((bp & ~COLONNA_H) >> 7) | ((bp & ~COLONNA_A) >> 9);
    D->nero_re_scacco = wp & attaco_pedone_bianco[bk];
    D->bianco_re_scacco = bp & attaco_pedone_nero[wk];

    pezzi<BIANCO>(P, D, att_b);
    pezzi<NERO>(P, D, att_n);

    D->attacco_bianco = att_b | attaco_re[wk];
    D->attacco_nero = att_n | attaco_re[bk];
    // Only an illegal move puts the kings side by side; each then counts as
    // checking the other, so that the move is rejected.
    if (attaco_re[wk] & quadretto_fisso[bk]) {
        D->bianco_re_scacco |= quadretto_fisso[bk];
        D->nero_re_scacco |= quadretto_fisso[wk];
    }
}
