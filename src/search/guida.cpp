#include "search/guida.h"

#include <cstring>
#include <ctime>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "search/Zobrist.h"
#include "search/forza.h"
#include "search/nodo_alto.h"
#include "search/tempo.h"
#include "sistema/orologio.h"
#include "smp/SMP.h"
#include "tablebase/syzygy.h"

uint8_t salto_ok = 0;
jmp_buf J;
int64_t OROLOGIO = 0;
uint64_t MOMENTO = 0;

tipo_linea LINEE[256];
int LINEE_NUMERO = 0;

int MULTI_PV = 1;

uint64_t nodi_ricerca() {
    // Parallel search: the sum over the search threads' records.
    if (TITANIC_MODE) return dulo_nodi();
    return ROOT_POSIZIONE0.nodes;
}

void torna_radice(tipo_posizione* POSIZIONE) {
    while (POSIZIONE->DIN != POSIZIONE->din_iniz + 1) {
        if (POSIZIONE->DIN->mossa) {
            annullare(POSIZIONE, POSIZIONE->DIN->mossa);
        } else {
            // A null move.
            POSIZIONE->DIN--;
            POSIZIONE->mucchio_altezzo--;
            POSIZIONE->height--;
            POSIZIONE->bianco_en_mossa ^= 1;
            POSIZIONE->DIN->pietras = POSIZIONE->DIN->pietras_salvas;
        }
    }
}

// Repetition stack from the game records: the set-up position up to the current one.
static void mucchio_ricostruire(tipo_posizione* P) {
    int n = (int)(P->DIN - P->din_iniz);
    for (int i = 0; i <= n; i++) P->MUCCHIO[i] = P->din_iniz[i].Zobrist;
    P->mucchio_altezzo = (uint64_t)n;
}

// The current record becomes the root record at din_iniz + 1, after a
// neutral record; the records after it are cleared.
static void radice_record(tipo_posizione* P) {
    P->din_iniz[1] = *P->DIN;
    memset((void*)P->din_iniz, 0, sizeof(tipo_dinamico));
    memset((void*)(P->din_iniz + 2), 0, 254 * sizeof(tipo_dinamico));
    P->height = 0;
    P->DIN = P->din_iniz + 1;
}

void radice_prepara(tipo_posizione* P) {
    mucchio_ricostruire(P);
    P->nodes = 0;
    radice_record(P);
}

// Analysis: a game position counts for repetition only when it occurred at
// least twice before the current one, and the root has no previous move.
static void analisi_mucchio(tipo_posizione* P) {
    int n = (int)(P->DIN - P->din_iniz);
    if (n == 0) return;
    for (int p = 0; p < n; p++) {
        bool dopo = false;
        for (int q = p + 2; q < n && !dopo; q += 2) dopo = P->din_iniz[q].Zobrist == P->din_iniz[p].Zobrist;
        if (!dopo) P->MUCCHIO[p] = 0;
    }
    for (int i = 1; i <= n; i++) P->din_iniz[i].mossa = 0;
}

void cerca_esegui(tipo_posizione* POSIZIONE) {
    OROLOGIO = orologio();
    OROLOGIO_TEMPO = OROLOGIO;
    PONDERANDO = LIMITI.ponder;
    LINEE_NUMERO = 0;
    MOMENTO = (uint64_t)clock();
    radice_valu = 0;
    radice_abisso = 0;
    radice_mossa = 0;
    mucchio_ricostruire(POSIZIONE);
    NODE_CHECK.v = 0;
    ROOT_POSIZIONE0.nodes = 0;
    syzygy_colpi_azzera();
    if (ANALISI) analisi_mucchio(POSIZIONE);

    radice_record(POSIZIONE);
    tipo_posizione* P = POSIZIONE;

    if (FORZA_LIMITE) forza_ricerca();
    anno_incremento();
    radice_precedente = -30000;
    FACILE = 0;
    salto_ok = 1;
    // Parallel search: the threads search a copy of the root record.
    const bool parallelo = TITANIC_MODE;
    tipo_posizione* R = P;
    if (parallelo) {
        // On a short clock the other threads stay parked: waking them can
        // take a loaded machine longer than the clock has.
        dulo_init_smp(orologio_corto() ? 1 : SMP_CPUS);
        R = &ROOT_POSIZIONE[0][0];
        if (CPUS_SIZE > 1 && NODE_CHECK_MASCHERA > 511) NODE_CHECK_MASCHERA = 511;
    }
    // The stop jump lands here. Nothing after it reads a local written
    // after setjmp; every frame it leaves holds only plain data.
    if (!setjmp(J)) {
        if (R->bianco_en_mossa)
            cerca_alto_bianco(R);
        else
            cerca_alto_nero(R);
    }
    if (parallelo) dulo_congeda();
    salto_ok = 0;
    NODE_CHECK_MASCHERA = 4095;
    abisso_precedente = radice_abisso;
    if (R == P) torna_radice(POSIZIONE);
}
