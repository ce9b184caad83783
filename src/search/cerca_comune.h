// Procedures that every node search repeats: the entry tests, the repetition
// test, the null move, the child step (make, evaluate, legality), the history
// and killer updates; and colour-generic names for the routines of the board,
// move and evaluation units, so that each search is one template per colour.
#pragma once
#include <cstdint>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/mossa_garantire.h"
#include "eval/pedone_valu.h"
#include "eval/valu.h"
#include "motore.h"
#include "movegen/SEE.h"
#include "movegen/mossa_gen.h"
#include "movegen/mossa_prossimo.h"
#include "movegen/mossa_scacco.h"
#include "search/Zobrist.h"

// ---------------------------------------------------------------- colour dispatch
// (make, unmake, the exchange test, quiet checks, gain moves and the picker
// have their own colour-generic forms)

template <Colore C>
inline bool garantire_colore(tipo_posizione* POSIZIONE, uint32_t mossa) {
    if constexpr (C == BIANCO) return garantire_bianco(POSIZIONE, mossa);
    else return garantire_nero(POSIZIONE, mossa);
}
template <Colore C>
inline tipo_lista_mossa* cattura_colore(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel) {
    if constexpr (C == BIANCO) return cattura_bianca(POSIZIONE, LISTA, cel);
    else return cattura_nera(POSIZIONE, LISTA, cel);
}
template <Colore C>
inline tipo_lista_mossa* evasione_colore(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel) {
    if constexpr (C == BIANCO) return evasione_bianco(POSIZIONE, LISTA, cel);
    else return evasione_nero(POSIZIONE, LISTA, cel);
}
template <Colore C>
inline tipo_lista_mossa* ordinaria_colore(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA) {
    if constexpr (C == BIANCO) return ordinaria_bianca(POSIZIONE, LISTA);
    else return ordinaria_nera(POSIZIONE, LISTA);
}
// Per square, where an enemy pawn keeps a pawn of side C from being passed.
template <Colore C> inline const uint64_t* pedone_libero() {
    if constexpr (C == BIANCO) return pedone_libero_bianco; else return pedone_libero_nero;
}

// Bit of tipo_dinamico::pietras set when the side has a knight, bishop, rook or queen.
template <Colore C>
constexpr uint8_t pietras_pezzi = C == BIANCO ? 2 : 1;

// ---------------------------------------------------------------- entry tests

// Stop request of this thread, set by other threads.
inline bool fermo(const tipo_posizione* POSIZIONE) { return POSIZIONE->halt != 0; }

// A position can only repeat at an even distance within the last mossa50
// plies; one earlier occurrence counts as a draw.
inline bool ripetizione(const tipo_posizione* POSIZIONE) {
    const tipo_dinamico* D = POSIZIONE->DIN;
    const uint64_t h = POSIZIONE->mucchio_altezzo;
    for (uint64_t i = 4; i <= D->mossa50 && i <= h; i += 2)
        if (POSIZIONE->MUCCHIO[h - i] == D->Zobrist) return true;
    return false;
}

// Halt, the 50-move rule and repetition: every one of them ends the node with 0.
inline bool prove_ingresso(const tipo_posizione* POSIZIONE) {
    return fermo(POSIZIONE) || POSIZIONE->DIN->mossa50 > 99 || ripetizione(POSIZIONE);
}

// ---------------------------------------------------------------- table probe

// Table probe of the leaf quiescence and of the in-check shallow search: a
// stored bound at least `abisso` deep that decides the null window at VALU.
// Their depth may have run out, so an empty bound (depth 0) never counts.
inline bool sonda_nulla(uint64_t Z, int32_t VALU, int abisso, uint32_t& mossa_tras, int32_t& valu) {
    return zobrist_sonda(Z, 0, mossa_tras, [&](tipo_zobrist* e) {
        const int basso = e->abisso_basso;
        const int32_t vb = e->valu_bassa;
        if (basso != 0 && basso >= abisso && vb >= VALU) {
            valu = vb;
            return true;
        }
        const int alto = e->abisso_alto;
        const int32_t va = e->valu_alta;
        if (alto != 0 && alto >= abisso && va < VALU) {
            valu = va;
            return true;
        }
        return false;
    });
}

// ---------------------------------------------------------------- null move

inline void mossa_nulla_fare(tipo_posizione* POSIZIONE) {
    tipo_dinamico* D = POSIZIONE->DIN;
    tipo_dinamico* N = D + 1;
    POSIZIONE->nodes++;
    D->pietras_salvas = D->pietras;
    // The position is unchanged, so are its keys, attack maps and x-rays.
    N->Zobrist = D->Zobrist ^ zobrist_mossa_bianca;
    N->ZobristPedone = D->ZobristPedone;
    N->materiale = D->materiale;
    N->statico = D->statico;
    N->arrocco = D->arrocco;
    N->mossa50 = D->mossa50 + 1;
    N->en_passant = D->en_passant;
    N->cattura = D->cattura;
    N->attacco_bianco = D->attacco_bianco;
    N->attacco_nero = D->attacco_nero;
    N->bianco_xray = D->bianco_xray;
    N->nero_xray = D->nero_xray;
    POSIZIONE->DIN = N;
    POSIZIONE->bianco_en_mossa ^= 1;
    POSIZIONE->height++;
    if (N->en_passant) {
        N->Zobrist ^= zobrist_ep[N->en_passant & 7];
        N->en_passant = 0;
    }
    N->pigro = D->pigro;
    N->valu_posizionale = D->valu_posizionale;
    N->valu = -(D->valu + 5);
    // Same material as before, but no second null move in a row.
    N->pietras = D->pietras & 0xfc;
    POSIZIONE->mucchio_altezzo++;
    N->mossa = 0;
    POSIZIONE->MUCCHIO[POSIZIONE->mucchio_altezzo] = N->Zobrist;
}

inline void mossa_nulla_annullare(tipo_posizione* POSIZIONE) {
    POSIZIONE->DIN--;
    POSIZIONE->mucchio_altezzo--;
    POSIZIONE->height--;
    POSIZIONE->bianco_en_mossa ^= 1;
    POSIZIONE->DIN->pietras = POSIZIONE->DIN->pietras_salvas;
}

// ---------------------------------------------------------------- child step

enum conto_figlio : int { figlio_illegale, figlio_quieto, figlio_scacco };

// Makes the move and evaluates the child with the window (minimo, massimo)
// seen from the mover. A move that leaves the own king attacked is taken back
// at once; otherwise the move stays made and the result tells whether it
// gives check.
// The child reads its evaluation-cache slot and pawn slot first thing and
// probes its table bucket right after the evaluation: the three loads are
// started from the child's keys before the move is made, so that make and
// the evaluation hide their latency. A caller that runs the exchange test
// before making the move starts them before the test as well.
template <Colore C>
inline tipo_chiavi_figlio precarica_figlio(const tipo_posizione* POSIZIONE, uint32_t m) {
    const tipo_chiavi_figlio k = chiavi_figlio<C>(POSIZIONE, m & 0x7fff);
    __builtin_prefetch(zobrist_secchio(k.Zobrist));
    __builtin_prefetch(&valu_zobrist_voce(POSIZIONE, k.Zobrist));
    __builtin_prefetch(&pedone_zobrist[k.ZobristPedone & (elenco_pedone_numero - 1)]);
    return k;
}

template <Colore C>
inline conto_figlio passo_figlio(tipo_posizione* POSIZIONE, uint32_t mossa, int minimo, int massimo) {
    const uint32_t m = mossa & 0x7fff;
    const tipo_chiavi_figlio k = precarica_figlio<C>(POSIZIONE, m);
    fare_colore<C>(POSIZIONE, m);
    if (POSIZIONE->DIN->Zobrist != k.Zobrist) __builtin_prefetch(zobrist_secchio(POSIZIONE->DIN->Zobrist));
    valutazione(POSIZIONE, minimo, massimo, m);
    tipo_dinamico* N = POSIZIONE->DIN;
    if (Lato<C>::re_scacco_noi(N)) {
        annullare_colore<C>(POSIZIONE, m);
        return figlio_illegale;
    }
    return Lato<C>::re_scacco_loro(N) ? figlio_scacco : figlio_quieto;
}

// ---------------------------------------------------------------- history and killers

// Quiet moves only: nothing was captured (the child record still holds what
// the move took) and no en passant or promotion code.
inline bool storia_ammessa(const tipo_posizione* POSIZIONE, uint32_t mossa) {
    return (POSIZIONE->DIN + 1)->cattura == 0 && (mossa & 0x6000) == 0;
}

inline uint16_t& storia_cella(tipo_posizione* POSIZIONE, uint32_t mossa) {
    return storia_valu[POSIZIONE->cpu][POSIZIONE->qu[MOSSA_DA(mossa)]][MOSSA_A(mossa)];
}

// A cutoff: the score moves towards 0xff00, and the move becomes the first killer.
inline void storia_bonus(tipo_posizione* POSIZIONE, uint32_t mossa, int abisso) {
    uint16_t& h = storia_cella(POSIZIONE, mossa);
    h = (uint16_t)(h + (((0xff00 - h) * abisso) >> 8));
    tipo_dinamico* D = POSIZIONE->DIN;
    const uint16_t m = (uint16_t)(mossa & 0x7fff);
    if (D->uccisore_uno != m) {
        D->uccisore_due = D->uccisore_uno;
        D->uccisore_uno = m;
    }
}

// A move that was searched and failed low: the score moves towards 0.
inline void storia_malus(tipo_posizione* POSIZIONE, uint32_t mossa, int abisso) {
    uint16_t& h = storia_cella(POSIZIONE, mossa);
    h = (uint16_t)(h - ((h * abisso) >> 8));
}

// ---------------------------------------------------------------- move lists

// How far below the bound the static score may lie for quiet checks to be
// tried: 12 << k, plus 100. The shift is capped so that no depth overflows it.
inline int32_t margine_scacchi(int k) { return (12 << (k < 20 ? k : 20)) + 100; }

// Swaps the largest remaining entry (unsigned) of the 0-terminated list to
// the front of `q` and returns it, 0 at the end of the list.
inline uint32_t prossima_selezione(tipo_lista_mossa* q) {
    tipo_lista_mossa* migliore = q;
    if (!q->mossa) return 0;
    for (tipo_lista_mossa* r = q + 1; r->mossa; r++)
        if (r->mossa > migliore->mossa) migliore = r;
    const uint32_t m = migliore->mossa;
    migliore->mossa = q->mossa;
    q->mossa = m;
    return m;
}

// Marks the entry of the list that holds the table move so that it sorts first.
inline void segnare_mossa_tras(tipo_lista_mossa* LISTA, uint32_t mossa_tras, uint32_t segno) {
    if (!mossa_tras) return;
    for (tipo_lista_mossa* q = LISTA; q->mossa; q++)
        if ((q->mossa & 0x7fff) == mossa_tras) q->mossa |= segno;
}
