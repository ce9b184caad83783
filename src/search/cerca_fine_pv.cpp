#include "search/cerca_fine_pv.h"

#include "search/cerca_comune.h"

// Table probe of the PV quiescence: an exact entry of this family ends the
// node whatever its depth; otherwise a bound outside the window.
static inline bool sonda_pv(uint64_t Z, int32_t BASSO, int32_t ALTO, uint32_t& mossa_tras, int32_t& valu) {
    return zobrist_sonda(Z, 0, mossa_tras, [&](tipo_zobrist* e) {
        if (e->pietras & ZOBRIST_PRECISO) {
            valu = e->valu_alta;
            return true;
        }
        const int32_t vb = e->valu_bassa;
        if (e->abisso_basso != 0 && vb >= ALTO) {
            valu = vb;
            return true;
        }
        const int32_t va = e->valu_alta;
        if (e->abisso_alto != 0 && va <= BASSO) {
            valu = va;
            return true;
        }
        return false;
    });
}

// Entry of both routines of the family: draw tests, window clamps, then the
// table probe. True when `valu` ends the node.
static inline bool ingresso_pv(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, uint32_t& mossa_tras,
                               int32_t& valu) {
    valu = 0;
    if (prove_ingresso(POSIZIONE)) return true;
    if (ALTO < -30000) return valu = -30000, true;
    if (BASSO > 30000) return valu = 30000, true;
    return sonda_pv(POSIZIONE->DIN->Zobrist, BASSO, ALTO, mossa_tras, valu);
}

// The window and the best value of a node while its moves are searched.
struct Finestra {
    int32_t BASSO, ALTO, valu_migliore;
    uint32_t mossa_buona;
};

enum conto_esito : int { esito_avanti, esito_taglio, esito_alt };

// Makes a move (full evaluation), searches it with the PV quiescence of the
// other side at `abisso` and takes it back; `v` is its score when searched.
template <Colore C>
static inline bool figlio_pv(tipo_posizione* POSIZIONE, uint32_t m, const Finestra& F, int32_t abisso, int32_t& v) {
    constexpr Colore O = Lato<C>::loro;
    const conto_figlio f = passo_figlio<C>(POSIZIONE, m, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO);
    if (f == figlio_illegale) return false;
    v = f == figlio_scacco ? -pv_cerca_fine_scacco_colore<O>(POSIZIONE, -F.ALTO, -F.BASSO, abisso)
                           : -pv_cerca_fine_colore<O>(POSIZIONE, -F.ALTO, -F.BASSO, abisso);
    annullare_colore<C>(POSIZIONE, m & 0x7fff);
    return true;
}

// Searches a capture or a check of the plain routine and updates the window;
// a fail high is stored and ends the node.
template <Colore C>
static inline conto_esito provare(tipo_posizione* POSIZIONE, uint32_t m, Finestra& F, int32_t abisso) {
    int32_t v;
    if (!figlio_pv<C>(POSIZIONE, m, F, abisso - 1, v)) return esito_avanti;
    if (fermo(POSIZIONE)) return esito_alt;
    if (v > F.valu_migliore) {
        F.valu_migliore = v;
        if (v > F.BASSO) {
            F.mossa_buona = m & 0x7fff;
            if (v >= F.ALTO) {
                Zobrist_basso(POSIZIONE->DIN->Zobrist, m & 0x7fff, 1, v);
                return esito_taglio;
            }
            F.BASSO = v;
        }
    }
    return esito_avanti;
}

// Room for every capture of any position: postponed captures are a part of
// the capture list, which has the size of every move list.
constexpr int CATTURE_BRUTTE_SIZE = 256;

template <Colore C>
static int32_t fine_pv(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    using L = Lato<C>;
    tipo_dinamico* const D = POSIZIONE->DIN;

    uint32_t mossa_tras;
    int32_t tavola;
    if (ingresso_pv(POSIZIONE, BASSO, ALTO, mossa_tras, tavola)) return tavola;

    // Stand pat.
    const int32_t p = D->valu + 5;
    if (p >= ALTO) return p;
    Finestra F{BASSO, ALTO, p, 0};
    const uint64_t* B = POSIZIONE->bitbordo;
    uint64_t targa = B[L::occupato_loro];
    if (p > F.BASSO) {
        F.BASSO = p;
    } else if (p < F.BASSO - 160) {
        targa &= ~B[L::pedone_loro];
        if (p < F.BASSO - 500) targa &= ~(B[L::cavallo_loro] | B[L::chiaro_loro] | B[L::scuro_loro]);
        if (p < F.BASSO - 800) targa &= ~B[L::torre_loro];
        F.valu_migliore = D->valu + 165;
    }

    // Winning and even captures now, losing ones later and only at positive depth.
    tipo_lista_mossa LISTA[256];
    uint32_t cattura_brutta[CATTURE_BRUTTE_SIZE];
    int cb = 0;
    cattura_colore<C>(POSIZIONE, LISTA, targa);
    segnare_mossa_tras(LISTA, mossa_tras, 0xffff0000);
    for (tipo_lista_mossa* q = LISTA;; q++) {
        const uint32_t m = prossima_selezione(q);
        if (!m) break;
        if ((m & 0x300000) || (m & 0x7fff) == mossa_tras || SEE_colore<C>(POSIZIONE, m)) {
            const conto_esito r = provare<C>(POSIZIONE, m, F, abisso);
            if (r == esito_alt) return 0;
            if (r == esito_taglio) return F.valu_migliore;
        } else {
            cattura_brutta[cb++] = m;
        }
    }
    if (abisso > 0)
        for (int i = 0; i < cb; i++) {
            const conto_esito r = provare<C>(POSIZIONE, cattura_brutta[i], F, abisso);
            if (r == esito_alt) return 0;
            if (r == esito_taglio) return F.valu_migliore;
        }

    // Quiet checks near the bound; at depth 0 or more also positional-gain moves.
    if (abisso >= -2 && D->valu >= F.BASSO - margine_scacchi(abisso + 5)) {
        scacco_zitto_colore<C>(POSIZIONE, LISTA, targa);
        for (tipo_lista_mossa* q = LISTA; q->mossa; q++) {
            const conto_esito r = provare<C>(POSIZIONE, q->mossa, F, abisso);
            if (r == esito_alt) return 0;
            if (r == esito_taglio) return F.valu_migliore;
        }
        if (abisso >= 0 && D->valu + 150 >= F.BASSO) {
            guadagno_colore<C>(POSIZIONE, LISTA, F.BASSO - D->valu);
            for (tipo_lista_mossa* q = LISTA; q->mossa; q++) {
                const uint32_t m = q->mossa & 0x7fff;
                fare_colore<C>(POSIZIONE, m);
                valutazione(POSIZIONE, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
                tipo_dinamico* N = POSIZIONE->DIN;
                // Only quiet moves that keep the static score above the bound.
                if (-N->valu < F.BASSO || L::re_scacco_noi(N) || L::re_scacco_loro(N)) {
                    annullare_colore<C>(POSIZIONE, m);
                    continue;
                }
                const int32_t v = -pv_cerca_fine_colore<L::loro>(POSIZIONE, -F.ALTO, -F.BASSO, 0);
                annullare_colore<C>(POSIZIONE, m);
                if (fermo(POSIZIONE)) return 0;
                if (v > F.valu_migliore) {
                    F.valu_migliore = v;
                    if (v > F.BASSO) {
                        F.BASSO = v;
                        F.mossa_buona = m;
                        Zobrist_basso(D->Zobrist, m, 1, v);
                        if (v >= F.ALTO) return v;
                    }
                }
            }
        }
    }
    if (F.mossa_buona) Zobrist_preciso(POSIZIONE, F.mossa_buona, 1, F.valu_migliore, ZOBRIST_PRECISO);
    else Zobrist_alto(D->Zobrist, 1, F.valu_migliore);
    return F.valu_migliore;
}

template <Colore C>
static int32_t fine_pv_scacco(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    using L = Lato<C>;
    tipo_dinamico* const D = POSIZIONE->DIN;

    uint32_t mossa_tras;
    int32_t tavola;
    if (ingresso_pv(POSIZIONE, BASSO, ALTO, mossa_tras, tavola)) return tavola;

    // Far below the bound only captures are tried, from a bound, not a mate.
    const uint64_t* B = POSIZIONE->bitbordo;
    Finestra F{BASSO, ALTO, 0, 0};
    uint64_t targa;
    if (D->valu + 10 < F.BASSO) {
        F.valu_migliore = D->valu + 10;
        targa = B[L::occupato_loro];
        if (D->valu + 10 < F.BASSO - 200) {
            F.valu_migliore = D->valu + 210;
            targa &= ~B[L::pedone_loro];
            if (D->valu + 210 < F.BASSO - 500) targa &= ~(B[L::cavallo_loro] | B[L::chiaro_loro] | B[L::scuro_loro]);
        }
    } else {
        F.valu_migliore = POSIZIONE->height - 30000;
        targa = ~0ULL;
    }

    tipo_lista_mossa LISTA[256];
    const int n = (int)(evasione_colore<C>(POSIZIONE, LISTA, targa) - LISTA);
    // A forced reply costs no depth.
    const int figlio_abisso = n == 1 ? abisso : abisso - 1;
    segnare_mossa_tras(LISTA, mossa_tras, 0xfff00000);
    for (tipo_lista_mossa* q = LISTA;; q++) {
        const uint32_t m = prossima_selezione(q);
        if (!m) break;
        int32_t v;
        if (!figlio_pv<C>(POSIZIONE, m, F, figlio_abisso, v)) continue;
        if (fermo(POSIZIONE)) return 0;
        if (v > F.valu_migliore) {
            F.valu_migliore = v;
            if (v > F.BASSO) {
                F.mossa_buona = m & 0x7fff;
                Zobrist_basso(D->Zobrist, m & 0x7fff, 1, v);
                if (v >= F.ALTO) return v;
                F.BASSO = v;
            }
        }
    }
    if (n > 0 && F.mossa_buona) {
        Zobrist_preciso(POSIZIONE, F.mossa_buona, 1, F.valu_migliore, ZOBRIST_PRECISO);
        return F.valu_migliore;
    }
    Zobrist_alto(D->Zobrist, 1, F.valu_migliore);
    return F.valu_migliore;
}

int32_t pv_cerca_fine_bianco(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    return fine_pv<BIANCO>(POSIZIONE, BASSO, ALTO, abisso);
}
int32_t pv_cerca_fine_nero(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    return fine_pv<NERO>(POSIZIONE, BASSO, ALTO, abisso);
}
int32_t pv_cerca_fine_scacco_bianco(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    return fine_pv_scacco<BIANCO>(POSIZIONE, BASSO, ALTO, abisso);
}
int32_t pv_cerca_fine_scacco_nero(tipo_posizione* POSIZIONE, int32_t BASSO, int32_t ALTO, int32_t abisso) {
    return fine_pv_scacco<NERO>(POSIZIONE, BASSO, ALTO, abisso);
}
