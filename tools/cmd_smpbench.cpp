// zolvane-tool smpbench [depth] [threads...]: time to reach a fixed depth on
// the bench positions with 1, 2 and 4 search threads (or the counts given),
// each position after a new game. One thread is the serial search; more
// threads are the parallel mode. Prints the cores the system reports.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/posizione.h"
#include "frontend/bench.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/sorvegliare.h"
#include "frontend/utilita.h"
#include "smp/SMP.h"
#include "tool.h"

static int esegui_smpbench(int argc, char** argv) {
    // Deep enough that the split nodes near the root keep four threads busy.
    const int abisso = argc > 1 ? atoi(argv[1]) : 15;
    if (abisso < 1 || abisso > 60) {
        fprintf(stderr, "smpbench: depth must be 1 to 60 plies\n");
        return 2;
    }
    std::vector<int> fili;
    for (int i = 2; i < argc; i++) {
        const int n = atoi(argv[i]);
        if (n < 1 || n > SMP_CPUS) {
            fprintf(stderr, "smpbench: thread counts are 1 to %d\n", SMP_CPUS);
            return 2;
        }
        fili.push_back(n);
    }
    if (fili.empty()) fili = {1, 2, 4};

    // The engine's own output (banner, info lines) goes nowhere; the report
    // goes to the real standard output.
    fflush(stdout);
    const int uscita = dup(1);
    const int nulla = open("/dev/null", O_WRONLY);
    FILE* rapporto = fdopen(uscita, "w");
    if (uscita < 0 || nulla < 0 || !rapporto) return 1;
    dup2(nulla, 1);
    avvio();

    int numero = 0;
    const char* const* fen = bench_posizioni(&numero);
    char go[32], testo[256];
    snprintf(go, sizeof go, "go depth %d", abisso);
    fprintf(rapporto, "cores %ld, depth %d, %d positions\n", sysconf(_SC_NPROCESSORS_ONLN), abisso, numero);
    fflush(rapporto);
    int64_t base = 0;
    for (int n : fili) {
        TITANIC_MODE = n > 1;
        CPUS_SIZE = (uint64_t)n;
        int64_t tempo = 0;
        uint64_t nodi = 0;
        for (int i = 0; i < numero; i++) {
            partita_nuova(&ROOT_POSIZIONE0, true);
            snprintf(testo, sizeof testo, "fen %s", fen[i]);
            posizionale_inizializzazione(&ROOT_POSIZIONE0, testo);
            if (!bordo_legittimo) continue;
            cerca_inizializzazione(&ROOT_POSIZIONE0, go);
            const int64_t inizio = orologio();
            cerca(&ROOT_POSIZIONE0);
            tempo += orologio() - inizio;
            nodi += nodi_ricerca();
        }
        fflush(stdout);
        const int64_t ms = tempo / 1000;
        if (!base) base = tempo;
        fprintf(rapporto, "threads %d: %lld ms, %llu nodes, %llu nps, time x%.2f of the first\n", n,
                (long long)ms, (unsigned long long)nodi, (unsigned long long)(ms ? nodi * 1000 / (uint64_t)ms : 0),
                base ? (double)tempo / (double)base : 0.0);
        fflush(rapporto);
    }
    fclose(rapporto);
    close(nulla);
    return 0;
}

static ComandoTool cmd("smpbench", "[depth] [threads...]: time to a fixed depth on the bench positions, 1/2/4 threads",
                       esegui_smpbench);
