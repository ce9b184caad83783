#include "search/SMP_search.h"

#include <pthread.h>

#include "movegen/mossa_prossimo.h"
#include "search/Zobrist.h"
#include "search/cerca_comune.h"
#include "search/nodo_comune.h"
#include "search/nodo_pv.h"
#include "search/nodo_superiore.h"
#include "search/nodo_tagliato.h"
#include "search/nodo_totale.h"
#include "smp/SMP.h"

using nodo_interno::log2i;
using nodo_interno::massimo;
using nodo_interno::pedone_passato;

void dulo_storia_premio(tipo_posizione* POSIZIONE, uint32_t m, int abisso) {
    if (POSIZIONE->qu[MOSSA_A(m)] || (m & 0x6000)) return;
    uint16_t& h = storia_cella(POSIZIONE, m);
    h = (uint16_t)(h + (((0xff00 - h) * abisso) >> 8));
}

namespace {

// The split point's next move (bit 15 cleared; *intera: with its flag bits),
// with the picker's phase and list index right after it was taken, and
// (*conta) how many moves the node had handed out before it; 0 once another
// worker failed high or the picker ran dry. A dry picker is left in FASE_0:
// a picker must not be called again after handing out its final 0, and other
// workers still will. A PV split point's window is read in the same lock, as
// it stands now. Moves a PV split point put off come first once its first
// move is done (phase and index 0).
template <Colore C>
uint32_t prendi(tipo_posizione* P, SPLITPUNKT* sp, int& fase, int& indice, int* alpha = nullptr,
                int* beta = nullptr, int* conta = nullptr, uint32_t* intera = nullptr) {
    pthread_mutex_lock(&sp->splock);
    if (sp->tot) {
        pthread_mutex_unlock(&sp->splock);
        return 0;
    }
    tipo_prossimo* PR = sp->MOVE_PICK;
    const bool rinviata = !sp->primo && sp->rinviate_numero > 0;
    const uint32_t m = rinviata ? sp->rinviate[--sp->rinviate_numero] : prossimo_colore<C>(P, PR);
    if (!m) {
        PR->fase = FASE_0;
        dulo_offerta_chiusa(sp);
        pthread_mutex_unlock(&sp->splock);
        return 0;
    }
    fase = rinviata ? 0 : PR->fase;
    indice = rinviata ? 0 : (int)PR->mossa;
    if (alpha) {
        *alpha = sp->alpha;
        *beta = sp->beta;
    }
    if (conta) *conta = rinviata ? sp->conta : sp->conta++;
    if (intera) *intera = m;
    pthread_mutex_unlock(&sp->splock);
    return m & 0x7fff;
}

// The own pawn that just moved to `a` is passed and stands beyond relative
// square `oltre` (39: ranks 6-7, 23: ranks 4-7).
template <Colore C>
bool passato_oltre(const tipo_posizione* P, int a, int oltre) {
    return pedone_passato<C>(P, a) && Lato<C>::relativo(a) > oltre;
}

// Cut node (K = NODO_TAGLIATO) or all node (NODO_TOTALE) split point: every
// move against the node's bound, the children being the other kind.
template <Colore C, int K>
void lavoratore_nullo(tipo_posizione* P) {
    constexpr Colore O = Lato<C>::loro;
    SPLITPUNKT* sp = P->splitpunkt;
    const int b = sp->beta, a = sp->abisso;
    auto figlio = [P](int V, int d) {
        if constexpr (K == NODO_TAGLIATO) return -nodo_totale_colore<O>(P, V, d);
        else return -nodo_tagliato_colore<O>(P, V, d);
    };
    for (;;) {
        int fase = 0, indice = 0;
        const uint32_t m = prendi<C>(P, sp, fase, indice);
        if (!m) return;
        const conto_figlio f = passo_figlio<C>(P, m, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO);
        if (f == figlio_illegale) continue;
        int v;
        if (f == figlio_scacco) {
            if constexpr (K == NODO_TAGLIATO) v = -nodo_totale_scacco_colore<O>(P, 1 - b, a - 1);
            else v = -nodo_tagliato_scacco_colore<O>(P, 1 - b, a - 1);
        } else {
            const int E = passato_oltre<C>(P, MOSSA_A(m), 39) ? 1 : 0;
            bool basso = false;
            if (fase == mossa_ordinaria && E == 0) {
                const int d = K == NODO_TAGLIATO ? massimo(a - log2i(indice + 5) - 4, 8)
                                                 : massimo(a - log2i(indice + 2) - 2, 8);
                v = figlio(1 - b, d);
                basso = v < b;
            }
            if (!basso) v = figlio(1 - b, a + E - 2);
        }
        annullare_colore<C>(P, m);
        if (P->halt) return;
        if (v >= b) {
            dulo_fail_high(sp, P, m);
            return;
        }
        // The window of a cut or all split point never changes.
        if (storia_ammessa(P, m) && P->DIN->valu > sp->alpha - 50) storia_malus(P, m, a);
    }
}

// The rules of many threads: a cut or all split point whose moves are searched
// as the node's own loop searches them (the same pruning, reductions and
// extensions), each with the count of moves the node had handed out before.
template <Colore C, int K>
void lavoratore_calmo(tipo_posizione* P) {
    constexpr nodo_interno::Genere G = K == NODO_TAGLIATO ? nodo_interno::TAGLIATO : nodo_interno::TOTALE;
    SPLITPUNKT* sp = P->splitpunkt;
    const int VALU = sp->beta, abisso = sp->abisso;
    const tipo_dinamico* const D = P->DIN;
    int SINGOLARE = 0;
    for (;;) {
        int fase = 0, indice = 0, cnt = 0, v = 0;
        uint32_t m = 0;
        if (!prendi<C>(P, sp, fase, indice, nullptr, nullptr, &cnt, &m)) return;
        if (nodo_interno::mossa_calma<C, G>(P, VALU, abisso, m, fase, cnt, 0, SINGOLARE, v) !=
            nodo_interno::mossa_cercata)
            continue;
        if (P->halt) return;
        if (v >= VALU) {
            dulo_fail_high(sp, P, m & 0x7fff);
            return;
        }
        if (storia_ammessa(P, m) && D->valu > VALU - 50) storia_malus(P, m, abisso);
    }
}

int alpha_attuale(SPLITPUNKT* sp) {
    pthread_mutex_lock(&sp->splock);
    const int a = sp->alpha;
    pthread_mutex_unlock(&sp->splock);
    return a;
}

// The first move of a PV split point made before it is done: the moves put
// off meanwhile are handed out again, to idle threads too.
void primo_fatto(SPLITPUNKT* sp) {
    pthread_mutex_lock(&sp->splock);
    sp->primo = 0;
    if (sp->rinviate_numero > 0 && !sp->tot) dulo_offerta_riaperta(sp);
    pthread_mutex_unlock(&sp->splock);
}

// PV split point: a null-window scout at the window's lower bound, then the
// full window when the scout beats it. Workers raise the shared alpha.
// The rules of many threads, as well: the node's first move, when the split
// point was made before it, is searched in full at once, with the node's
// extensions; while it is searched, a move whose scout beats the bound is
// put off (handed out again once the first move has raised the bound); and a
// move whose scout beats a bound since raised is tested again against the
// new one before its full search.
template <Colore C>
void lavoratore_pv(tipo_posizione* P) {
    constexpr Colore O = Lato<C>::loro;
    SPLITPUNKT* sp = P->splitpunkt;
    const int a = sp->abisso;
    for (;;) {
        int fase = 0, indice = 0, alpha = 0, beta = 0, conta = 1;
        const uint32_t m = prendi<C>(P, sp, fase, indice, &alpha, &beta, &conta);
        if (!m) return;
        const bool primo = conta == 0;
        const conto_figlio f = passo_figlio<C>(P, m, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO);
        if (f == figlio_illegale) {
            if (primo) primo_fatto(sp);
            continue;
        }
        const int to = MOSSA_A(m);
        const bool scacco = f == figlio_scacco;
        int E = 0;
        if (passato_oltre<C>(P, to, 39))
            E = 2;
        else if (P->DIN->cattura || scacco || passato_oltre<C>(P, to, 23))
            E = 1;
        if (primo) E = massimo(E, sp->estensione_primo);
        const int d = a + E - 2;
        auto prova = [&] {
            return scacco ? -nodo_tagliato_scacco_colore<O>(P, -alpha, d) : -nodo_tagliato_colore<O>(P, -alpha, d);
        };
        int v = alpha + 1;
        if (!primo) {
            v = prova();
            if (v > alpha && sp->primo && !P->halt) {
                annullare_colore<C>(P, m);
                pthread_mutex_lock(&sp->splock);
                const bool rinvio = sp->primo && sp->rinviate_numero < 64;
                if (rinvio) sp->rinviate[sp->rinviate_numero++] = (uint16_t)m;
                pthread_mutex_unlock(&sp->splock);
                if (rinvio) {
                    smp_rinvii++;
                    continue;
                }
                // The first move has just been done, or there is no room.
                passo_figlio<C>(P, m, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO);
            }
            while (smp_sempre && v > alpha && !P->halt) {
                const int nuovo = alpha_attuale(sp);
                if (nuovo <= alpha) break;
                alpha = nuovo;
                v = prova();
            }
            if (v <= alpha) {
                annullare_colore<C>(P, m);
                if (P->halt) return;
                if (storia_ammessa(P, m) && P->DIN->valu > alpha_attuale(sp) - 50) storia_malus(P, m, a);
                continue;
            }
            if (sp->tot || P->halt) {
                annullare_colore<C>(P, m);
                if (P->halt) return;
                if (v >= beta) {
                    dulo_fail_high(sp, P, m);
                    return;
                }
                continue;
            }
        }
        // The window read with the move, even if alpha has risen since.
        v = -nodo_pv_colore<O>(P, -beta, -alpha, d, scacco);
        annullare_colore<C>(P, m);
        const bool fermato = P->halt;
        if (v > alpha && !fermato) {
            pthread_mutex_lock(&sp->splock);
            if (v > sp->alpha) {
                sp->alpha = sp->value = v;
                sp->mossa_buona = m;
            }
            pthread_mutex_unlock(&sp->splock);
        }
        // After the bound it may have raised, which the moves put off need.
        if (primo) primo_fatto(sp);
        if (fermato) return;
        if (v > alpha) {
            Zobrist_basso(P->DIN->Zobrist, m, a, v);
            if (P->halt) return;
        }
        if (v >= beta) {
            dulo_fail_high(sp, P, m);
            return;
        }
    }
}

}  // namespace

void dulo_smp_pv_node_white(tipo_posizione* POSIZIONE) { lavoratore_pv<BIANCO>(POSIZIONE); }
void dulo_smp_pv_node_black(tipo_posizione* POSIZIONE) { lavoratore_pv<NERO>(POSIZIONE); }
// Cut and all split points: the long-standing workers under the rules of few
// threads, the node's own loop under those of many.
template <Colore C, int K>
void lavoratore_nullo_o_calmo(tipo_posizione* POSIZIONE) {
    if (smp_sempre)
        lavoratore_calmo<C, K>(POSIZIONE);
    else
        lavoratore_nullo<C, K>(POSIZIONE);
}
void dulo_smp_all_node_white(tipo_posizione* POSIZIONE) { lavoratore_nullo_o_calmo<BIANCO, NODO_TOTALE>(POSIZIONE); }
void dulo_smp_all_node_black(tipo_posizione* POSIZIONE) { lavoratore_nullo_o_calmo<NERO, NODO_TOTALE>(POSIZIONE); }
void dulo_smp_cut_node_white(tipo_posizione* POSIZIONE) { lavoratore_nullo_o_calmo<BIANCO, NODO_TAGLIATO>(POSIZIONE); }
void dulo_smp_cut_node_black(tipo_posizione* POSIZIONE) { lavoratore_nullo_o_calmo<NERO, NODO_TAGLIATO>(POSIZIONE); }

void dulo_smp_nodo(tipo_posizione* POSIZIONE, int node_type) {
    const bool b = POSIZIONE->bianco_en_mossa;
    if (node_type == NODO_RADICE)
        b ? dulo_smp_radice_bianco(POSIZIONE) : dulo_smp_radice_nero(POSIZIONE);
    else if (node_type == NODO_TOTALE)
        b ? dulo_smp_all_node_white(POSIZIONE) : dulo_smp_all_node_black(POSIZIONE);
    else if (node_type == NODO_TAGLIATO)
        b ? dulo_smp_cut_node_white(POSIZIONE) : dulo_smp_cut_node_black(POSIZIONE);
    else
        b ? dulo_smp_pv_node_white(POSIZIONE) : dulo_smp_pv_node_black(POSIZIONE);
}

void dulo_smp_memorizza(SPLITPUNKT* sp, tipo_posizione* W) {
    if (sp->node_type == NODO_TOTALE)
        Zobrist_alto(W->DIN->Zobrist, sp->abisso, sp->value);
    else if (sp->node_type == NODO_TAGLIATO)
        Zobrist_alto_tagliato(W, sp->abisso, sp->value);
    else if (sp->mossa_buona) {
        Zobrist_preciso(W, sp->mossa_buona, sp->abisso, sp->value, 16);
        dulo_storia_premio(W, sp->mossa_buona, sp->abisso);
    } else
        Zobrist_alto(W->DIN->Zobrist, sp->abisso, sp->value);
}

void dulo_smp_taglio(SPLITPUNKT* sp, tipo_posizione* W, uint32_t m) {
    dulo_storia_premio(W, m, sp->abisso);
    if (sp->node_type == NODO_TOTALE)
        Zobrist_basso_totale(W, m, sp->abisso, sp->beta);
    else
        Zobrist_basso(W->DIN->Zobrist, m, sp->abisso, sp->beta);
}
