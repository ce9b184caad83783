// Make move: plays a move on a position record, updating every incremental
// field in the next per-ply record. The bodies live here so that the search
// can inline them.
#pragma once
#include <cstddef>
#include <cstring>

#include "eval/statico.h"
#include "motore.h"

// White moves made by the main thread; every (NODE_CHECK_MASCHERA + 1)th one
// polls the clock: every 4096th in the serial search, every 512th on several
// threads, where the main thread shares the cores with its helpers and may
// make its moves far more slowly. On a line of its own: in the engine binary
// it shared one with a table the evaluation reads on every node.
extern tipo_riga_sola<uint64_t> NODE_CHECK;
extern uint64_t NODE_CHECK_MASCHERA;
// What that poll calls: the search's stop decision (risolvere_termine with
// d = 0), filled in at start-up; it may not return (the stop is a jump).
// Until then, nothing.
extern void (*mossa_sonda)(tipo_posizione* P, int d);

// Castling rights kept when a move touches the square (origin or target),
// for the usual array; a game's own table is its tipo_arrocco_schema.
inline constexpr uint8_t oo_arrocco[64] = {
    13, 15, 15, 15, 12, 15, 15, 14,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15,
     7, 15, 15, 15,  3, 15, 15, 11};

// Piece of special codes 4-7 (knight, light bishop, rook, queen).
inline constexpr uint8_t promozione_bianco[8] = {0, 0, 0, 0, 2, 4, 6, 7};
inline constexpr uint8_t promozione_nero[8] = {0, 0, 0, 0, 10, 12, 14, 15};

constexpr uint64_t beside(int q, int f) {
    return (f > 0 ? 1ULL << (q - 1) : 0) | (f < 7 ? 1ULL << (q + 1) : 0);
}
// Squares beside a double step's arrival square, by its file.
inline constexpr uint64_t en_passant_bianco[8] = {
    beside(24, 0), beside(25, 1), beside(26, 2), beside(27, 3),
    beside(28, 4), beside(29, 5), beside(30, 6), beside(31, 7)};
inline constexpr uint64_t en_passant_nero[8] = {
    beside(32, 0), beside(33, 1), beside(34, 2), beside(35, 3),
    beside(36, 4), beside(37, 5), beside(38, 6), beside(39, 7)};

// The rook's two squares in castling, as masks of each occupancy.
struct tipo_arrocco_torre {
    int da, a;
    uint64_t normale, s90;
};
// [colour][0 short, 1 long]
inline constexpr tipo_arrocco_torre arrocco_torre[2][2] = {
    {{H1, F1, 0xa0ULL, 0x8000800000000000ULL}, {A1, D1, 0x09ULL, 0x0000000080000080ULL}},
    {{H8, F8, 0xa000000000000000ULL, 0x0100010000000000ULL}, {A8, D8, 0x0900000000000000ULL, 0x0000000001000001ULL}}};

// Flips the castling rook between its two squares in every occupancy; being
// an exclusive or it is its own inverse, so make and unmake share it.
template <Colore C>
inline void arrocco_torre_scambia(tipo_posizione* P, const tipo_arrocco_torre& T) {
    P->bitbordo[Lato<C>::occupato] ^= T.normale;
    P->bitbordo[Lato<C>::torre] ^= T.normale;
    P->occupato_nero_bianco ^= T.normale;
    P->occupato_sinistro90 ^= T.s90;
}

// Squares from a to b on one rank, both included.
inline uint64_t traversa_tratto(int a, int b) {
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    return (~0ULL >> (63 - hi)) & (~0ULL << lo);
}

// The king's and the rook's squares after castling with the rook on `torre`.
template <Colore C>
constexpr int arrocco_re_a(int re, int torre) { return Lato<C>::relativo(torre > re ? G1 : C1); }
template <Colore C>
constexpr int arrocco_torre_a(int re, int torre) { return Lato<C>::relativo(torre > re ? F1 : D1); }

// A man of code `pezzo` leaves or enters square q: board array, its own and
// its colour's bitboard, and both occupancies.
template <Colore C>
inline void togli_uomo(tipo_posizione* P, int pezzo, int q) {
    P->qu[q] = 0;
    P->bitbordo[Lato<C>::occupato] &= quadretto_libero[q];
    P->bitbordo[pezzo] &= quadretto_libero[q];
    P->occupato_nero_bianco &= quadretto_libero[q];
    P->occupato_sinistro90 &= sinistro90_reset[q];
}
template <Colore C>
inline void metti_uomo(tipo_posizione* P, int pezzo, int q) {
    P->qu[q] = (uint8_t)pezzo;
    P->bitbordo[Lato<C>::occupato] |= quadretto_fisso[q];
    P->bitbordo[pezzo] |= quadretto_fisso[q];
    P->occupato_nero_bianco |= quadretto_fisso[q];
    P->occupato_sinistro90 |= sinistro90_fisso[q];
}

// Both castling men leave before either lands: in Chess960 the king may land
// where its rook stood and the other way round.
template <Colore C>
inline void arrocco960_sposta(tipo_posizione* P, int re_da, int torre_da, int re_a, int torre_a) {
    using L = Lato<C>;
    togli_uomo<C>(P, L::re, re_da);
    togli_uomo<C>(P, L::torre, torre_da);
    metti_uomo<C>(P, L::re, re_a);
    metti_uomo<C>(P, L::torre, torre_a);
    L::re_quadretto_noi(P) = (uint8_t)re_a;
}

// The rest of make for flag_arrocco960 (rights and en passant are done): the
// king goes from `re` to g1 or c1, the rook from `torre` to f1 or d1.
template <Colore C>
inline void arrocco960_fare(tipo_posizione* P, tipo_dinamico* N, int re, int torre) {
    using L = Lato<C>;
    const int ra = arrocco_re_a<C>(re, torre), ta = arrocco_torre_a<C>(re, torre);
    arrocco960_sposta<C>(P, re, torre, ra, ta);
    N->statico += statico_valu[L::re][ra] - statico_valu[L::re][re] + statico_valu[L::torre][ta] -
                  statico_valu[L::torre][torre];
    const uint64_t re_chiave = ZOBRIST[L::re][re] ^ ZOBRIST[L::re][ra];
    N->Zobrist ^= re_chiave ^ ZOBRIST[L::torre][torre] ^ ZOBRIST[L::torre][ta] ^ zobrist_mossa_bianca;
    N->ZobristPedone ^= re_chiave;
    N->cattura = 0;
    N->mossa50 = 0;
    P->bianco_en_mossa ^= 1;
    P->height++;
    P->mucchio_altezzo++;
    P->MUCCHIO[P->mucchio_altezzo] = N->Zobrist;
}

// The fields Zobrist ... cattura, which make carries into the next record.
constexpr size_t DINAMICO_COPIA = offsetof(tipo_dinamico, cattura) + 1;

template <Colore C>
inline void fare_colore(tipo_posizione* POSIZIONE, uint32_t mossa) {
    using L = Lato<C>;
    tipo_posizione* P = POSIZIONE;
    P->nodes++;
    if constexpr (C == BIANCO) {
        if (P->cpu == 0) {
            NODE_CHECK.v++;
            if ((NODE_CHECK.v & NODE_CHECK_MASCHERA) == 0) mossa_sonda(P, 0);
        }
    }
    tipo_dinamico* N = P->DIN + 1;
    memcpy((void*)N, (const void*)P->DIN, DINAMICO_COPIA);
    P->DIN = N;
    N->mossa50++;
    N->mossa = (uint16_t)mossa;

    const int a = MOSSA_A(mossa), da = MOSSA_DA(mossa);
    const int pezzo = P->qu[da];

    const uint8_t nuovo = N->arrocco & P->arrocco.conserva[a] & P->arrocco.conserva[da];
    N->Zobrist ^= P->arrocco.chiave[N->arrocco ^ nuovo];
    N->ZobristPedone ^= P->arrocco.chiave[N->arrocco ^ nuovo];
    N->arrocco = nuovo;
    if (N->en_passant) {
        N->Zobrist ^= zobrist_ep[N->en_passant & 7];
        N->en_passant = 0;
    }
    if (MOSSA_ARROCCO960(mossa)) {
        arrocco960_fare<C>(P, N, da, a);
        return;
    }

    togli_uomo<C>(P, pezzo, da);

    N->statico += statico_valu[pezzo][a] - statico_valu[pezzo][da];
    const int c = P->qu[a];
    N->cattura = (uint8_t)c;
    N->Zobrist ^= ZOBRIST[pezzo][da] ^ ZOBRIST[pezzo][a];
    if (pezzo == L::pedone) N->ZobristPedone ^= ZOBRIST[pezzo][da] ^ ZOBRIST[pezzo][a];

    P->bianco_en_mossa ^= 1;
    P->height++;
    N->Zobrist ^= zobrist_mossa_bianca;

    if (pezzo == L::re) {
        N->ZobristPedone ^= ZOBRIST[L::re][da] ^ ZOBRIST[L::re][a];
        L::re_quadretto_noi(P) = (uint8_t)a;
    }

    if (c) {
        P->bitbordo[L::occupato_loro] &= quadretto_libero[a];
        P->bitbordo[c] &= quadretto_libero[a];
        N->materiale -= valu_materiale[c];
        N->statico -= statico_valu[c][a];
        if (c == L::pedone_loro) N->ZobristPedone ^= ZOBRIST[c][a];
        N->Zobrist ^= ZOBRIST[c][a];
        N->mossa50 = 0;
    } else {
        P->occupato_nero_bianco |= quadretto_fisso[a];
        P->occupato_sinistro90 |= sinistro90_fisso[a];
        if (MOSSA_SPECIALE(mossa) == flag_arrocco) {
            N->mossa50 = 0;
            const int lato = a == L::relativo(G1) ? 0 : a == L::relativo(C1) ? 1 : -1;
            if (lato >= 0) {
                const tipo_arrocco_torre& T = arrocco_torre[C][lato];
                arrocco_torre_scambia<C>(P, T);
                N->statico += statico_valu[L::torre][T.a] - statico_valu[L::torre][T.da];
                N->Zobrist ^= ZOBRIST[L::torre][T.da] ^ ZOBRIST[L::torre][T.a];
                P->qu[T.da] = 0;
                P->qu[T.a] = L::torre;
            }
        }
    }

    P->qu[a] = (uint8_t)pezzo;
    P->bitbordo[L::occupato] |= quadretto_fisso[a];
    P->bitbordo[pezzo] |= quadretto_fisso[a];

    if (pezzo == L::pedone) {
        N->mossa50 = 0;
        const uint32_t codice = MOSSA_SPECIALE(mossa);
        if (codice == flag_en_passant) {
            const int v = a ^ 8;
            P->bitbordo[L::occupato_loro] &= quadretto_libero[v];
            P->bitbordo[L::pedone_loro] &= quadretto_libero[v];
            P->occupato_nero_bianco &= quadretto_libero[v];
            P->occupato_sinistro90 &= sinistro90_reset[v];
            N->materiale -= valu_materiale[L::pedone_loro];
            N->statico -= statico_valu[L::pedone_loro][v];
            N->Zobrist ^= ZOBRIST[L::pedone_loro][v];
            N->ZobristPedone ^= ZOBRIST[L::pedone_loro][v];
            P->qu[v] = 0;
        } else if (codice > 0x3fff) {
            int p = (C == BIANCO ? promozione_bianco : promozione_nero)[codice >> 12];
            if (p == L::chiaro && (QUADRETTI_SCURI & quadretto_fisso[a])) p = L::scuro;
            P->qu[a] = (uint8_t)p;
            if (P->bitbordo[p]) N->materiale |= MATERIALE_TRABOCCO;
            P->bitbordo[L::pedone] &= quadretto_libero[a];
            P->bitbordo[p] |= quadretto_fisso[a];
            N->materiale += valu_materiale[p] - valu_materiale[L::pedone];
            N->statico += statico_valu[p][a] - statico_valu[L::pedone][a];
            N->Zobrist ^= ZOBRIST[L::pedone][a] ^ ZOBRIST[p][a];
            N->ZobristPedone ^= ZOBRIST[L::pedone][a];
        } else if ((a ^ da) == 16 &&
                   ((C == BIANCO ? en_passant_bianco : en_passant_nero)[a & 7] & P->bitbordo[L::pedone_loro])) {
            N->en_passant = (uint8_t)((da + a) / 2);
            N->Zobrist ^= zobrist_ep[N->en_passant & 7];
        }
    }

    P->mucchio_altezzo++;
    P->MUCCHIO[P->mucchio_altezzo] = N->Zobrist;
}

// The position key and pawn-and-king key the move will give, as make
// computes them but for the castling rook, an en passant victim, a promotion
// and a new en passant square: only to start the child's table loads before
// the move is made, where a rare wrong slot costs one useless load.
struct tipo_chiavi_figlio {
    uint64_t Zobrist, ZobristPedone;
};
template <Colore C>
inline tipo_chiavi_figlio chiavi_figlio(const tipo_posizione* P, uint32_t mossa) {
    using L = Lato<C>;
    const tipo_dinamico* D = P->DIN;
    const int a = MOSSA_A(mossa), da = MOSSA_DA(mossa);
    const int pezzo = P->qu[da], c = P->qu[a];
    const uint64_t oo = P->arrocco.chiave[D->arrocco ^ (D->arrocco & P->arrocco.conserva[a] & P->arrocco.conserva[da])];
    const uint64_t passo = ZOBRIST[pezzo][da] ^ ZOBRIST[pezzo][a];
    const uint64_t preso = c ? ZOBRIST[c][a] : 0;
    uint64_t z = D->Zobrist ^ oo ^ passo ^ preso ^ zobrist_mossa_bianca;
    if (D->en_passant) z ^= zobrist_ep[D->en_passant & 7];
    uint64_t zp = D->ZobristPedone ^ oo;
    if (pezzo == L::pedone || pezzo == L::re) zp ^= passo;
    if (c == L::pedone_loro) zp ^= preso;
    return {z, zp};
}

inline void fare_bianco(tipo_posizione* POSIZIONE, uint32_t mossa) { fare_colore<BIANCO>(POSIZIONE, mossa); }
inline void fare_nero(tipo_posizione* POSIZIONE, uint32_t mossa) { fare_colore<NERO>(POSIZIONE, mossa); }

// For callers outside the search: by the side to move, and without counting
// the move as a node or towards the clock poll.
void fare(tipo_posizione* POSIZIONE, uint32_t mossa);
