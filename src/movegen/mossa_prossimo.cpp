#include "movegen/mossa_prossimo.h"

#include "board/mossa_garantire.h"
#include "movegen/SEE.h"
#include "movegen/mossa_gen.h"
#include "movegen/mossa_scacco.h"

namespace {

// Victim worth at least the attacker: such captures need no exchange test.
constexpr uint32_t CLASSE_SCAMBIO = 0x00300000;

template <Colore C>
inline bool valida(tipo_posizione* P, uint32_t m) {
    if constexpr (C == BIANCO)
        return garantire_bianco(P, m);
    else
        return garantire_nero(P, m);
}

template <Colore C>
inline tipo_lista_mossa* catture(tipo_posizione* P, tipo_lista_mossa* L, uint64_t cel) {
    if constexpr (C == BIANCO)
        return cattura_bianca(P, L, cel);
    else
        return cattura_nera(P, L, cel);
}

template <Colore C>
inline tipo_lista_mossa* ordinarie(tipo_posizione* P, tipo_lista_mossa* L) {
    if constexpr (C == BIANCO)
        return ordinaria_bianca(P, L);
    else
        return ordinaria_nera(P, L);
}

// The largest remaining entry of LISTA from `mossa` on, swapped into place
// as the walk goes; 0 when the list is used up.
inline uint32_t selezione(tipo_prossimo* X) {
    uint32_t m = X->LISTA[X->mossa].mossa;
    if (!m) return 0;
    X->mossa++;
    for (tipo_lista_mossa* q = X->LISTA + X->mossa; q->mossa; q++)
        if (q->mossa > m) {
            const uint32_t t = q->mossa;
            q->mossa = m;
            m = t;
        }
    return m;
}

// Next entry of a list handed out as it stands. Stays on the terminating 0,
// so that a call after the end returns 0 again instead of reading past it.
inline uint32_t dalla_lista(uint32_t& indice, const uint32_t* lista) {
    const uint32_t m = lista[indice];
    if (m) indice++;
    return m;
}
inline uint32_t dalla_lista(tipo_prossimo* X) {
    static_assert(sizeof(tipo_lista_mossa) == sizeof(uint32_t), "list entries are one word");
    const uint32_t m = X->LISTA[X->mossa].mossa;
    if (m) X->mossa++;
    return m;
}

// A killer is handed out only when it is a playable quiet move here.
template <Colore C>
inline bool uccisore_buono(tipo_posizione* P, uint32_t u) {
    return !P->qu[MOSSA_A(u)] && valida<C>(P, u);
}

// The three sequences open alike: the table move when it is playable here,
// then the captures of targa, selected best first without the table move.
template <Colore C>
inline bool tras_buona(tipo_posizione* P, tipo_prossimo* X, conto_fases dopo) {
    if (!X->mossa_tras) return false;
    X->fase = dopo;
    return valida<C>(P, X->mossa_tras);
}
template <Colore C>
inline void genera_catture(tipo_posizione* P, tipo_prossimo* X, conto_fases dopo, uint64_t targa) {
    X->fase = dopo;
    X->mossa = 0;
    catture<C>(P, X->LISTA, targa);
}
inline uint32_t cattura_senza_tras(tipo_prossimo* X) {
    uint32_t m;
    while ((m = selezione(X)))
        if ((m & 0x7fff) != X->mossa_tras) return m;
    return 0;
}

}  // namespace

template <Colore C>
uint32_t prossimo_colore(tipo_posizione* P, tipo_prossimo* X) {
    using L = Lato<C>;
    tipo_dinamico* D = P->DIN;
    uint32_t m;
    switch (X->fase) {
    // ---- full sequence
    case TRAS:
        if (tras_buona<C>(P, X, cattura_gen)) return X->mossa_tras;
        [[fallthrough]];
    case cattura_gen:
        genera_catture<C>(P, X, mossa_cattura, P->bitbordo[L::occupato_loro]);
        [[fallthrough]];
    case mossa_cattura:
        while ((m = cattura_senza_tras(X))) {
            if ((m & CLASSE_SCAMBIO) || SEE_colore<C>(P, m)) return m;
            X->cattura_brutta[X->cb++] = m;
        }
        if (D->uccisore_uno && D->uccisore_uno != X->mossa_tras) {
            X->fase = UCCISORE_UNO;
            if (uccisore_buono<C>(P, D->uccisore_uno)) return D->uccisore_uno;
        }
        [[fallthrough]];
    case UCCISORE_UNO:
        if (D->uccisore_due && D->uccisore_due != X->mossa_tras) {
            X->fase = UCCISORE_DUE;
            if (uccisore_buono<C>(P, D->uccisore_due)) return D->uccisore_due;
        }
        [[fallthrough]];
    case UCCISORE_DUE: {
        X->fase = mossa_ordinaria;
        X->mossa = 0;
        tipo_lista_mossa* fine = ordinarie<C>(P, X->LISTA);
        sorta_ordinaria(X->LISTA, fine, X->mossa_tras, D->uccisore_uno, D->uccisore_due);
    }
        [[fallthrough]];
    case mossa_ordinaria:
        if ((m = dalla_lista(X))) return m;
        X->fase = cattura_brutta;
        X->cattura_brutta[X->cb] = 0;
        X->mossa = 0;
        [[fallthrough]];
    case cattura_brutta:
        return dalla_lista(X->mossa, X->cattura_brutta);

    // ---- reduced sequence
    case TRAS2:
        if (tras_buona<C>(P, X, cattura_gen2)) return X->mossa_tras;
        [[fallthrough]];
    case cattura_gen2:
        genera_catture<C>(P, X, mossa_cattura2, X->targa);
        [[fallthrough]];
    case mossa_cattura2:
        if ((m = cattura_senza_tras(X))) return m;
        X->mossa = 0;
        X->fase = scacco_zitto;
        scacco_zitto_colore<C>(P, X->LISTA, X->targa);
        [[fallthrough]];
    case scacco_zitto:
        return dalla_lista(X);

    // ---- very shallow sequence
    case TRAS3:
        if (tras_buona<C>(P, X, cattura_gen3)) return X->mossa_tras;
        [[fallthrough]];
    case cattura_gen3:
        genera_catture<C>(P, X, mossa_cattura3, P->bitbordo[L::occupato_loro]);
        [[fallthrough]];
    case mossa_cattura3:
        if ((m = cattura_senza_tras(X))) return m;
        X->mossa = 0;
        X->fase = scacco_zitto3;
        scacco_zitto_colore<C>(P, X->LISTA, P->bitbordo[L::occupato_loro]);
        [[fallthrough]];
    case scacco_zitto3:
        if ((m = dalla_lista(X))) return m;
        X->mossa = 0;
        X->fase = guadagno;
        guadagno_colore<C>(P, X->LISTA, X->celare);
        [[fallthrough]];
    case guadagno:
        return dalla_lista(X);

    case elusione:
        return dalla_lista(X);

    default:  // FASE_0 and anything unknown
        return 0;
    }
}

template uint32_t prossimo_colore<BIANCO>(tipo_posizione*, tipo_prossimo*);
template uint32_t prossimo_colore<NERO>(tipo_posizione*, tipo_prossimo*);

uint32_t prossimo_bianco(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO) {
    return prossimo_colore<BIANCO>(POSIZIONE, PROSSIMO);
}
uint32_t prossimo_nero(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO) {
    return prossimo_colore<NERO>(POSIZIONE, PROSSIMO);
}
