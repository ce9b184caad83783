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
#include "frontend/cerca.h"
#include "frontend/sorvegliare.h"
#include "frontend/utilita.h"
#include "movegen/mossa_gen.h"
#include "search/Zobrist.h"
#include "smp/SMP.h"

tipo_posizione ROOT_POSIZIONE0;
std::atomic<uint64_t> CPUS_SIZE{1};
uint8_t TITANIC_MODE = 0;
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
    TRASMISSIONE("Linux x86-64, g++ %d.%d.%d\n", __GNUC__, __GNUC_MINOR__, __GNUC_PATCHLEVEL__);
    TRASMISSIONE("Built by the Zolvane developers\n\n");
    puts("Capitalist multicore mode compiled");
    tavole_inizializzazione();
    partita_nuova(&ROOT_POSIZIONE0, true);
}

void tavole_inizializzazione() {
    memset((void*)&ROOT_POSIZIONE0, 0, sizeof ROOT_POSIZIONE0);
    static tipo_dinamico* din = (tipo_dinamico*)calloc(DINAMICO_SIZE, sizeof(tipo_dinamico));
    if (!din) ERRORE("memoria\n");
    ROOT_POSIZIONE0.din_iniz = ROOT_POSIZIONE0.DIN = din;
    CPUS_SIZE = 1;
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
        if (salto_ok) return;
        exit(0);
    }
    ingresso_riga(POSIZIONE, riga_buf);
}

static bool inizia(const char* riga, const char* parola) {
    return strncmp(riga, parola, strlen(parola)) == 0;
}

// The value text of a setoption line: 6 characters after the first "value",
// or null when the line has none.
static const char* valore_opzione(const char* N) {
    const char* v = strstr(N, "value");
    if (!v) return nullptr;
    // "value" at the very end leaves no separator to skip.
    return v[5] ? v + 6 : v + 5;
}

static void opzione(const char* riga) {
    const char* N = riga + 15;  // after "setoption name" and one separator
    if (strlen(riga) < 15) return;
    if (inizia(N, "Hash")) {
        if (const char* v = valore_opzione(N))
            TRASMISSIONE("Optional Hash %d\n", inizializzazione_zobrist(strtoll(v, nullptr, 10)));
    }
    if (inizia(N, "PawnsZobrist")) {
        if (const char* v = valore_opzione(N))
            TRASMISSIONE("Optional PawnsZobrist %d\n", pedone_zobrist_inizializzazione(strtoll(v, nullptr, 10)));
    }
    if (inizia(N, "TitanicCPUsSizings")) {
        if (const char* v = valore_opzione(N)) {
            long long n = strtoll(v, nullptr, 10);
            if (n < 1) n = 1;
            if (n > 4) n = 4;
            CPUS_SIZE = (uint64_t)n;
            TRASMISSIONE("Optional TitanicCPUsSizings %d\n", (int)n);
        }
    }
    if (inizia(N, "TitanicMode")) {
        if (const char* v = valore_opzione(N)) {
            if (!strcmp(v, "false")) TITANIC_MODE = 0;
            if (!strcmp(v, "true")) TITANIC_MODE = 1;
        }
    }
}

void ingresso_riga(tipo_posizione* POSIZIONE, char* riga) {
    if (!strcmp(riga, "quit")) exit(0);
    if (!strcmp(riga, "stop")) cerca_alt();
    if (!strcmp(riga, "isready")) TRASMISSIONE("readyok\n");
    if (!strcmp(riga, "ucinewgame")) {
        cerca_alt();
        partita_nuova(POSIZIONE, true);
    }
    if (salto_ok) return;  // inside a search every other line is dropped
    if (inizia(riga, "go")) {
        cerca_inizializzazione(POSIZIONE, riga);
        if (bordo_legittimo) cerca(POSIZIONE);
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
        TRASMISSIONE("option name Hash type spin min 1 max 16384 default 32\n");
        TRASMISSIONE("option name PawnsZobrist type spin min 1 max 1024 default 2\n");
        TRASMISSIONE("option name TitanicMode type check default false\n");
        TRASMISSIONE("option name TitanicCPUsSizings type spin min 1 max %d default 1\n", 4);
        TRASMISSIONE("uciok\n");
    }
}
