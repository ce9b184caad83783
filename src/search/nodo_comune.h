// Shared body of the interior node searches: the cut and all nodes, the
// exclusion search and the PV node, each written once per colour (and per
// node kind for the null-window nodes) and instantiated by nodo_tagliato.cpp,
// nodo_totale.cpp, escludo.cpp and nodo_pv.cpp. The procedures every node
// repeats (entry tests, null move, child step, history) are cerca_comune.h's.
//
// Conventions of every routine here: depth in half plies; scores from the
// side to move's view; the caller has made the move, evaluated the position
// and picked the in-check routine exactly when the side to move is in check.
#pragma once
#include <cstdint>

#include "eval/guadagno.h"
#include "motore.h"
#include "movegen/perft.h"
#include "search/cerca_comune.h"
#include "search/cerca_fine.h"
#include "search/cerca_fine_pv.h"
#include "search/cerca_mezzo.h"
#include "search/escludo.h"
#include "search/nodo_pv.h"
#include "search/nodo_tagliato.h"
#include "search/nodo_totale.h"
#include "search/tempo.h"
#include "smp/SMP.h"
#include "tablebase/syzygy.h"

namespace nodo_interno {

// Node kinds of the null-window searches. The numbers are the kinds the
// split routine knows (2 all node, 3 cut node); the exclusion search never
// splits.
enum Genere : int { TOTALE = 2, TAGLIATO = 3, ESCLUSO = 4 };

// The kind of the opponent's node below a node of kind G.
constexpr Genere figlio_di(Genere G) { return G == TAGLIATO ? TOTALE : TAGLIATO; }

template <Colore C, Genere G> inline int nodo(tipo_posizione* P, int V, int a) {
    static_assert(G != ESCLUSO, "only cut and all nodes are children");
    if constexpr (G == TAGLIATO) return nodo_tagliato_colore<C>(P, V, a);
    else return nodo_totale_colore<C>(P, V, a);
}
template <Colore C, Genere G> inline int nodo_scacco(tipo_posizione* P, int V, int a) {
    static_assert(G != ESCLUSO, "only cut and all nodes are children");
    if constexpr (G == TAGLIATO) return nodo_tagliato_scacco_colore<C>(P, V, a);
    else return nodo_totale_scacco_colore<C>(P, V, a);
}

// A child at depth d: leaf quiescence up to 1, the shallow search up to 7,
// the node of kind G above.
template <Colore C, Genere G> inline int figlio(tipo_posizione* P, int V, int d) {
    if (d <= 1) return cerca_fine_colore<C>(P, V, 0);
    if (d <= 7) return cerca_mezzo_colore<C>(P, V, d);
    return nodo<C, G>(P, V, d);
}

// ------------------------------------------------------------ small helpers

// The own pawn now standing on `a` is passed.
template <Colore C> inline bool pedone_passato(const tipo_posizione* P, int a) {
    using L = Lato<C>;
    return P->qu[a] == L::pedone && !(P->bitbordo[L::pedone_loro] & pedone_libero<C>()[a]);
}

inline int log2i(int x) { return BSR((uint64_t)x); }
inline int massimo(int a, int b) { return a > b ? a : b; }
inline int minimo(int a, int b) { return a < b ? a : b; }

// Castling proper (the castling code onto the king's target square; any
// other square makes it an ordinary move of its piece; Chess960 castling is
// always castling). The validity check does not look at the king's own
// square and the legality test only at the square the king lands on, so in
// check a table move like this would be played out of check: only a foreign
// entry can hold one.
template <Colore C> inline bool arrocco_vero(uint32_t m) {
    using L = Lato<C>;
    return (MOSSA_ARROCCO(m) && (MOSSA_A(m) == L::relativo(G1) || MOSSA_A(m) == L::relativo(C1))) ||
           MOSSA_ARROCCO960(m);
}

// The move takes back the side's own previous move onto an empty square.
inline bool ritorno(const tipo_posizione* P, int da, int a) {
    const tipo_dinamico* D = P->DIN;
    return D->mossa50 > 1 && (uint32_t)((a << 6) | da) == (D - 1)->mossa && P->qu[a] == 0;
}

// ------------------------------------------------------------ table probe
// Which stored bounds may end a node (flags of the probe's rule set).
enum : int {
    BASSO_NON_TOTALE = 1,   // no lower-bound cut from an all node's fail high (mark 8)
    BASSO_CON_PEZZI = 2,    // a lower bound cuts only with a move or with own pieces
    ALTO_NON_TAGLIATO = 4,  // no upper-bound cut from a cut node's fail low (mark 4)
};

// Walks the bucket of Z: the table move (the move of the deepest lower bound
// that has one) goes to mossa_tras and to (DIN + 1)->mossa as it improves; the
// first bound that the rules accept refreshes its entry's age and ends the
// node with its value.
template <Colore C, int R>
inline bool sonda(tipo_posizione* P, uint64_t Z, int VALU, int abisso, uint32_t& mossa_tras, int& valu) {
    tipo_dinamico* D = P->DIN;
    tipo_zobrist* e = zobrist_secchio(Z);
    const uint32_t controllo = zobrist_controllo(Z);
    int abisso_tras = 0;
    for (int k = 0; k < 4; k++, e++) {
        if (e->zobrist != controllo) continue;
        const uint32_t m = e->mossa;
        const int basso = e->abisso_basso, alto = e->abisso_alto;
        const uint8_t segni = e->pietras;
        if (m && basso > abisso_tras) {
            abisso_tras = basso;
            mossa_tras = m;
            (D + 1)->mossa = (uint16_t)m;
        }
        const int vb = e->valu_bassa;
        if (basso >= abisso && vb >= VALU && !((R & BASSO_NON_TOTALE) && (segni & ZOBRIST_BASSO_TOTALE)) &&
            !((R & BASSO_CON_PEZZI) && !m && !(D->pietras & pietras_pezzi<C>))) {
            e->anni = (uint8_t)(uint64_t)ANNI;
            valu = vb;
            return true;
        }
        const int va = e->valu_alta;
        if (alto >= abisso && va < VALU && !((R & ALTO_NON_TAGLIATO) && (segni & ZOBRIST_ALTO_TAGLIATO))) {
            e->anni = (uint8_t)(uint64_t)ANNI;
            valu = va;
            return true;
        }
    }
    return false;
}

// Key of the exclusion search's own records: the position key with the
// excluded move folded in as two king keys.
template <Colore C> inline uint64_t chiave_esclusa(const tipo_posizione* P, uint32_t MOSSA) {
    using L = Lato<C>;
    return P->DIN->Zobrist ^ ZOBRIST[L::re][MOSSA_DA(MOSSA)] ^ ZOBRIST[L::re_loro][MOSSA_A(MOSSA)];
}

// Entry of the cut, all and exclusion nodes, in check or not: bound clamps,
// the next record's move cleared, draw tests, then the probe of the node's key
// Z under the rules R. True when `valu` ends the node.
template <Colore C, Genere G, int R>
inline bool ingresso_nodo(tipo_posizione* P, int VALU, int abisso, uint32_t MOSSA, uint64_t& Z, uint32_t& mossa_tras,
                          int& valu) {
    if (VALU < -29999) return valu = -29999, true;
    if (VALU > 29999) return valu = 29999, true;
    (P->DIN + 1)->mossa = 0;
    if (prove_ingresso(P)) return valu = 0, true;
    Z = G == ESCLUSO ? chiave_esclusa<C>(P, MOSSA) : P->DIN->Zobrist;
    mossa_tras = 0;
    return sonda<C, R>(P, Z, VALU, abisso, mossa_tras, valu);
}

// ------------------------------------------------------------ endgame tables
// Right after a capture or pawn move (the only time the WDL tables answer),
// with no castling right, depth enough left and few enough men, the tables'
// result ends the node; it is stored as exact, deeper than the node, since
// no search changes it. The caller tests SYZYGY_PEZZI first, so that with
// no tables this costs the search one predictable branch.
inline bool sonda_tavole(tipo_posizione* P, int abisso, int& valu) {
    const tipo_dinamico* D = P->DIN;
    if (D->mossa50 != 0 || D->arrocco || abisso < syzygy_abisso_minimo ||
        POPCNT(P->occupato_nero_bianco) > SYZYGY_PEZZI)
        return false;
    const int wdl = syzygy_wdl(P);
    if (wdl == wdl_nessuno) return false;
    syzygy_colpo(P);
    valu = syzygy_valu(wdl, P->height);
    Zobrist_preciso(P, 0, minimo(abisso + 12, 255), valu, ZOBRIST_PRECISO);
    return true;
}

// ------------------------------------------------------------ split hook
// Hands the rest of a node's moves to idle threads (parallel search).
// Under the rules of many threads every deep node splits, and the shared
// idle count is not read at all.
inline bool split_possibile() { return smp_sempre || SMP_FREE != 0; }
inline bool split(tipo_posizione* P, tipo_prossimo* PR, int abisso, int beta, int alpha, int genere, int* r,
                  int conta, int estensione_primo = 0) {
    return DULO_SPLIT(P, PR, abisso, beta, alpha, genere, r, conta, estensione_primo);
}

// ------------------------------------------------------------ singular move
// Extension of a cut node's table move m (15 bits) when every other move stays
// below VALU - abisso: 1, or 2 at a low height; one more when they all stay
// below VALU - 2 * abisso and one more again at a very low height. 0 when some
// other move comes near, or when the search stops (the caller tests fermo).
// SCACCO: the side to move is in check.
template <Colore C, bool SCACCO>
inline int singolare(tipo_posizione* P, int VALU, int abisso, uint32_t m) {
    const int h = abisso - minimo(abisso / 2, 12);
    int v = SCACCO ? escludo_scacco_colore<C>(P, VALU - abisso, h, m) : escludo_colore<C>(P, VALU - abisso, h, m);
    if (fermo(P) || v >= VALU - abisso) return 0;
    int s = 4 * P->height <= abisso ? 2 : 1;
    v = SCACCO ? escludo_scacco_colore<C>(P, VALU - 2 * abisso, h, m) : escludo_colore<C>(P, VALU - 2 * abisso, h, m);
    if (fermo(P) || v >= VALU - 2 * abisso) return s;
    s++;
    if (8 * P->height <= abisso) s++;
    return s;
}

// ------------------------------------------------------------ evasion order
// Keys the evasion list [L, L + n) and sorts it in descending order,
// inserting from the end: captures keep the generator's key, quiet moves get
// the killer keys or their history, the table move is taken out (key 0, so it
// ends the list) or, for the PV node, put first.
template <bool PV>
inline void ordina_evasioni(const tipo_posizione* P, tipo_lista_mossa* L, int n, uint32_t mossa_tras) {
    const tipo_dinamico* D = P->DIN;
    for (int i = n - 1; i >= 0; i--) {
        uint32_t e = L[i].mossa;
        if ((e & 0x7fff) == mossa_tras) {
            e = PV ? e | 0xffff0000 : 0;
        } else if (e <= 0x80000000) {
            if ((e & 0x7fff) == D->uccisore_uno) e |= 0x7fff8000;
            else if ((e & 0x7fff) == D->uccisore_due) e |= 0x7fff0000;
            else e |= (uint32_t)storia_valu[P->cpu][P->qu[MOSSA_DA(e)]][MOSSA_A(e)] << 15;
        }
        int j = i;
        for (; j + 1 < n && L[j + 1].mossa > e; j++) L[j].mossa = L[j + 1].mossa;
        L[j].mossa = e;
    }
}

// ------------------------------------------------------------ picker set-up
// A fresh picker that starts at the table move, with all the opponent's men
// as targets; the caller may then narrow it to TRAS2 or hand it evasions.
// exclude is the caller's loop's business, not the picker's.
template <Colore C>
inline void prossimo_avvio(const tipo_posizione* P, tipo_prossimo* X, uint32_t mossa_tras, uint32_t exclude) {
    X->fase = TRAS;
    X->celare = 0;
    X->cb = 0;
    X->mossa_tras = mossa_tras;
    X->mossa = 0;
    X->exclude = exclude;
    X->targa = P->bitbordo[Lato<C>::occupato_loro];
}

// ------------------------------------------------------------ cut, all and exclusion nodes
// What became of one move of a cut, all or exclusion node.
enum esito_mossa : int { mossa_illegale, mossa_saltata, mossa_cercata };

// One move m (with its flag bits) of a cut, all or exclusion node of bound
// VALU at depth abisso, from the picker's phase fase, after cnt moves tried:
// the pruning tests, the child's search with its reduction and extensions
// (v: its score), the move undone. Under the rules of many threads the split
// points search their moves with it too.
template <Colore C, Genere G>
[[gnu::always_inline]] inline esito_mossa mossa_calma(tipo_posizione* P, int VALU, int abisso, uint32_t m, int fase,
                                                      int cnt, uint32_t mossa_tras, int& SINGOLARE, int& v) {
    using L = Lato<C>;
    constexpr Colore T = L::loro;
    constexpr Genere F = figlio_di(G);
    tipo_dinamico* const D = P->DIN;
    const uint32_t m15 = m & 0x7fff;
    const int da = MOSSA_DA(m), a = MOSSA_A(m);

    if (VALU > 0 && ritorno(P, da, a)) return mossa_saltata;
    // Quiet moves that have never gained enough.
    if (cnt > 5 && fase == mossa_ordinaria && (m & 0xe000) == 0 &&
        !(L::xray_noi(D) & quadretto_fisso[da]) && abisso <= 19 &&
        massimo_posizionale_guadagno[P->cpu][P->qu[da]][m & 0xfff] +
                ((G == TAGLIATO ? 1 : G == TOTALE ? 5 : 6) << (abisso - 6)) + D->valu <
            VALU + 2 * cnt + (G == ESCLUSO ? 30 : 35))
        return mossa_saltata;
    // Quiet moves that lose material, when the bound is out of reach anyway.
    if constexpr (G != TAGLIATO) {
        if (abisso <= 19 && (2 << (abisso - 6)) + D->valu < VALU + 125 && fase == mossa_ordinaria &&
            da != L::re_quadretto_noi(P) && !(L::xray_noi(D) & quadretto_fisso[da]) && (m & 0x8000) == 0 &&
            !SEE_colore<C>(P, m15))
            return mossa_saltata;
    }

    const conto_figlio f = passo_figlio<C>(P, m15, VALU - 300, VALU + 300);
    if (f == figlio_illegale) return mossa_illegale;
    const bool tras = G == TAGLIATO && m15 == mossa_tras;
    if (!tras) SINGOLARE = 0;

    int ESTENSIONE = 0;
    if (pedone_passato<C>(P, a) && L::relativo(a) > (tras ? 23 : 39)) ESTENSIONE = 1;
    if constexpr (G == TAGLIATO) {
        if (tras && a == MOSSA_A(D->mossa) && D->cattura != 0) ESTENSIONE++;
        ESTENSIONE = massimo(ESTENSIONE, SINGOLARE);
    }

    if (f == figlio_scacco) {
        if constexpr (G == TAGLIATO)
            v = -nodo_scacco<T, TOTALE>(P, 1 - VALU, abisso - 2 + massimo(ESTENSIONE, 1));
        else
            v = -nodo_scacco<T, TAGLIATO>(P, 1 - VALU, abisso - 1);
    } else {
        // Futility after the move, from the child's static score.
        if (cnt > (G == TAGLIATO ? 2 : 5) && abisso <= 19 && P->DIN->cattura == 0 &&
            (2 << (abisso - 6)) - P->DIN->valu < VALU + cnt - 15) {
            annullare_colore<C>(P, m15);
            return mossa_saltata;
        }
        bool fatto = false;
        if (fase == mossa_ordinaria && (G == TAGLIATO ? ESTENSIONE == 0 : cnt > 2)) {
            const int d = G == TAGLIATO ? abisso - 6 - log2i(cnt + 4) : abisso + ESTENSIONE - 2 - log2i(cnt + 1);
            v = -figlio<T, F>(P, 1 - VALU, d);
            fatto = v < VALU;
        }
        if (!fatto) {
            const int d = abisso + ESTENSIONE - 2;
            v = d > 7 ? -nodo<T, F>(P, 1 - VALU, d) : -cerca_mezzo_colore<T>(P, 1 - VALU, d);
        }
    }
    annullare_colore<C>(P, m15);
    return mossa_cercata;
}

// The not-in-check form. MOSSA is the excluded move (exclusion search only).
template <Colore C, Genere G>
int nodo_calmo(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    using L = Lato<C>;
    constexpr Colore T = L::loro;
    constexpr Genere F = figlio_di(G);
    constexpr int R = (G == TAGLIATO ? BASSO_NON_TOTALE : 0) | BASSO_CON_PEZZI | (G == TOTALE ? ALTO_NON_TAGLIATO : 0);
    tipo_posizione* const P = POSIZIONE;
    tipo_dinamico* const D = P->DIN;

    uint64_t Z;
    uint32_t mossa_tras;
    int v;
    if (ingresso_nodo<C, G, R>(P, VALU, abisso, MOSSA, Z, mossa_tras, v)) return v;
    if constexpr (G != ESCLUSO)
        if (SYZYGY_PEZZI && sonda_tavole(P, abisso, v)) return v;

    // Null move: the reduction grows with the margin, 8 to 11 half plies.
    if (D->valu >= VALU && (D->pietras & pietras_pezzi<C>)) {
        int d = abisso - 8 - minimo(D->valu - VALU, 96) / 32;
        mossa_nulla_fare(P);
        if (d <= 1) v = -cerca_fine_colore<T>(P, 1 - VALU, 0);
        else if (d <= 7) v = -cerca_mezzo_colore<T>(P, 1 - VALU, d);
        else v = -nodo<T, F>(P, 1 - VALU, d);
        mossa_nulla_annullare(P);
        if (fermo(P)) return 0;
        if (v >= VALU) {
            // With a table move the bound is not worth an entry of its own.
            if (mossa_tras == 0) {
                if constexpr (G == TOTALE) Zobrist_basso_totale(P, 0, abisso, v);
                else Zobrist_basso(Z, 0, abisso, v);
            }
            return v;
        }
    }

    int SINGOLARE = 0;
    if constexpr (G == TAGLIATO) {
        // Internal deepening: the same bound, four half plies shallower.
        if (mossa_tras == 0 && abisso > 5) {
            v = abisso <= 11 ? cerca_mezzo_colore<C>(P, VALU, abisso - 4) : nodo<C, TAGLIATO>(P, VALU, abisso - 4);
            if (fermo(P)) return 0;
            if (v >= VALU) mossa_tras = (D + 1)->mossa;
        }
        // Singular move: every other move stays well below the bound.
        if (abisso > 15 && mossa_tras && garantire_colore<C>(P, mossa_tras)) {
            SINGOLARE = singolare<C, false>(P, VALU, abisso, mossa_tras & 0x7fff);
            if (fermo(P)) return 0;
        }
    }

    // Far below the bound only the table move, captures and quiet checks.
    tipo_prossimo PROSSIMO;
    prossimo_avvio<C>(P, &PROSSIMO, mossa_tras, G == ESCLUSO ? MOSSA : 0);
    int cnt = 0;
    if (abisso <= 19 && VALU - D->valu >= 48 * abisso - (G == TAGLIATO ? 240 : 192)) {
        PROSSIMO.fase = TRAS2;
        cnt = 1;
        if (VALU - D->valu >= 48 * abisso - 96) PROSSIMO.targa &= ~P->bitbordo[L::pedone_loro];
    }

    bool split_provato = false;
    for (;;) {
        if constexpr (G != ESCLUSO) {
            // The shared idle count is read last: it changes all the time.
            if (TITANIC_MODE && abisso >= (G == TAGLIATO ? smp_split_abisso + 2 : smp_split_abisso) && !split_provato &&
                PROSSIMO.fase >= cattura_gen && PROSSIMO.fase <= mossa_ordinaria && cnt > 0 && split_possibile()) {
                split_provato = true;
                int valu;
                bool diviso = split(P, &PROSSIMO, abisso, VALU, VALU, G, &valu, cnt);
                if (G == TOTALE && fermo(P)) return 0;
                if (diviso) return valu;
            }
        }
        const uint32_t m = prossimo_colore<C>(P, &PROSSIMO);
        if (!m) break;
        const uint32_t m15 = m & 0x7fff;
        if (G == ESCLUSO && m15 == MOSSA) continue;
        const esito_mossa e = mossa_calma<C, G>(P, VALU, abisso, m, PROSSIMO.fase, cnt, mossa_tras, SINGOLARE, v);
        if (e == mossa_illegale) continue;
        if (e == mossa_saltata) {
            cnt++;
            continue;
        }
        if (fermo(P)) return 0;
        cnt++;

        if (v >= VALU) {
            if (storia_ammessa(P, m)) storia_bonus(P, m, abisso);
            if constexpr (G == TOTALE) Zobrist_basso_totale(P, m15, abisso, v);
            else Zobrist_basso(Z, m15, abisso, v);
            return v;
        }
        if (storia_ammessa(P, m) && D->valu > VALU - 50) storia_malus(P, m, abisso);
    }

    // The exclusion search never calls its position stalemate: the excluded
    // move may be the only one.
    if (G != ESCLUSO && cnt == 0 && PROSSIMO.fase <= TRAS2) return 0;
    if constexpr (G == TAGLIATO) Zobrist_alto_tagliato(P, abisso, VALU - 1);
    else Zobrist_alto(Z, abisso, VALU - 1);
    return VALU - 1;
}

// The in-check form: all evasions, ordered here, nothing pruned but the
// reversal; the result is the best score, a mate score without evasions.
template <Colore C, Genere G>
int nodo_in_scacco(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    using L = Lato<C>;
    constexpr Colore T = L::loro;
    constexpr Genere F = figlio_di(G);
    constexpr int R = (G == TAGLIATO ? BASSO_NON_TOTALE : 0) | (G == TOTALE ? ALTO_NON_TAGLIATO : 0);
    tipo_posizione* const P = POSIZIONE;

    uint64_t Z;
    uint32_t mossa_tras;
    int v;
    if (ingresso_nodo<C, G, R>(P, VALU, abisso, MOSSA, Z, mossa_tras, v)) return v;
    if constexpr (G != ESCLUSO)
        if (SYZYGY_PEZZI && sonda_tavole(P, abisso, v)) return v;
    // A table move the validity check rejects is dropped, and so is castling.
    if (mossa_tras && (arrocco_vero<C>(mossa_tras) || !garantire_colore<C>(P, mossa_tras))) mossa_tras = 0;

    int valu_migliore = P->height - 30000;
    const int s = massimo(abisso, 1);

    int SINGOLARE = 0;
    if constexpr (G == TAGLIATO) {
        if (abisso > 15 && mossa_tras) {
            SINGOLARE = singolare<C, true>(P, VALU, abisso, mossa_tras & 0x7fff);
            if (fermo(P)) return 0;
        }
    }

    tipo_lista_mossa LISTA[256];
    const int n = (int)(evasione_colore<C>(P, LISTA, ~0ULL) - LISTA);
    ordina_evasioni<false>(P, LISTA, n, mossa_tras);

    int cnt = 0;
    const tipo_lista_mossa* prossima = LISTA;
    bool primo = mossa_tras != 0;  // the table move goes first
    for (;;) {
        uint32_t m;
        if (primo) {
            m = mossa_tras;
            primo = false;
        } else {
            m = (prossima++)->mossa;
            if (!m) break;
        }
        const uint32_t m15 = m & 0x7fff;
        if (G == ESCLUSO && m15 == MOSSA) continue;
        if (m15 != mossa_tras) SINGOLARE = 0;
        const int da = MOSSA_DA(m), a = MOSSA_A(m);

        if (VALU > 0 && ritorno(P, da, a)) {
            cnt++;
            valu_migliore = massimo(valu_migliore, 0);
            continue;
        }
        const conto_figlio f = passo_figlio<C>(P, m15, VALU - 300, VALU + 300);
        if (f == figlio_illegale) continue;

        if (f == figlio_scacco) {
            const int d = SINGOLARE ? abisso - 2 + SINGOLARE : abisso - 1;
            v = d > 7 ? -nodo_scacco<T, F>(P, 1 - VALU, d) : -cerca_mezzo_scacco_colore<T>(P, 1 - VALU, d);
        } else {
            const int e = (P->DIN->materiale & 0xff) > 17 ? 1 : 0;
            bool fatto = false;
            if (cnt > 0) {
                const int d = G == TAGLIATO
                                  ? abisso + e - 3 - minimo(cnt, 2) - (abisso > 8 ? log2i(abisso - 7) : 0)
                                  : abisso - minimo(cnt, 2) + e - 2;
                v = -figlio<T, F>(P, 1 - VALU, d);
                fatto = v < VALU;
            }
            if (!fatto) {
                const int d = abisso - 2 + (SINGOLARE ? SINGOLARE : e);
                v = d > 7 ? -nodo<T, F>(P, 1 - VALU, d) : -cerca_mezzo_colore<T>(P, 1 - VALU, d);
            }
        }
        annullare_colore<C>(P, m15);
        if (fermo(P)) return 0;

        if (v > valu_migliore) {
            valu_migliore = v;
            if (v >= VALU) {
                if constexpr (G == TOTALE) Zobrist_basso_totale(P, m15, s, v);
                else Zobrist_basso(Z, m15, s, v);
                return v;
            }
        }
        cnt++;
    }

    if constexpr (G == TAGLIATO) Zobrist_alto_tagliato(P, s, valu_migliore);
    else Zobrist_alto(Z, s, valu_migliore);
    return valu_migliore;
}

// ------------------------------------------------------------ PV node
// Table move m is pseudo-legal here and leaves its own king safe.
template <Colore C>
inline bool mossa_legale(tipo_posizione* P, uint32_t m) {
    return garantire_colore<C>(P, m) && perft_legale_fatta<C>(P, m & 0x7fff);
}

template <Colore C>
int nodo_principale(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso, int sca) {
    using L = Lato<C>;
    constexpr Colore T = L::loro;
    tipo_posizione* const P = POSIZIONE;

    if (ALTO < -30000) return -30000;
    if (BASSO > 30000) return 30000;
    if (abisso <= 1)
        return sca ? pv_cerca_fine_scacco_colore<C>(P, BASSO, ALTO, 1) : pv_cerca_fine_colore<C>(P, BASSO, ALTO, 1);
    if (prove_ingresso(P)) return 0;

    tipo_dinamico* const D = P->DIN;
    (D + 1)->mossa = 0;

    // Only an exact result deep enough ends a PV node, and not while analysing.
    uint32_t mossa_tras = 0;
    int tras_abisso = 0;
    {
        tipo_zobrist* e = zobrist_secchio(D->Zobrist);
        const uint32_t controllo = zobrist_controllo(D->Zobrist);
        int abisso_mossa = 0;
        for (int k = 0; k < 4; k++, e++) {
            if (e->zobrist != controllo) continue;
            const uint32_t m = e->mossa;
            const int basso = e->abisso_basso, alto = e->abisso_alto;
            if (m && basso > abisso_mossa) {
                abisso_mossa = basso;
                mossa_tras = m;
                (D + 1)->mossa = (uint16_t)m;
            }
            const int prof = massimo(basso, alto);
            tras_abisso = massimo(tras_abisso, prof);
            if ((e->pietras & ZOBRIST_PRECISO) && prof >= abisso) {
                const int valu = basso > alto ? e->valu_bassa : e->valu_alta;
                e->anni = (uint8_t)(uint64_t)ANNI;
                if (!ANALISI) return valu;
            }
        }
    }

    int v;
    if (SYZYGY_PEZZI && sonda_tavole(P, abisso, v)) return v;

    // Internal deepening with a wider window, for a missing table move or one
    // from a much shallower search.
    const int w = BASSO - abisso;
    if (mossa_tras == 0 && abisso > 5) {
        bool avanti = true;
        if (abisso > 9) {
            v = nodo_pv_colore<C>(P, BASSO - abisso, ALTO + abisso, abisso - 8, sca);
            if (fermo(P)) return 0;
            if (v > w) mossa_tras = (D + 1)->mossa;
            else avanti = false;
        }
        if (avanti) {
            v = nodo_pv_colore<C>(P, BASSO - abisso, ALTO + abisso, abisso - 4, sca);
            if (fermo(P)) return 0;
            if (v > w) mossa_tras = (D + 1)->mossa;
        }
    } else if (abisso > 9 && tras_abisso + 8 < abisso) {
        v = nodo_pv_colore<C>(P, BASSO - abisso, ALTO + abisso, abisso - 8, sca);
        if (fermo(P)) return 0;
        if (v > w) {
            mossa_tras = (D + 1)->mossa;
            v = nodo_pv_colore<C>(P, BASSO - abisso, ALTO + abisso, abisso - 4, sca);
            if (fermo(P)) return 0;
            if (v > w) mossa_tras = (D + 1)->mossa;
        }
    }

    tipo_prossimo PROSSIMO;
    prossimo_avvio<C>(P, &PROSSIMO, mossa_tras, 0);
    int SINGOLARE = 0;
    if (sca) {
        const int n = (int)(evasione_colore<C>(P, PROSSIMO.LISTA, ~0ULL) - PROSSIMO.LISTA);
        ordina_evasioni<true>(P, PROSSIMO.LISTA, n, mossa_tras);
        PROSSIMO.fase = elusione;
        // A forced reply costs no depth.
        if (n <= 1) SINGOLARE = 2;
        else if (n == 2) SINGOLARE = 1;
    }

    // Singular move, measured against a reference search of the table move
    // (never of castling out of check).
    if (abisso > 15 && mossa_tras && SINGOLARE <= 1 && !(sca && arrocco_vero<C>(mossa_tras)) &&
        garantire_colore<C>(P, mossa_tras)) {
        const uint32_t mt = mossa_tras & 0x7fff;
        const conto_figlio f = passo_figlio<C>(P, mt, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO);
        if (f != figlio_illegale) {
            v = -nodo_pv_colore<T>(P, -ALTO, -BASSO, abisso - 10, f == figlio_scacco);
            annullare_colore<C>(P, mt);
            if (fermo(P)) return 0;
            const int t = v - abisso / 2;
            const int h = abisso - minimo(abisso / 2, 12);
            int r = sca ? escludo_scacco_colore<C>(P, t, h, mt) : escludo_colore<C>(P, t, h, mt);
            if (fermo(P)) return 0;
            if (r < t) {
                SINGOLARE = 1;
                r = sca ? escludo_scacco_colore<C>(P, v - abisso, h, mt) : escludo_colore<C>(P, v - abisso, h, mt);
                if (fermo(P)) return 0;
                if (r < v - abisso) SINGOLARE = 2;
            }
        }
    }

    // The rules of many threads, and a thread idle: the node hands out all its
    // moves at once, the first among them, since a PV line's first moves
    // searched one below the other by one thread keep the others waiting
    // (the re-search of a new best move is such a line). Only with a legal
    // table move, which the picker hands out first: the node is then neither
    // mate nor stalemate.
    if (TITANIC_MODE && smp_sempre && !sca && abisso >= smp_split_abisso && mossa_tras && SMP_FREE != 0 &&
        mossa_legale<C>(P, mossa_tras)) {
        int valu;
        const bool diviso = split(P, &PROSSIMO, abisso, ALTO, BASSO, 1, &valu, 0, SINGOLARE);
        if (fermo(P)) return 0;
        if (diviso) return valu;
    }

    int valu_migliore = VALU_NESSUNO;
    uint32_t mossa_buona = 0;
    bool split_provato = false;
    for (;;) {
        if (TITANIC_MODE && !sca && abisso >= smp_split_abisso && !split_provato && valu_migliore != VALU_NESSUNO &&
            split_possibile()) {
            split_provato = true;
            int valu;
            bool diviso = split(P, &PROSSIMO, abisso, ALTO, BASSO, 1, &valu, 1);
            if (fermo(P)) return 0;
            if (diviso) {
                if (valu > BASSO || mossa_buona == 0) return valu;
                valu_migliore = valu;
                break;
            }
        }
        const uint32_t m = prossimo_colore<C>(P, &PROSSIMO);
        if (!m) break;
        const uint32_t m15 = m & 0x7fff;
        const int da = MOSSA_DA(m), a = MOSSA_A(m);

        if (BASSO > 0 && ritorno(P, da, a)) {
            valu_migliore = massimo(valu_migliore, 0);
            continue;
        }
        const conto_figlio f = passo_figlio<C>(P, m15, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO);
        if (f == figlio_illegale) continue;
        const int scacco = f == figlio_scacco;

        int ESTENSIONE = 0;
        const bool passato = pedone_passato<C>(P, a);
        if (passato && L::relativo(a) > 39) ESTENSIONE = 2;
        else if (P->DIN->cattura != 0 || scacco) ESTENSIONE = 1;
        else if (sca && (P->DIN->materiale & 0xff) > 17) ESTENSIONE = 1;
        else if (passato && L::relativo(a) > 23) ESTENSIONE = 1;

        if (m15 != mossa_tras) SINGOLARE = 0;
        const int d = abisso - 2 + massimo(ESTENSIONE, SINGOLARE);

        if (m15 != mossa_tras && d > 1) {
            // Scout with the null window at BASSO; the full window only for a
            // move that beats it.
            if (d > 7)
                v = scacco ? -nodo_scacco<T, TAGLIATO>(P, -BASSO, d) : -nodo<T, TAGLIATO>(P, -BASSO, d);
            else
                v = scacco ? -cerca_mezzo_scacco_colore<T>(P, -BASSO, d) : -cerca_mezzo_colore<T>(P, -BASSO, d);
            if (v > BASSO) v = -nodo_pv_colore<T>(P, -ALTO, -BASSO, d, scacco);
        } else {
            v = -nodo_pv_colore<T>(P, -ALTO, -BASSO, d, scacco);
        }
        annullare_colore<C>(P, m15);
        if (fermo(P)) return 0;

        if (v <= BASSO && P->qu[a] == 0 && (m & 0x6000) == 0 && D->valu > BASSO - 50)
            storia_malus(P, m, abisso);
        if (v > valu_migliore) {
            valu_migliore = v;
            if (v > BASSO) {
                BASSO = v;
                mossa_buona = m15;
                Zobrist_basso(D->Zobrist, m15, abisso, v);
                if (v >= ALTO) {
                    if (P->qu[a] == 0 && (m & 0x6000) == 0) storia_bonus(P, m, abisso);
                    return v;
                }
            }
        }
    }

    (D + 1)->mossa = (uint16_t)mossa_buona;
    if (valu_migliore == VALU_NESSUNO) return sca ? P->height - 30000 : 0;
    if (mossa_buona) {
        if (P->qu[MOSSA_A(mossa_buona)] == 0 && (mossa_buona & 0x6000) == 0) storia_bonus(P, mossa_buona, abisso);
        Zobrist_preciso(P, mossa_buona, abisso, valu_migliore, ZOBRIST_PRECISO);
        return valu_migliore;
    }
    Zobrist_alto(D->Zobrist, abisso, valu_migliore);
    return valu_migliore;
}

}  // namespace nodo_interno
