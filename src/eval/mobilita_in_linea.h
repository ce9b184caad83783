// The body of mobilita, inline for the evaluation, which runs it on every
// cache hit and every lazy estimate that stands (mobilita.cpp has the one
// out-of-line copy for everyone else).
#pragma once
#include "motore.h"

namespace mobilita_dettaglio {

constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = 0x8080808080808080ULL;

// Rooks or bishops b, moving along `linee` by `attacchi`: their attacks,
// the checks they give the king on k, and the x-rays through one man to it.
template <uint64_t (*attacchi)(const tipo_posizione*, int)>
inline void lineari(const tipo_posizione* P, uint64_t b, const uint64_t* linee, int k, uint64_t& attacco,
                    uint64_t& scacco, uint64_t& xray, uint8_t* lista) {
    const uint64_t re = quadretto_fisso[k];
    for (; b; b = bit_libero(b)) {
        const int s = BSF(b);
        const uint64_t A = attacchi(P, s);
        attacco |= A;
        if (!(linee[s] & re)) continue;
        if (A & re) {
            scacco |= quadretto_fisso[s];
        } else {
            const uint64_t I = A & attacchi(P, k);
            if (I) { xray |= I; lista[BSF(I)] = (uint8_t)s; }
        }
    }
}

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
    lineari<attacco_ortogonale>(P, P->bitbordo[L::torre], ortogonale, k, attacco, scacco, xray, lista);
    lineari<attacco_diagonale>(P, P->bitbordo[L::chiaro] | P->bitbordo[L::scuro], diagonale, k, attacco, scacco,
                               xray, lista);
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
