#include "search/cerca_fine.h"

#include "eval/guadagno.h"
#include "search/cerca_comune.h"

// Entry of both leaf routines: bound clamps, draw tests, then the table probe
// at depth 0 (any stored bound that decides the null window counts). True
// when `valu` ends the node.
static inline bool ingresso_fine(tipo_posizione* POSIZIONE, int32_t VALU, uint32_t& mossa_tras, int32_t& valu) {
    if (VALU < -29999) return valu = -29999, true;
    if (VALU > 29999) return valu = 29999, true;
    if (prove_ingresso(POSIZIONE)) return valu = 0, true;
    return sonda_nulla(POSIZIONE->DIN->Zobrist, VALU, 0, mossa_tras, valu);
}

// Makes a move, searches it with the leaf quiescence of the other side and
// takes it back. False when the move is illegal (nothing searched).
template <Colore C>
static inline bool figlio_fine(tipo_posizione* POSIZIONE, uint32_t m, int32_t VALU, int32_t abisso, int32_t& v) {
    constexpr Colore O = Lato<C>::loro;
    const conto_figlio f = passo_figlio<C>(POSIZIONE, m, VALU - 150, VALU + 150);
    if (f == figlio_illegale) return false;
    v = f == figlio_scacco ? -cerca_fine_scacco_colore<O>(POSIZIONE, 1 - VALU, abisso)
                           : -cerca_fine_colore<O>(POSIZIONE, 1 - VALU, abisso);
    annullare_colore<C>(POSIZIONE, m & 0x7fff);
    return true;
}

template <Colore C>
static int32_t fine(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    using L = Lato<C>;
    tipo_dinamico* const D = POSIZIONE->DIN;

    uint32_t mossa_tras;
    int32_t tavola;
    if (ingresso_fine(POSIZIONE, VALU, mossa_tras, tavola)) return tavola;

    // Stand pat.
    int32_t valu_migliore = D->valu + 5;
    if (valu_migliore >= VALU) return valu_migliore;

    // Victims too cheap to reach the bound are not generated; an attacked
    // pawn is counted as won instead.
    const uint64_t* B = POSIZIONE->bitbordo;
    uint64_t targa = B[L::occupato_loro];
    const int32_t p = D->valu + 5;
    if (p < VALU - 160) {
        targa &= ~B[L::pedone_loro];
        if (B[L::pedone_loro] & L::attacco_noi(D)) valu_migliore = D->valu + 165;
    }
    if (p < VALU - 500) targa &= ~(B[L::cavallo_loro] | B[L::chiaro_loro] | B[L::scuro_loro]);
    if (p < VALU - 800) targa &= ~B[L::torre_loro];

    tipo_lista_mossa LISTA[256];
    cattura_colore<C>(POSIZIONE, LISTA, targa);
    segnare_mossa_tras(LISTA, mossa_tras, 0xffff0000);
    for (tipo_lista_mossa* q = LISTA;; q++) {
        const uint32_t m = prossima_selezione(q);
        if (!m) break;
        if (!((m & 0x300000) || (m & 0x7fff) == mossa_tras || (L::xray_noi(D) & quadretto_fisso[MOSSA_DA(m)]))) {
            precarica_figlio<C>(POSIZIONE, m);
            if (!SEE_colore<C>(POSIZIONE, m)) continue;
        }
        int32_t v;
        if (!figlio_fine<C>(POSIZIONE, m, VALU, abisso - 1, v)) continue;
        if (fermo(POSIZIONE)) return 0;
        if (v > valu_migliore) {
            if (v >= VALU) {
                Zobrist_basso(D->Zobrist, m & 0x7fff, 1, v);
                return v;
            }
            valu_migliore = v;
        }
    }

    // Quiet checks in the first two levels, when the static score is near the bound.
    if (abisso >= -1 && D->valu >= VALU - margine_scacchi(abisso + 4)) {
        scacco_zitto_colore<C>(POSIZIONE, LISTA, targa);
        for (tipo_lista_mossa* q = LISTA; q->mossa; q++) {
            const uint32_t m = q->mossa;
            int32_t v;
            if (!figlio_fine<C>(POSIZIONE, m, VALU, abisso - 1, v)) continue;
            if (fermo(POSIZIONE)) return 0;
            if (v > valu_migliore) {
                if (v >= VALU) {
                    Zobrist_basso(D->Zobrist, m & 0x7fff, 1, v);
                    return v;
                }
                valu_migliore = v;
            }
        }
    }
    Zobrist_alto(D->Zobrist, 1, valu_migliore);
    return valu_migliore;
}

template <Colore C>
static int32_t fine_scacco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    using L = Lato<C>;
    tipo_dinamico* const D = POSIZIONE->DIN;

    uint32_t mossa_tras;
    int32_t tavola;
    if (ingresso_fine(POSIZIONE, VALU, mossa_tras, tavola)) return tavola;

    // Far below the bound only captures are tried, and the result is a bound
    // from the static score, not a mate.
    const uint64_t* B = POSIZIONE->bitbordo;
    int32_t valu_migliore;
    uint64_t targa;
    if (D->valu + 10 < VALU) {
        valu_migliore = D->valu + 10;
        targa = B[L::occupato_loro];
        if (D->valu + 10 < VALU - 200) {
            valu_migliore = D->valu + 210;
            targa &= ~B[L::pedone_loro];
            if (D->valu + 210 < VALU - 500) targa &= ~(B[L::cavallo_loro] | B[L::chiaro_loro] | B[L::scuro_loro]);
        }
    } else {
        valu_migliore = POSIZIONE->height - 30000;
        targa = ~0ULL;
    }

    tipo_lista_mossa LISTA[256];
    const int n = (int)(evasione_colore<C>(POSIZIONE, LISTA, targa) - LISTA);
    // A forced reply costs no depth.
    const int figlio_abisso = n >= 2 ? abisso - 1 : abisso;
    segnare_mossa_tras(LISTA, mossa_tras, 0xfff00000);
    int j = 0;
    for (tipo_lista_mossa* q = LISTA;; q++) {
        const uint32_t m = prossima_selezione(q);
        if (!m) break;
        const bool tras = (m & 0x7fff) == mossa_tras;
        if ((m & 0x8000) && VALU > -25000 && !tras && !SEE_colore<C>(POSIZIONE, m)) {
            j++;
            continue;
        }
        const int da = MOSSA_DA(m);
        if (POSIZIONE->qu[MOSSA_A(m)] == 0 && (m & 0x6000) == 0 && !tras && (D->pietras & pietras_pezzi<C>) &&
            VALU > -25000 &&
            massimo_posizionale_guadagno[POSIZIONE->cpu][POSIZIONE->qu[da]][m & 0xfff] + D->valu < VALU + 25) {
            j++;
            continue;
        }
        int32_t v;
        if (!figlio_fine<C>(POSIZIONE, m, VALU, figlio_abisso, v)) continue;
        if (fermo(POSIZIONE)) return 0;
        if (v > valu_migliore) {
            if (v >= VALU) {
                Zobrist_basso(D->Zobrist, m & 0x7fff, 1, v);
                return v;
            }
            valu_migliore = v;
        }
    }
    // Pruned evasions might have saved the king: no mate is claimed then.
    if (j > 0 && valu_migliore < -25000) valu_migliore = VALU - 1;
    Zobrist_alto(D->Zobrist, 1, valu_migliore);
    return valu_migliore;
}

int32_t cerca_fine_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return fine<BIANCO>(POSIZIONE, VALU, abisso);
}
int32_t cerca_fine_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return fine<NERO>(POSIZIONE, VALU, abisso);
}
int32_t cerca_fine_scacco_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return fine_scacco<BIANCO>(POSIZIONE, VALU, abisso);
}
int32_t cerca_fine_scacco_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return fine_scacco<NERO>(POSIZIONE, VALU, abisso);
}
