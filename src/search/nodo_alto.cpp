#include "search/nodo_alto.h"

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/mossa_garantire.h"
#include "eval/valu.h"
#include "movegen/mossa_gen.h"
#include "search/Zobrist.h"
#include "search/cerca_comune.h"
#include "search/escludo.h"
#include "search/forza.h"
#include "search/guida.h"
#include "search/nodo_superiore.h"
#include "search/tempo.h"
#include "tablebase/syzygy.h"

tipo_lista_mossa RADICE_LISTA_MOSSA[256];
uint32_t radice_mossa = 0;
int32_t radice_valu = 0;
int32_t radice_abisso = 0;
int32_t radice_precedente = -30000;
int32_t abisso_precedente = 1000;
int32_t radice_rapido = 0;
uint8_t FACILE = 0, MOSSA_BATTAGLIA = 0, MOSSA_BRUTTA = 0;
int PV_LINEE = 1;
int radice_tb_wdl = wdl_nessuno;

// Piece values in pawns by piece code & 7, for the first order of the captures.
static constexpr int pezzo_valu[8] = {0, 1, 3, 0, 3, 3, 5, 9};

namespace {

// Some position since the last capture or pawn move occurred twice before
// the root (the tables then rank the moves strictly by distance, so that
// the game does not go round in circles).
bool ripetuta(const tipo_posizione* P) {
    const uint64_t h = P->mucchio_altezzo;
    const uint64_t n = P->DIN->mossa50 < h ? P->DIN->mossa50 : h;
    for (uint64_t i = 0; i <= n; i++)
        for (uint64_t j = i + 4; j <= n; j += 2)
            if (P->MUCCHIO[h - i] && P->MUCCHIO[h - i] == P->MUCCHIO[h - j]) return true;
    return false;
}

// The tables rank the legal root moves: only those that keep the best
// result stay. radice_tb_wdl gets the root's result.
int filtra_tb(tipo_posizione* P, int n) {
    uint32_t mosse[256];
    for (int i = 0; i < n; i++) mosse[i] = RADICE_LISTA_MOSSA[i].mossa;
    int wdl = wdl_nessuno;
    const int k = syzygy_filtra_radice(P, mosse, n, ripetuta(P), &wdl);
    if (k == 0) return n;
    syzygy_colpo(P);
    radice_tb_wdl = wdl;
    for (int i = 0; i < k; i++) RADICE_LISTA_MOSSA[i].mossa = mosse[i];
    RADICE_LISTA_MOSSA[k].mossa = 0;
    return k;
}

template <Colore C>
bool in_scacco(tipo_posizione* P) {
    using T = Lato<C>;
    return (T::attacco_loro(P->DIN) & P->bitbordo[T::re]) != 0;
}

// Descending order of whole entries as unsigned numbers, by insertion from the end.
void ordina(tipo_lista_mossa* L, int n) {
    for (int i = n - 2; i >= 0; i--) {
        uint32_t m = L[i].mossa;
        int j = i + 1;
        for (; j < n && L[j].mossa > m; j++) L[j - 1].mossa = L[j].mossa;
        L[j - 1].mossa = m;
    }
}

template <Colore C>
void cerca_alto(tipo_posizione* P) {
    using T = Lato<C>;
    radice_tb_wdl = wdl_nessuno;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    const bool scacco = in_scacco<C>(P);
    if (scacco)
        evasione_colore<C>(P, RADICE_LISTA_MOSSA, ~0ULL);
    else
        ordinaria_colore<C>(P, cattura_colore<C>(P, RADICE_LISTA_MOSSA, P->bitbordo[T::occupato_loro]));

    // What the table knows of the root: its deepest move, and an exact result.
    uint32_t zob_mossa = 0, precisa_mossa = 0;
    int zob_abisso = -1, precisa_abisso = 0, valu = 0;
    const uint64_t Z = P->DIN->Zobrist;
    tipo_zobrist* e = zobrist_secchio(Z);
    const uint32_t controllo = zobrist_controllo(Z);
    bool preciso = false;
    for (int i = 0; i < 4; i++, e++) {
        if ((uint32_t)e->zobrist != controllo) continue;
        const uint32_t m = (uint16_t)e->mossa;
        const int d = (uint8_t)e->abisso_basso;
        if (m && d > zob_abisso) {
            zob_abisso = d;
            zob_mossa = m;
        }
        if (!preciso && ((uint8_t)e->pietras & ZOBRIST_PRECISO)) {
            preciso = true;
            precisa_mossa = m;
            precisa_abisso = d;
            valu = (int16_t)e->valu_alta;
        }
    }

    // Lines scored exactly: MultiPV, or a strength level's candidates.
    const int linee = FORZA_LIMITE ? forza_linee(MULTI_PV) : MULTI_PV;
    // With the root in the tables, they choose the moves, not a stored result.
    const bool tavole = syzygy_massimo && !P->DIN->arrocco && POPCNT(P->occupato_nero_bianco) <= syzygy_massimo;
    // Quick decision: the stored exact move stands when no other move comes
    // within 50 of it.
    if (!tavole && precisa_abisso >= abisso_precedente - 6 && precisa_mossa == zob_mossa && precisa_mossa && radice_rapido &&
        abisso_precedente > 17 && garantire_colore<C>(P, precisa_mossa) && valu > -25000 && valu <= 24999 && !ANALISI &&
        !LIMITI.n_mosse && linee == 1) {
        radice_rapido = 0;
        radice_valu = valu;
        radice_mossa = precisa_mossa;
        radice_abisso = precisa_abisso;
        int v = scacco ? escludo_scacco_colore<C>(P, valu - 50, abisso_precedente - 6, precisa_mossa)
                       : escludo_colore<C>(P, valu - 50, abisso_precedente - 6, precisa_mossa);
        if (v < valu - 50) return;
    }
    radice_rapido = 1;

    // Legal moves only.
    int n = 0;
    for (tipo_lista_mossa* L = RADICE_LISTA_MOSSA; L->mossa; L++) {
        const uint32_t m = L->mossa & 0x7fff;
        fare_colore<C>(P, m);
        valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
        const bool legale = (T::attacco_loro(P->DIN) & P->bitbordo[T::re]) == 0;
        annullare_colore<C>(P, m);
        if (legale) RADICE_LISTA_MOSSA[n++].mossa = m;
    }
    RADICE_LISTA_MOSSA[n].mossa = 0;

    // searchmoves: only the moves given (all of them when none is legal).
    if (LIMITI.n_mosse) {
        int k = 0;
        for (int i = 0; i < n; i++)
            for (int g = 0; g < LIMITI.n_mosse; g++)
                if (RADICE_LISTA_MOSSA[i].mossa == LIMITI.mosse[g]) {
                    RADICE_LISTA_MOSSA[k++].mossa = RADICE_LISTA_MOSSA[i].mossa;
                    break;
                }
        if (k) {
            n = k;
            RADICE_LISTA_MOSSA[n].mossa = 0;
        }
    }
    if (tavole) n = filtra_tb(P, n);
    PV_LINEE = linee < n ? linee : n;

    // First order: captures by victim then mover, the table move first of all.
    for (int i = 0; i < n; i++) {
        const uint32_t m = RADICE_LISTA_MOSSA[i].mossa;
        const int vittima = P->qu[MOSSA_A(m)];
        if (vittima && !MOSSA_ARROCCO960(m)) {  // Chess960 castling takes nothing
            const int chiave = 16 * pezzo_valu[vittima & 7] - pezzo_valu[P->qu[MOSSA_DA(m)] & 7] - 256;
            RADICE_LISTA_MOSSA[i].mossa = m | (uint32_t)(uint16_t)chiave << 16;
        }
        if (m == zob_mossa) RADICE_LISTA_MOSSA[i].mossa = m | 0xffff0000u;
    }
    ordina(RADICE_LISTA_MOSSA, n);

    if (n == 0) {
        radice_valu = scacco ? -30000 : 0;
        radice_mossa = 0;
        radice_abisso = 0;
        return;
    }
    // A stop that lands before the first root move is searched must still
    // answer a legal move, not NULL: the first of the ordered list.
    radice_mossa = RADICE_LISTA_MOSSA[0].mossa & 0x7fff;
    // A clock with nothing left answers with it at once.
    risolvere_termine(P, -1);

    for (int abisso = 2; abisso <= 250; abisso += 2) {
        MOSSA_BRUTTA = 0;
        MOSSA_BATTAGLIA = 0;
        // Several lines need exact scores for all of them: no aspiration.
        if (abisso <= 12 || radice_valu > 25000 || radice_valu < -25000 || PV_LINEE > 1) {
            nodo_superiore_colore<C>(P, -30000, 30000, abisso);
        } else {
            int A = radice_valu - 8 < -25000 ? -30000 : radice_valu - 8;
            int W = radice_valu + 8 > 25000 ? 30000 : radice_valu + 8;
            int delta = 8;
            for (;;) {
                const int v = nodo_superiore_colore<C>(P, A, W, abisso);
                if (A < v && v < W) break;
                if (v <= A) {
                    A -= delta;
                    radice_valu = A;
                } else {
                    W += delta;
                    radice_valu = W;
                }
                delta += delta / 2;
            }
        }
        if (abisso == 2 &&
            (n == 1 || RADICE_LISTA_MOSSA[0].mossa - RADICE_LISTA_MOSSA[1].mossa > 0xc7ffffu))
            FACILE = 1;
        radice_precedente = radice_valu;
        risolvere_termine(P, abisso / 2);
    }
}

}  // namespace

void cerca_alto_bianco(tipo_posizione* POSIZIONE) { cerca_alto<BIANCO>(POSIZIONE); }
void cerca_alto_nero(tipo_posizione* POSIZIONE) { cerca_alto<NERO>(POSIZIONE); }
