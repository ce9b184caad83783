// Leaf count of the move tree, generated the way the search generates it:
// evasions in check, otherwise captures onto every opponent piece followed by
// the quiet moves; each move is made, the attack maps computed, and the move
// dropped when it leaves the mover's king attacked. The last ply is counted
// in bulk: the legal moves of each node one ply above the leaves are counted
// without making them. The per-leaf form makes every leaf too, and so tests
// make and unmake on every move of the tree.
#pragma once
#include <cstdint>
#include <vector>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "eval/mobilita.h"
#include "movegen/mossa_gen.h"

// Room for any pseudo-legal list, also of positions no game reaches.
constexpr int PERFT_LISTA = 1024;

// The moves of the side to move (the attack maps of DIN must be current).
inline tipo_lista_mossa* perft_genera(tipo_posizione* P, tipo_lista_mossa* lista) {
    const uint64_t scacco = P->bianco_en_mossa ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco;
    if (scacco) return evasione_mossa(P, lista, ~0ULL);
    return ordinaria_mossa(P, cattura_mossa(P, lista, ~0ULL));
}

// The legal moves (low 16 bits of the entries) in list order; the attack
// maps are current again afterwards.
inline std::vector<uint32_t> perft_legali(tipo_posizione* P) {
    tipo_lista_mossa lista[PERFT_LISTA];
    mobilita(P);
    perft_genera(P, lista);
    std::vector<uint32_t> v;
    for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0xffff;
        fare(P, m);
        mobilita(P);
        if (!(P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco)) v.push_back(m);
        annullare(P, m);
    }
    mobilita(P);
    return v;
}

// Makes the move of side C, computes the attack maps and takes it back:
// true when the move does not leave C's own king attacked.
template <Colore C>
inline bool perft_legale_fatta(tipo_posizione* P, uint32_t m) {
    if constexpr (C == BIANCO) fare_bianco(P, m);
    else fare_nero(P, m);
    mobilita(P);
    const bool legale = !Lato<C>::re_scacco_noi(P->DIN);
    if constexpr (C == BIANCO) annullare_bianco(P, m);
    else annullare_nero(P, m);
    return legale;
}

// The legal moves of the list of side C, whose attack maps are current,
// counted without making them. Out of check a king move is legal when its
// target is not attacked (no slider's ray runs through the king, so the
// maps are those of the position without it), any other move when its man is
// not pinned or stays on the line of the pin; an en passant capture, which
// takes two men off a line, castling (two men move) and every answer to a
// check are made and tested.
template <Colore C>
uint64_t perft_conta(tipo_posizione* P, const tipo_lista_mossa* lista) {
    using L = Lato<C>;
    tipo_dinamico* D = P->DIN;
    uint64_t n = 0;
    if (L::re_scacco_noi(D)) {
        for (const tipo_lista_mossa* l = lista; l->mossa; l++) n += perft_legale_fatta<C>(P, l->mossa & 0xffff);
        return n;
    }
    const uint64_t* bb = P->bitbordo;
    const int k = L::re_quadretto_noi(P);
    const uint64_t occ = P->occupato_nero_bianco;
    uint64_t inchiodati = 0;
    uint64_t linee = ((bb[L::chiaro_loro] | bb[L::scuro_loro] | bb[L::donna_loro]) & diagonale[k]) |
                     ((bb[L::torre_loro] | bb[L::donna_loro]) & ortogonale[k]);
    for (; linee; linee = bit_libero(linee)) {
        const int s = BSF(linee);
        const uint64_t tra = INTERPOSIZIONE[k][s] & quadretto_libero[s] & occ;
        if (tra && !bit_libero(tra) && (tra & bb[L::occupato])) inchiodati |= tra;
    }
    const uint64_t attaccati = L::attacco_loro(D);
    for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0xffff;
        const int da = MOSSA_DA(m), a = MOSSA_A(m);
        if (MOSSA_EP(m) || MOSSA_ARROCCO(m) || MOSSA_ARROCCO960(m)) n += perft_legale_fatta<C>(P, m);
        else if (da == k) n += !(attaccati & quadretto_fisso[a]);
        else n += !(inchiodati & quadretto_fisso[da]) || indice_linea[k][da] == indice_linea[k][a];
    }
    return n;
}

template <Colore C>
uint64_t perft_colore(tipo_posizione* P, int profondita, bool per_foglia) {
    tipo_lista_mossa lista[PERFT_LISTA];
    perft_genera(P, lista);
    if (profondita <= 1 && !per_foglia) return perft_conta<C>(P, lista);
    uint64_t n = 0;
    for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0xffff;
        if constexpr (C == BIANCO) fare_bianco(P, m);
        else fare_nero(P, m);
        mobilita(P);
        const bool illegale = (C == BIANCO ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0;
        if (!illegale) {
            if (profondita <= 1) n++;
            else n += perft_colore<C == BIANCO ? NERO : BIANCO>(P, profondita - 1, per_foglia);
        }
        if constexpr (C == BIANCO) annullare_bianco(P, m);
        else annullare_nero(P, m);
    }
    return n;
}

// Needs the attack maps of the current record (any set-up computes them).
// `per_foglia`: make every leaf instead of counting the last ply in bulk.
inline uint64_t perft(tipo_posizione* P, int profondita, bool per_foglia = false) {
    if (profondita <= 0) return 1;
    return P->bianco_en_mossa ? perft_colore<BIANCO>(P, profondita, per_foglia)
                              : perft_colore<NERO>(P, profondita, per_foglia);
}

// Per legal root move: the move and its subtree's leaf count, in list order.
struct tipo_divide {
    uint32_t mossa;
    uint64_t foglie;
};
inline int perft_divide(tipo_posizione* P, int profondita, tipo_divide* uscita, bool per_foglia = false) {
    tipo_lista_mossa lista[PERFT_LISTA];
    perft_genera(P, lista);
    int k = 0;
    for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0xffff;
        fare(P, m);
        mobilita(P);
        const bool illegale = (P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco) != 0;
        if (!illegale) uscita[k++] = {m & 0x7fff, perft(P, profondita - 1, per_foglia)};
        annullare(P, m);
    }
    return k;
}
