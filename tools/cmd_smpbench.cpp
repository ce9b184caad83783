// zolvane-tool smpbench [depth] [threads...]: time to reach a fixed depth on
// the bench positions with each thread count given (1, 2, 4 and 8 when none
// is), each position after a new game. One thread is the serial search; more
// threads are the parallel mode. For each count: time to depth, nodes per
// second and both as ratios to one thread (which is measured first when the
// list lacks it), with the cores the system reports and how many of them
// other processes left free during the run.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/posizione.h"
#include "frontend/bench.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/parametri.h"
#include "frontend/partita.h"
#include "search/guida.h"
#include "sistema/orologio.h"
#include "smp/SMP.h"
#include "tool.h"

namespace {

// Busy and total processor time of the whole machine (clock ticks), and
// this process's own processor time (microseconds).
struct Carico {
    unsigned long long occupato = 0, totale = 0;
    int64_t proprio_us = 0;
};

Carico carico() {
    Carico c;
    if (FILE* f = fopen("/proc/stat", "r")) {
        unsigned long long v[8] = {};
        if (fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                   &v[6], &v[7]) == 8) {
            for (unsigned long long x : v) c.totale += x;
            c.occupato = c.totale - v[3] - v[4];  // less idle and I/O wait
        }
        fclose(f);
    }
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    c.proprio_us = (int64_t)r.ru_utime.tv_sec * 1000000 + r.ru_utime.tv_usec + (int64_t)r.ru_stime.tv_sec * 1000000 +
                   r.ru_stime.tv_usec;
    return c;
}

// Cores other processes left free between two readings, -1 if unknown.
double nuclei_liberi(const Carico& a, const Carico& b, int64_t tempo_us, long nuclei) {
    if (b.totale <= a.totale || tempo_us <= 0) return -1;
    const double frazione = (double)(b.occupato - a.occupato) / (double)(b.totale - a.totale);
    const double altri = frazione * (double)nuclei - (double)(b.proprio_us - a.proprio_us) / (double)tempo_us;
    const double liberi = (double)nuclei - (altri > 0 ? altri : 0);
    return liberi < 0 ? 0 : liberi;
}

struct Misura {
    int64_t tempo_us = 0;
    uint64_t nodi = 0;
    double liberi = -1;
};

Misura misura(int n, const char* go, const char* const* fen, int numero, long nuclei) {
    smp_parallelo(n > 1);
    smp_fili(n);
    Misura m;
    char testo[256];
    const Carico prima = carico();
    const int64_t avvio_us = orologio();
    for (int i = 0; i < numero; i++) {
        partita_nuova(&ROOT_POSIZIONE0, true);
        snprintf(testo, sizeof testo, "fen %s", fen[i]);
        posizionale_inizializzazione(&ROOT_POSIZIONE0, testo);
        if (!bordo_legittimo) continue;
        cerca_inizializzazione(&ROOT_POSIZIONE0, go);
        const int64_t inizio = orologio();
        cerca(&ROOT_POSIZIONE0);
        m.tempo_us += orologio() - inizio;
        m.nodi += nodi_ricerca();
    }
    fflush(stdout);
    m.liberi = nuclei_liberi(prima, carico(), orologio() - avvio_us, nuclei);
    return m;
}

uint64_t nps(const Misura& m) { return m.tempo_us > 0 ? (uint64_t)((double)m.nodi * 1e6 / (double)m.tempo_us) : 0; }

}  // namespace

static int esegui_smpbench(int argc, char** argv) {
    // Deep enough that the split nodes near the root keep the threads busy.
    long abisso = 15;
    if (argc > 1 && !numero_argomento(argv[1], 1, 60, &abisso)) {
        fprintf(stderr, "smpbench: depth must be 1 to 60 plies\n");
        return 2;
    }
    std::vector<int> fili;
    for (int i = 2; i < argc; i++) {
        long n = 0;
        if (!numero_argomento(argv[i], 1, SMP_CPUS, &n)) {
            fprintf(stderr, "smpbench: thread counts are 1 to %d\n", SMP_CPUS);
            return 2;
        }
        fili.push_back((int)n);
    }
    if (fili.empty()) fili = {1, 2, 4, 8};
    // The ratios are to one thread.
    bool uno = false;
    for (int n : fili) uno = uno || n == 1;
    if (!uno) fili.insert(fili.begin(), 1);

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
    char go[32];
    snprintf(go, sizeof go, "go depth %ld", abisso);
    const long nuclei = sysconf(_SC_NPROCESSORS_ONLN);
    fprintf(rapporto, "cores %ld, depth %ld, %d positions\n", nuclei, abisso, numero);
    fflush(rapporto);
    Misura base;
    bool poche = false;
    for (int n : fili) {
        const Misura m = misura(n, go, fen, numero, nuclei);
        if (n == 1 && !base.tempo_us) base = m;
        const double tempo = base.tempo_us ? (double)m.tempo_us / (double)base.tempo_us : 0.0;
        const double velocita = nps(base) ? (double)nps(m) / (double)nps(base) : 0.0;
        fprintf(rapporto, "threads %d: %lld ms, %llu nodes, %llu nps; time x%.2f, nps x%.2f of one thread; ", n,
                (long long)(m.tempo_us / 1000), (unsigned long long)m.nodi, (unsigned long long)nps(m), tempo,
                velocita);
        if (m.liberi < 0)
            fprintf(rapporto, "free cores unknown\n");
        else
            fprintf(rapporto, "%.1f cores free of other work\n", m.liberi);
        if (n > nuclei || (m.liberi >= 0 && n > m.liberi + 0.5)) poche = true;
        fflush(rapporto);
    }
    if (poche)
        fprintf(rapporto, "fewer free cores than threads in some runs: their ratios show the machine, not the "
                          "search\n");
    fclose(rapporto);
    close(nulla);
    return 0;
}

static ComandoTool cmd("smpbench",
                       "[depth] [threads...]: time to depth and nps on the bench positions per thread count "
                       "(default 1 2 4 8), as ratios to one thread, with the free cores",
                       esegui_smpbench);
