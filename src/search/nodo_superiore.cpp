#include "search/nodo_superiore.h"

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "eval/valu.h"
#include "search/cerca_comune.h"
#include "search/cerca_mezzo.h"
#include "search/nodo_alto.h"
#include "search/nodo_pv.h"
#include "search/nodo_tagliato.h"
#include "search/guida.h"
#include "search/rapporto.h"
#include "search/tempo.h"
#include "sistema/orologio.h"
#include "smp/SMP.h"

namespace {

// Stable descending order by the high 16 bits, by insertion from the end.
void ordina_chiavi(tipo_lista_mossa* L, int n) {
    for (int i = n - 2; i >= 0; i--) {
        uint32_t m = L[i].mossa;
        int j = i + 1;
        for (; j < n && (L[j].mossa >> 16) > (m >> 16); j++) L[j - 1].mossa = L[j].mossa;
        L[j - 1].mossa = m;
    }
}

// "info currmove", in analysis from 12 plies. Root workers announce their
// moves as they take them, under the split point's lock: a stop closes the
// split point under that lock before the answer is written, so no line
// comes after it.
void annuncia_mossa(uint32_t m, int j) { RAPPORTO.mossa_corrente(m, j + 1); }

// How a root move is searched: the whole window at once; a null-window test
// of whether it beats BASSO, then the full window after it did; the test
// alone (a worker of a root split point, which leaves the root's globals
// alone); or the full window after a test that a worker passed.
enum Modo { modo_pieno, modo_prova, modo_solo_prova, modo_provata };

// Searches root move m (number j) at depth abisso in the window (BASSO, ALTO)
// as `modo` says. Returns the score, or BASSO when the move does not beat it
// (the test alone: BASSO + 1 when it does). The caller tests P->halt.
template <Colore C>
int mossa_radice(tipo_posizione* P, uint32_t m, int j, int BASSO, int ALTO, int abisso, Modo modo) {
    using T = Lato<C>;
    constexpr Colore O = T::loro;
    const int a = MOSSA_A(m);
    const bool pedone = P->qu[MOSSA_DA(m)] == T::pedone;
    fare_colore<C>(P, m);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
    const int scacco_mossa = (T::attacco_noi(P->DIN) & P->bitbordo[T::re_loro]) != 0;

    // Checks, captures and advanced passed pawns go one half ply deeper.
    int estensione = 0;
    if (scacco_mossa || P->DIN->cattura || MOSSA_EP(m))
        estensione = 1;
    else if (pedone && T::traversa_relativa(a) >= T4 && !(pedone_libero<C>()[a] & P->bitbordo[T::pedone_loro]))
        estensione = 1;
    const int d = abisso + estensione - 2;

    if (ANALISI && abisso > 23 && (modo == modo_pieno || modo == modo_prova)) annuncia_mossa(m, j);

    int t;
    if (modo == modo_pieno) {
        t = -nodo_pv_colore<O>(P, -ALTO, -BASSO, d, scacco_mossa);
    } else {
        // Does the move beat BASSO? In analysis, deep moves first climb a
        // ladder of null-window PV searches; passing all four rungs leads
        // straight to the full-window search.
        bool scala = false;
        if (ANALISI && d > 15 && modo != modo_provata) {
            scala = true;
            for (int e = d - 12; e <= d && scala; e += 4)
                scala = -nodo_pv_colore<O>(P, -BASSO - 1, -BASSO, e, scacco_mossa) > BASSO;
        }
        int prova;
        if (scala || modo == modo_provata)
            prova = BASSO + 1;
        else if (d <= 7)
            prova = scacco_mossa ? -cerca_mezzo_scacco_colore<O>(P, -BASSO, d) : -cerca_mezzo_colore<O>(P, -BASSO, d);
        else
            prova = scacco_mossa ? -nodo_tagliato_scacco_colore<O>(P, -BASSO, d)
                                 : -nodo_tagliato_colore<O>(P, -BASSO, d);
        t = BASSO;
        if (modo == modo_solo_prova) {
            if (prova > BASSO) t = BASSO + 1;
        } else if (prova > BASSO) {
            MOSSA_BATTAGLIA = 1;
            FACILE = 0;
            const int v = scala ? BASSO + 1 : -nodo_pv_colore<O>(P, -BASSO - 1, -BASSO, d, scacco_mossa);
            if (v > BASSO) {
                t = -nodo_pv_colore<O>(P, -ALTO, -BASSO, d, scacco_mossa);
                if (t <= BASSO) t = BASSO;
            }
        }
    }
    annullare_colore<C>(P, m);
    return t;
}

// A new best root move: the answer so far, and the time control's signal of
// a score in trouble (more than 25 below the previous iteration's).
void migliore_radice(uint32_t m, int t, int abisso) {
    radice_mossa = m;
    radice_valu = t;
    radice_abisso = abisso;
    if (t < radice_precedente - 25) {
        MOSSA_BRUTTA = 1;
        FACILE = 0;
    } else {
        MOSSA_BRUTTA = 0;
    }
}

// Strips the keys of the root list; returns its length.
int lista_radice() {
    int n = 0;
    for (; RADICE_LISTA_MOSSA[n].mossa; n++) RADICE_LISTA_MOSSA[n].mossa &= 0x7fff;
    return n;
}

template <Colore C>
int nodo_superiore(tipo_posizione* P, int BASSO, int ALTO, int abisso) {
    if (ALTO > 30000) ALTO = 30000;
    if (BASSO < -30000) BASSO = -30000;
    const int basso_orig = BASSO;
    RAPPORTO.abisso(abisso / 2);

    const int n = lista_radice();
    int valu_migliore = VALU_NESSUNO;
    // Moves whose score is known: 1 from a root split point, 2 once counted.
    uint8_t fatte[256] = {};

    // Score t of move j: its sort key, the best so far, the window.
    auto conta = [&](int j, int t) {
        const uint32_t m = RADICE_LISTA_MOSSA[j].mossa & 0x7fff;
        RADICE_LISTA_MOSSA[j].mossa |= (uint32_t)((t > BASSO ? t : basso_orig) + 0x8000) << 16;
        fatte[j] = 2;
        if (t > valu_migliore) {
            if (t > BASSO) {
                migliore_radice(m, t, abisso);
                if (t < ALTO) RAPPORTO.linea(P, orologio() - OROLOGIO, basso_orig, t, ALTO, radice_mossa, 0, radice_abisso);
            }
            valu_migliore = t;
        }
        if (t > BASSO) {
            BASSO = t;
        } else if (j == 0) {
            MOSSA_BRUTTA = 1;
            FACILE = 0;
        }
    };

    for (int j = 0; j < n; j++) {
        if (fatte[j]) continue;
        const bool piena = abisso <= 2 || valu_migliore == VALU_NESSUNO;
        // The rules of many threads: the later moves' tests go to idle threads too.
        int alto;
        if (!piena && abisso >= smp_split_abisso && TITANIC_MODE && dulo_radice_possibile() &&
            DULO_RADICE(P, RADICE_LISTA_MOSSA, j, n, BASSO, abisso, fatte, &alto)) {
            if (P->halt) return 0;
            const int B = BASSO;
            for (int k = j; k < n; k++)
                if (fatte[k] == 1) conta(k, B);
            if (alto >= 0) {
                const uint32_t m = RADICE_LISTA_MOSSA[alto].mossa & 0x7fff;
                const int t = mossa_radice<C>(P, m, alto, BASSO, ALTO, abisso, modo_provata);
                if (P->halt) return 0;
                conta(alto, t);
                if (t >= ALTO) break;
            }
            // Moves that were being searched when one beat the bound are
            // searched again: from j on, those still unknown.
            j--;
            continue;
        }
        const uint32_t m = RADICE_LISTA_MOSSA[j].mossa;
        const int t = mossa_radice<C>(P, m, j, BASSO, ALTO, abisso, piena ? modo_pieno : modo_prova);
        if (P->halt) return 0;
        conta(j, t);
        if (t >= ALTO) break;
    }

    ordina_chiavi(RADICE_LISTA_MOSSA, n);
    radice_abisso = abisso;
    RAPPORTO.linea(P, orologio() - OROLOGIO, basso_orig, valu_migliore, ALTO, radice_mossa, 0, radice_abisso);
    return valu_migliore;
}

// Several lines (PV_LINEE = K > 1), over the whole window: the first K moves
// get exact scores; each later move is tested against the K-th best score so
// far and searched exactly only when it beats it. The K best come first in
// the reordered list, then K "multipv" lines are printed.
template <Colore C>
int nodo_superiore_linee(tipo_posizione* P, int abisso) {
    RAPPORTO.abisso(abisso / 2);
    const int n = lista_radice();
    const int K = PV_LINEE;
    int migliori[256];  // the exact scores so far, best first, at most K
    int c = 0;
    int valu_migliore = VALU_NESSUNO;

    for (int j = 0; j < n; j++) {
        const uint32_t m = RADICE_LISTA_MOSSA[j].mossa;
        const bool piena = c < K;
        const int soglia = piena ? -30000 : migliori[K - 1];
        const int t = mossa_radice<C>(P, m, j, soglia, 30000, abisso, piena ? modo_pieno : modo_prova);
        if (P->halt) return 0;

        const bool esatto = piena || t > soglia;
        // A move that did not beat the K-th score sorts below it.
        RADICE_LISTA_MOSSA[j].mossa |= (uint32_t)((esatto ? t : soglia - 1) + 0x8000) << 16;
        if (!esatto) continue;
        int i = c < K ? c++ : K - 1;
        for (; i > 0 && migliori[i - 1] < t; i--) migliori[i] = migliori[i - 1];
        migliori[i] = t;
        if (t > valu_migliore) {
            migliore_radice(m, t, abisso);
            valu_migliore = t;
        }
    }

    ordina_chiavi(RADICE_LISTA_MOSSA, n);
    radice_abisso = abisso;
    const int64_t x = orologio() - OROLOGIO;
    for (int i = 0; i < K; i++) {
        LINEE[i].mossa = RADICE_LISTA_MOSSA[i].mossa & 0x7fff;
        LINEE[i].valu = (int)(RADICE_LISTA_MOSSA[i].mossa >> 16) - 0x8000;
        LINEE[i].abisso = abisso;
    }
    LINEE_NUMERO = K;
    for (int i = 0; i < K; i++)
        RAPPORTO.linea(P, x, -32767, LINEE[i].valu, 32767, LINEE[i].mossa, i + 1, abisso);
    return valu_migliore;
}

// A worker of a root split point: the test of each move it takes.
template <Colore C>
void lavoratore_radice(tipo_posizione* P) {
    SPLITPUNKT* sp = P->splitpunkt;
    const int BASSO = sp->beta - 1, abisso = sp->abisso;
    for (;;) {
        int j = 0;
        const uint32_t m = dulo_radice_prendi(sp, &j, ANALISI && abisso > 23 ? annuncia_mossa : nullptr);
        if (!m) return;
        const int t = mossa_radice<C>(P, m, j, BASSO, BASSO + 1, abisso, modo_solo_prova);
        if (P->halt) return;
        if (t > BASSO) {
            dulo_radice_alta(sp, P, j);
            return;
        }
        dulo_radice_fatta(sp, j);
    }
}

}  // namespace

void dulo_smp_radice_bianco(tipo_posizione* POSIZIONE) { lavoratore_radice<BIANCO>(POSIZIONE); }
void dulo_smp_radice_nero(tipo_posizione* POSIZIONE) { lavoratore_radice<NERO>(POSIZIONE); }

int nodo_superiore_bianco(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso) {
    if (PV_LINEE > 1) return nodo_superiore_linee<BIANCO>(POSIZIONE, abisso);
    return nodo_superiore<BIANCO>(POSIZIONE, BASSO, ALTO, abisso);
}
int nodo_superiore_nero(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso) {
    if (PV_LINEE > 1) return nodo_superiore_linee<NERO>(POSIZIONE, abisso);
    return nodo_superiore<NERO>(POSIZIONE, BASSO, ALTO, abisso);
}
