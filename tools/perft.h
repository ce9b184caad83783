// Leaf count of the move tree, generated the way the search generates it:
// evasions in check, otherwise captures onto every opponent piece followed by
// the quiet moves; each move is made, the attack maps computed, and the move
// dropped when it leaves the mover's king attacked.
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

template <Colore C>
uint64_t perft_colore(tipo_posizione* P, int profondita) {
    tipo_lista_mossa lista[PERFT_LISTA];
    perft_genera(P, lista);
    uint64_t n = 0;
    for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0xffff;
        if constexpr (C == BIANCO) fare_bianco(P, m);
        else fare_nero(P, m);
        mobilita(P);
        const bool illegale = (C == BIANCO ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0;
        if (!illegale) {
            if (profondita <= 1) n++;
            else n += perft_colore<C == BIANCO ? NERO : BIANCO>(P, profondita - 1);
        }
        if constexpr (C == BIANCO) annullare_bianco(P, m);
        else annullare_nero(P, m);
    }
    return n;
}

// Needs the attack maps of the current record (any set-up computes them).
inline uint64_t perft(tipo_posizione* P, int profondita) {
    if (profondita <= 0) return 1;
    return P->bianco_en_mossa ? perft_colore<BIANCO>(P, profondita) : perft_colore<NERO>(P, profondita);
}

// Per legal root move: the move and its subtree's leaf count, in list order.
struct tipo_divide {
    uint32_t mossa;
    uint64_t foglie;
};
inline int perft_divide(tipo_posizione* P, int profondita, tipo_divide* uscita) {
    tipo_lista_mossa lista[PERFT_LISTA];
    perft_genera(P, lista);
    int k = 0;
    for (const tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0xffff;
        fare(P, m);
        mobilita(P);
        const bool illegale = (P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco) != 0;
        if (!illegale) uscita[k++] = {m & 0x7fff, perft(P, profondita - 1)};
        annullare(P, m);
    }
    return k;
}
