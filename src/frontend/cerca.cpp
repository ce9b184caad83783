#include "frontend/cerca.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/mossa_garantire.h"
#include "board/posizione.h"
#include "eval/mobilita.h"
#include "eval/valu.h"
#include "frontend/ingresso.h"
#include "frontend/opzioni.h"
#include "frontend/partita.h"
#include "frontend/punteggio.h"
#include "frontend/wdl.h"
#include "search/Zobrist.h"
#include "search/forza.h"
#include "search/guida.h"
#include "search/nodo_alto.h"
#include "search/tempo.h"
#include "sistema/orologio.h"
#include "sistema/righe.h"
#include "smp/SMP.h"
#include "tablebase/syzygy.h"

char STRING1[64], STRING2[64], STRING3[64];

const char* testo_tbhits() {
    static char t[32];
    t[0] = 0;
    if (syzygy_massimo) snprintf(t, sizeof t, " tbhits %llu", (unsigned long long)syzygy_colpi());
    return t;
}

void notizia(int64_t x) {
    uint64_t nodi = nodi_ricerca();
    uint64_t ms = (uint64_t)(x / 1000);
    uint64_t nps = ms ? nodi / ms * 1000 : 0;
    // Processor time of the whole process since the search began, per mille
    // of x times the search threads: of what the threads could have used.
    int64_t cpu_us = (int64_t)((double)(clock() - (clock_t)MOMENTO) * 1000000.0 / CLOCKS_PER_SEC);
    const int fili = TITANIC_MODE && CPUS_SIZE > 1 ? (int)CPUS_SIZE : 1;
    int carico = x > 0 ? (int)((double)cpu_us / (double)x * 1000.0 / fili) : 0;
    if (fili > 1 && carico > 1000) carico = 1000;
    TRASMISSIONE("info time %lld nodes %lld nps %lld%s cpuload %d\n", (long long)ms, (long long)nodi,
                 (long long)nps, testo_tbhits(), carico);
}

void mossa_corrente(uint32_t mossa, int numero) {
    char testo[16];
    TRASMISSIONE("info currmove %s currmovenumber %d\n", mossa_notazione(mossa, testo), numero);
}

void abisso_iniziato(int abisso) { TRASMISSIONE("info depth %d\n", abisso); }

uint8_t attesa_ponder = 0;
uint8_t USCITA_DOPO = 0;
// The plain one-thread search keeps its "quit": the process ends at once.
// The new kinds of search, and every search on several threads, answer
// first, as GUIs and match managers expect of them.
bool quit_con_risposta() {
    return LIMITI.ponder || LIMITI.nodi || LIMITI.matto || LIMITI.searchmoves || MULTI_PV > 1 ||
           (TITANIC_MODE && CPUS_SIZE > 1);
}

// A ponder search that ended by itself (a limit, a mate, the last
// iteration) answers only after "ponderhit" or "stop": until then the lines
// that come are dealt with as during the search.
static void attendi_ponder(tipo_posizione* POSIZIONE) {
    attesa_ponder = 1;
    while (PONDERANDO && !ingresso_chiuso) ingresso(POSIZIONE);
    attesa_ponder = 0;
    PONDERANDO = 0;
}

void cerca(tipo_posizione* POSIZIONE) {
    PARTITA_NUOVA = 0;
    USCITA_DOPO = 0;
    const bool parallelo = TITANIC_MODE;
    cerca_esegui(POSIZIONE);
    const int64_t x = orologio() - OROLOGIO;
    if (PONDERANDO) attendi_ponder(POSIZIONE);
    if (LINEE_NUMERO > 1) {
        // Several lines: the answer is the last completed iteration's
        // best, or under a strength level the one it chooses.
        const int k = FORZA_LIMITE ? forza_linea() : 0;
        radice_mossa = LINEE[k].mossa;
        radice_valu = LINEE[k].valu;
        for (int i = 0; i < LINEE_NUMERO; i++)
            informazione_linea(POSIZIONE, x, -32767, LINEE[i].valu, 32767, LINEE[i].mossa, i + 1, LINEE[i].abisso);
    } else {
        informazione(POSIZIONE, x, -32767, radice_valu, 32767);
    }
    uscita_mossa_migliore(POSIZIONE);
    // The other threads park before the next command is read.
    if (parallelo) dulo_end_smp();
    if (USCITA_DOPO) exit(0);
}

// The longest variation the walk allows: 250 moves of up to 5 characters,
// each followed by a blank.
constexpr int PV_MOSSE = 250;
static char pv_testo[PV_MOSSE * 6 + 1];

// Next move of the variation: the PV table (full key), then the main table.
static uint32_t mossa_tabella(uint64_t Z) {
    tipo_zobrist_pv* pv = zobrist_pv_secchio(Z);
    for (int i = 0; i < 4; i++)
        if ((uint64_t)pv[i].zobrist == Z && (uint16_t)pv[i].mossa) return pv[i].mossa;
    tipo_zobrist* e = zobrist_secchio(Z);
    uint32_t controllo = zobrist_controllo(Z);
    for (int i = 0; i < 4; i++)
        if ((uint32_t)e[i].zobrist == controllo && (uint16_t)e[i].mossa) return e[i].mossa;
    return 0;
}

void informazione(tipo_posizione* POSIZIONE, int64_t x, int BASSO, int valu, int ALTO) {
    informazione_linea(POSIZIONE, x, BASSO, valu, ALTO, radice_mossa, 0, radice_abisso);
}

void informazione_linea(tipo_posizione* POSIZIONE, int64_t x, int BASSO, int valu, int ALTO, uint32_t mossa,
                        int linea, int abisso) {
    uint64_t nodi = nodi_ricerca();
    uint64_t ms = (uint64_t)(x / 1000);
    uint64_t nps = ms ? nodi / ms * 1000 : 0;

    char* t = pv_testo;
    t += sprintf(t, "%s ", mossa_notazione(mossa, STRING1));
    uint64_t visti[256];
    int n_visti = 0;
    visti[n_visti++] = POSIZIONE->DIN->Zobrist;
    uint32_t m = mossa;
    while (m) {
        fare(POSIZIONE, m);
        valutazione(POSIZIONE, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
        uint64_t Z = POSIZIONE->DIN->Zobrist;
        bool ripetuta = false;
        for (int i = 0; i < n_visti && !ripetuta; i++) ripetuta = visti[i] == Z;
        if (ripetuta) break;
        visti[n_visti++] = Z;
        m = mossa_tabella(Z);
        if (!m) break;
        bool valida = POSIZIONE->bianco_en_mossa ? garantire_bianco(POSIZIONE, m) : garantire_nero(POSIZIONE, m);
        if (!valida || n_visti > PV_MOSSE) break;
        t += sprintf(t, "%s ", mossa_notazione(m, STRING1));
    }
    t[-1] = 0;
    torna_radice(POSIZIONE);

    const tipo_punteggio punteggio = punteggio_riferito(BASSO, valu, ALTO);
    punteggio_testo(STRING2, sizeof STRING2, punteggio.valu);
    // The bound word follows the score, as clients read it.
    strcpy(STRING3, punteggio.limite < 0 ? " upperbound" : punteggio.limite > 0 ? " lowerbound" : "");
    char multi[32] = "";
    if (linea) snprintf(multi, sizeof multi, "multipv %d ", linea);
    // The odds of the score, when asked for, stand between it and its bound word.
    const char* quote = testo_wdl(POSIZIONE, punteggio.valu, radice_tb_wdl != wdl_nessuno);
    TRASMISSIONE("info time %lld nodes %lld nps %lld%s %sscore %s%s%s depth %d seldepth %d pv %s\n", (long long)ms,
                 (long long)nodi, (long long)nps, testo_tbhits(), multi, STRING2, quote, STRING3, abisso / 2, 0,
                 pv_testo);
}

// The reply the opponent is expected to make: the table move after the
// best move, when it is a legal move there; 0 if none. P stands after the
// best move, its attack maps current.
static uint32_t mossa_attesa(tipo_posizione* P) {
    const uint32_t m = mossa_tabella(P->DIN->Zobrist) & 0x7fff;
    if (!m || !(P->bianco_en_mossa ? garantire_bianco(P, m) : garantire_nero(P, m))) return 0;
    fare(P, m);
    mobilita(P);
    const bool legale = !(P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco);
    annullare(P, m);
    mobilita(P);
    return legale ? m : 0;
}

void uscita_mossa_migliore(tipo_posizione* POSIZIONE) {
    if (!radice_mossa) {
        TRASMISSIONE("bestmove NULL\n");
        return;
    }
    fare(POSIZIONE, radice_mossa);
    valutazione(POSIZIONE, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    TRASMISSIONE("hash %lld\n", (long long)POSIZIONE->DIN->Zobrist);
    const uint32_t attesa = PONDER_MOSSA ? mossa_attesa(POSIZIONE) : 0;
    annullare(POSIZIONE, radice_mossa);
    if (attesa)
        TRASMISSIONE("bestmove %s ponder %s\n", mossa_notazione(radice_mossa, STRING1),
                     mossa_notazione(attesa, STRING3));
    else
        TRASMISSIONE("bestmove %s\n", mossa_notazione(radice_mossa, STRING1));
}
