#include "frontend/ingresso.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

#include "board/pila.h"
#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "eval/ruvek.h"
#include "eval/statico.h"
#include "eval/valore.h"
#include "frontend/apertura.h"
#include "frontend/cerca.h"
#include "frontend/console.h"
#include "frontend/opzioni.h"
#include "frontend/parametri.h"
#include "frontend/partita.h"
#include "movegen/mossa_gen.h"
#include "search/Zobrist.h"
#include "search/guida.h"
#include "search/rapporto.h"
#include "search/tempo.h"
#include "sistema/errore.h"
#include "sistema/righe.h"
#include "smp/SMP.h"

bool ingresso_chiuso = false;

static char riga_buf[RIGA_SIZE];

#ifdef __POPCNT__
// A build for processors with the population-count instruction stops with a
// message on one without it, before any other start-up code could reach the
// instruction and die of an illegal-instruction signal.
__attribute__((constructor(101))) static void processore_verifica() {
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("popcnt")) {
        fputs("Zolvane: this build needs a processor with the POPCNT instruction; "
              "`make ARCH=generic` builds one for this processor\n",
              stderr);
        _exit(1);
    }
}
#endif

#define ZOLVANE_STR2(x) #x
#define ZOLVANE_STR(x) ZOLVANE_STR2(x)

void avvio() {
    TRASMISSIONE("##########################\n");
    TRASMISSIONE("      Zolvane 0.086v\n");
    TRASMISSIONE("##########################\n\n");
#ifdef __clang__
    TRASMISSIONE("Linux x86-64, clang++ %d.%d.%d\n", __clang_major__, __clang_minor__, __clang_patchlevel__);
#else
    TRASMISSIONE("Linux x86-64, g++ %d.%d.%d\n", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
#endif
    TRASMISSIONE("Built by the Zolvane developers\n\n");
    puts("Capitalist multicore mode compiled");
    tavole_inizializzazione();
    partita_nuova(&ROOT_POSIZIONE0, true);
}

// The search's input poll: the lines that are waiting, never blocking.
static bool sonda(tipo_posizione* POSIZIONE) {
    while (!ingresso_chiuso && interrogativo_ingresso()) ingresso(POSIZIONE);
    return ingresso_chiuso;
}

void tavole_inizializzazione() {
    RAPPORTO = {informazione_linea, mossa_corrente, abisso_iniziato, notizia, sonda};
    ricerca_collega();
    memset((void*)&ROOT_POSIZIONE0, 0, sizeof ROOT_POSIZIONE0);
    static tipo_dinamico* din = (tipo_dinamico*)calloc(DINAMICO_SIZE, sizeof(tipo_dinamico));
    if (!din) ERRORE("memoria\n");
    ROOT_POSIZIONE0.din_iniz = ROOT_POSIZIONE0.DIN = din;
    smp_fili(1);
    ROOT_POSIZIONE0.halt = 0;
    // The KPK tables depend on nothing else: built meanwhile on a thread.
    std::thread kpk;
    try {
        kpk = std::thread(kpk_inizializzazione);
    } catch (...) {
    }
    rp_init();
    pedone_zobrist_inizializzazione(2);
    inizializzazione_zobrist(32);
    storia_reset();
    inizializzazione_cattura();
    pila_inizializzazione();
    pedone_inizializzazione();
    inizializzazione_valore();
    statico_inizializzazione();
    if (kpk.joinable()) kpk.join();
    else kpk_inizializzazione();
}

void ingresso(tipo_posizione* POSIZIONE) {
    if (!leggi_riga(riga_buf)) {
        // End of input inside a search: stop reading and let the search end
        // by its limits, so that its bestmove is still printed; the command
        // loop then ends the process. Between searches there is nobody left
        // to answer.
        ingresso_chiuso = true;
        if (salto_ok || attesa_ponder) return;
        exit(0);
    }
    ingresso_riga(POSIZIONE, riga_buf);
}

static bool inizia(const char* riga, const char* parola) {
    return strncmp(riga, parola, strlen(parola)) == 0;
}

void ingresso_riga(tipo_posizione* POSIZIONE, char* riga) {
    // A search, or a ponder search waiting for its "ponderhit", is running.
    const bool in_ricerca = salto_ok || attesa_ponder;
    if (!strcmp(riga, "quit")) {
        if (!in_ricerca || !quit_con_risposta()) exit(0);
        USCITA_DOPO = 1;
        PONDERANDO = 0;
        cerca_alt();
        return;
    }
    if (!strcmp(riga, "stop")) {
        PONDERANDO = 0;
        cerca_alt();
    }
    if (!strcmp(riga, "ponderhit")) ponder_colpo();
    if (!strcmp(riga, "isready")) {
        if (!in_ricerca) tavole_prepara();
        TRASMISSIONE("readyok\n");
    }
    if (!strcmp(riga, "ucinewgame")) {
        // During a search the line only ends it, like "stop".
        if (in_ricerca) PONDERANDO = 0;
        cerca_alt();
        if (!in_ricerca) partita_nuova(POSIZIONE, true);
    }
    if (in_ricerca) return;  // inside a search every other line is dropped
    if (inizia(riga, "go")) {
        cerca_inizializzazione(POSIZIONE, riga);
        if (!bordo_legittimo) return;
        if (LIMITI.perft)
            console_perft(POSIZIONE, LIMITI.perft);
        else if (!apertura_risposta(POSIZIONE))
            cerca(POSIZIONE);
        // The search read its own lines into the same buffer: what `riga`
        // holds now is the last of them, already dealt with.
        return;
    }
    if (inizia(riga, "position")) {
        // "position" alone has no separator to skip.
        posizionale_inizializzazione(POSIZIONE, riga[8] ? riga + 9 : riga + 8);
    }
    if (inizia(riga, "setoption name")) opzione(riga);
    if (!strcmp(riga, "uci")) {
        TRASMISSIONE("id name Zolvane 0.086v\n");
        TRASMISSIONE("id author the Zolvane developers\n");
        opzioni_uci();
        TRASMISSIONE("uciok\n");
    }
    // Console commands for people at the keyboard.
    if (!strcmp(riga, "d")) console_d(POSIZIONE);
    if (!strcmp(riga, "eval")) console_eval(POSIZIONE);
    if (!strcmp(riga, "bench") || inizia(riga, "bench ")) console_bench(riga[5] ? riga + 6 : riga + 5);
}
