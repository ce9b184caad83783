#include "smp/SMP.h"

#include <sched.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/mossa_fare.h"
#include "eval/guadagno.h"
#include "eval/valu.h"
#include "sistema/errore.h"

tipo_posizione ROOT_POSIZIONE[SMP_CPUS][SMP_POSIZIONI];
SPLITPUNKT ROOT_SP[SMP_SPLITPUNKTS];
// Idle threads poll their entries; apart from the lines of SMP_FREE, which
// every thread writes as it enters and leaves its worker loop.
alignas(64) std::atomic<tipo_posizione*> WORKING[SMP_CPUS];
// On a line of its own: every deep node reads it, and the split lock next to
// it is written all the time.
alignas(64) std::atomic<int> SMP_FREE{0};
alignas(64) std::atomic<int> init_threads{0};
pthread_mutex_t SMP_DULO;
pthread_cond_t PTHREAD_COND_WAIT[SMP_CPUS];
pthread_mutex_t PTHREAD_COND_MUTEX[SMP_CPUS];
pthread_cond_t WAKEUP[SMP_CPUS];
pthread_mutex_t WAKEUP_LOCK[SMP_CPUS];
std::atomic<uint8_t> PTHREAD_EXIT[SMP_CPUS];
std::atomic<uint8_t> INIT[SMP_CPUS];
pthread_t PTHREAD[SMP_CPUS];
int ARGS[SMP_CPUS];
tipo_posizione NULL_PARENT;
std::atomic<uint64_t> CPUS_SIZE{1};
uint8_t TITANIC_MODE = 0;

void smp_fili(int n) { CPUS_SIZE = (uint64_t)(n < 1 ? 1 : n > SMP_CPUS ? SMP_CPUS : n); }
void smp_parallelo(bool acceso) { TITANIC_MODE = acceso; }

int smp_split_abisso = 14;
bool smp_sempre = false;

void (*dulo_ricerca_prova)(tipo_posizione* POSIZIONE) = nullptr;

namespace {
void nodo_nessuno(tipo_posizione*, int) {}
void memorizza_nessuna(SPLITPUNKT*, tipo_posizione*) {}
void taglio_nessuno(SPLITPUNKT*, tipo_posizione*, uint32_t) {}
}  // namespace
void (*dulo_nodo)(tipo_posizione* W, int node_type) = nodo_nessuno;
void (*dulo_memorizza)(SPLITPUNKT* sp, tipo_posizione* W) = memorizza_nessuna;
void (*dulo_taglio)(SPLITPUNKT* sp, tipo_posizione* W, uint32_t m) = taglio_nessuno;
std::atomic<int> smp_thread_creati{0};
std::atomic<int> smp_unioni{0};
std::atomic<int> smp_radici{0}, smp_radici_alte{0};
std::atomic<int> smp_prime{0}, smp_rinvii{0};
std::atomic<uintptr_t> smp_pila_parcheggio[SMP_CPUS];
std::atomic<int> smp_annidamento_parcheggio[SMP_CPUS];

// A parked thread's wake request, set and cleared under its WAKEUP_LOCK, so
// that a wake-up sent before the thread waits is not lost.
static uint8_t SVEGLIA[SMP_CPUS];
// Threads taking part in the current search: CPUS_SIZE, or fewer when the
// system refused to create a thread.
static std::atomic<int> smp_numero{1};
// Between dulo_init_smp and dulo_end_smp.
static std::atomic<bool> smp_attivo{false};
// dulo_congeda has run for the current search.
static bool smp_congedato = false;
// Idle threads spin for a while before they sleep, when every search thread
// has a core of its own: the moves of a split point are often gone within a
// fraction of a millisecond, and waking a sleeping thread costs tens of
// microseconds on the path of the search. With fewer cores than threads they
// sleep at once and leave the cores to the threads at work; so they do when
// other processes keep so many cores busy that fewer are free than threads
// (a spinning thread would take its share from the threads at work).
static std::atomic<bool> smp_gira{false};
// Per thread: the record whose split point it waits for, none in its
// outermost loop (changed under SMP_DULO). Under the rules of many threads a
// waiting thread helps only below its own split point: recruited elsewhere
// it could be held on a long subtree after its own split point ran dry,
// with that split point's other workers idle until it comes back.
alignas(64) static tipo_posizione* smp_attesa[SMP_CPUS];
static bool smp_aiuto_proprio = false;
static bool smp_unione = false;
// Split points that may still hand out moves: idle threads look for one to
// join only when there is some, so that they leave the split lock alone.
alignas(64) static std::atomic<int> smp_offerte{0};

void dulo_offerta_chiusa(SPLITPUNKT* sp) {
    if (sp->offerta.exchange(false)) smp_offerte--;
}
void dulo_offerta_riaperta(SPLITPUNKT* sp) {
    if (!sp->offerta.exchange(true)) smp_offerte++;
}

// P is searched for the split point of M, or below it.
static bool sotto(const tipo_posizione* P, const tipo_posizione* M) {
    for (; P; P = P->parent)
        if (P->parent == M) return true;
    return false;
}
static constexpr int64_t GIRO_NS = 1000000;
// Least split depth (half plies) of PV and all nodes under the rules of
// many threads: two plies below the long-standing 14, so that the extra
// threads find split points.
static constexpr int SPLIT_ABISSO_MOLTI = 12;
// How often the main thread, idle at its split point, reads the clock.
static constexpr int64_t ATTESA_OROLOGIO_NS = 1000000;

static int64_t adesso_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static inline void pausa() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Worker loops currently nested on this thread.
static thread_local int smp_annidamento = 0;

// Every lock of the machinery spins a little before it sleeps: it is held
// for a few hundred instructions at most, and a thread put to sleep on it
// costs a system call and a wake-up on the path of the search.
static void mutex_iniz(pthread_mutex_t* m) {
    pthread_mutexattr_t a;
    pthread_mutexattr_init(&a);
    pthread_mutexattr_settype(&a, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(m, &a);
    pthread_mutexattr_destroy(&a);
}

static void blocca(pthread_mutex_t* m) { pthread_mutex_lock(m); }
static void sblocca(pthread_mutex_t* m) { pthread_mutex_unlock(m); }

// Wakes thread cpu if it waits for work or for its workers.
static void segnala(int cpu) {
    blocca(&PTHREAD_COND_MUTEX[cpu]);
    pthread_cond_signal(&PTHREAD_COND_WAIT[cpu]);
    sblocca(&PTHREAD_COND_MUTEX[cpu]);
}

// The fields that describe the position itself: everything before DIN.
static constexpr size_t PREFISSO = offsetof(tipo_posizione, DIN);

// Makes C a copy of the position of P: board and side from P, the current
// and the previous per-ply record, the repetition stack.
static void copia_posizione(tipo_posizione* C, const tipo_posizione* P, const tipo_dinamico* din) {
    memcpy((void*)C, (const void*)P, PREFISSO);
    memcpy((void*)C->din_iniz, (const void*)(din - 1), 2 * sizeof(tipo_dinamico));
    C->DIN = C->din_iniz + 1;
    C->mucchio_altezzo = P->mucchio_altezzo;
    memcpy(C->MUCCHIO, P->MUCCHIO, (P->mucchio_altezzo + 1) * sizeof(uint64_t));
}

static int nuclei_liberi();

void rp_init() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    // The main thread's wait for work has a time-out (see thread_stall).
    pthread_condattr_t monotono;
    pthread_condattr_init(&monotono);
    pthread_condattr_setclock(&monotono, CLOCK_MONOTONIC);
    // The per-ply records of every thread record in one block: a block this
    // large comes straight from the system, zeroed and untouched, where a
    // hundred-kilobyte calloc each was cleared by the allocator, so that
    // start-up wrote some 50 MB that threads never used.
    tipo_dinamico* blocco = (tipo_dinamico*)calloc((size_t)SMP_CPUS * SMP_POSIZIONI * SMP_DINAMICO, sizeof(tipo_dinamico));
    if (!blocco) ERRORE("memoria\n");
    for (int c = 0; c < SMP_CPUS; c++)
        for (int n = 0; n < SMP_POSIZIONI; n++) {
            // Static storage starts zeroed; the records of threads never used
            // are not touched beyond their thread fields, so they cost no
            // resident memory.
            tipo_posizione* P = &ROOT_POSIZIONE[c][n];
            P->din_iniz = P->DIN = blocco + ((size_t)c * SMP_POSIZIONI + n) * SMP_DINAMICO;
            P->parent = nullptr;
            P->used = 0;
            P->cpu = c;
            mutex_iniz(&P->padlock);
        }
    for (int c = 0; c < SMP_CPUS; c++) {
        mutex_iniz(&PTHREAD_COND_MUTEX[c]);
        pthread_cond_init(&PTHREAD_COND_WAIT[c], &monotono);
        mutex_iniz(&WAKEUP_LOCK[c]);
        pthread_cond_init(&WAKEUP[c], nullptr);
        INIT[c] = 0;
        WORKING[c] = nullptr;
    }
    pthread_condattr_destroy(&monotono);
    for (SPLITPUNKT& sp : ROOT_SP) {
        sp.aktiv = 0;
        mutex_iniz(&sp.splock);
    }
    nuclei_liberi();  // the first reading of the cores' load
    memset((void*)&NULL_PARENT, 0, sizeof NULL_PARENT);
    mutex_iniz(&NULL_PARENT.padlock);
    NULL_PARENT.child_count = 123;
    // Initialised once rather than per search: a worker may still be on its
    // way to its parking place when the next search starts.
    mutex_iniz(&SMP_DULO);
}

void* dulo_thread(void* A) {
    const int cpu = *(int*)A;
    // Counted in init_threads by its creator.
    thread_stall(&NULL_PARENT, cpu);
    return nullptr;
}

// Busy and total processor time (clock ticks) of the cores this process may
// use, how many they are, and this process's own processor time (ns).
struct tipo_carico {
    int64_t quando = 0;
    unsigned long long occupato = 0, totale = 0;
    int nuclei = 1;
    int64_t proprio = 0;
};

static tipo_carico carico_nuclei() {
    tipo_carico c;
    c.quando = adesso_ns();
    cpu_set_t insieme;
    CPU_ZERO(&insieme);
    if (sched_getaffinity(0, sizeof insieme, &insieme) == 0) c.nuclei = CPU_COUNT(&insieme);
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    c.proprio = (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
    if (FILE* f = fopen("/proc/stat", "r")) {
        char riga[512];
        while (fgets(riga, sizeof riga, f)) {
            int k;
            unsigned long long v[8] = {};
            if (sscanf(riga, "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &k, &v[0], &v[1], &v[2], &v[3], &v[4],
                       &v[5], &v[6], &v[7]) != 9 ||
                k < 0 || k >= CPU_SETSIZE || !CPU_ISSET(k, &insieme))
                continue;
            unsigned long long tutto = 0;
            for (unsigned long long x : v) tutto += x;
            c.totale += tutto;
            c.occupato += tutto - v[3] - v[4];  // less idle and I/O wait
        }
        fclose(f);
    }
    return c;
}

// Cores this process may use, less those that other processes kept busy
// since the previous reading (read again when it is 100 ms old): the busy
// share of those cores less this process's own processor time, so that
// processes on other cores do not count. The first reading has nothing to
// compare with: it counts the running tasks of the whole system instead,
// this thread among them (the workers are parked).
static int nuclei_liberi() {
    static tipo_carico prima;
    static int liberi = -1;
    if (liberi >= 0 && adesso_ns() - prima.quando < 100000000) return liberi;
    if (liberi >= 0) {
        const tipo_carico dopo = carico_nuclei();
        if (dopo.totale > prima.totale && dopo.nuclei == prima.nuclei) {
            const double quota = (double)(dopo.occupato - prima.occupato) / (double)(dopo.totale - prima.totale);
            const double altri =
                quota * dopo.nuclei - (double)(dopo.proprio - prima.proprio) / (double)(dopo.quando - prima.quando);
            liberi = dopo.nuclei - (altri > 0 ? (int)(altri + 0.5) : 0);
            prima = dopo;
            return liberi;
        }
    }
    prima = carico_nuclei();
    liberi = prima.nuclei;
    if (FILE* f = fopen("/proc/loadavg", "r")) {
        double a, b, c;
        int correnti = 0, tutti = 0;
        if (fscanf(f, "%lf %lf %lf %d/%d", &a, &b, &c, &correnti, &tutti) == 5 && correnti > 1)
            liberi = prima.nuclei - (correnti - 1);
        fclose(f);
    }
    return liberi;
}

void dulo_init_smp(int massimo) {
    int n = (int)CPUS_SIZE;
    if (n > massimo) n = massimo;
    if (n < 1) n = 1;
    if (n > SMP_CPUS) n = SMP_CPUS;
    SMP_FREE = 0;
    init_threads = 1;
    // Every thread's records, so that the node sum never counts a stale
    // record of a thread left out of this search.
    for (int c = 0; c < SMP_CPUS; c++)
        for (int s = 0; s < SMP_POSIZIONI; s++) {
            ROOT_POSIZIONE[c][s].used = 0;
            ROOT_POSIZIONE[c][s].nodes = 0;
            ROOT_POSIZIONE[c][s].parent = nullptr;
        }
    for (SPLITPUNKT& sp : ROOT_SP) {
        sp.aktiv = 0;
        sp.tot = 0;
        sp.childs = 0;
        sp.offerta = false;
    }
    smp_offerte = 0;
    for (int c = 0; c < n; c++) {
        WORKING[c] = nullptr;
        PTHREAD_EXIT[c] = 0;
    }
    NULL_PARENT.child_count = 123;
    smp_numero = n;
    if (n > guadagno_righe) guadagno_righe = n;
    if (n > valu_zobrist_righe) valu_zobrist_righe = n;
    // Few threads keep the long-standing rules; many get shallower split
    // points, threads joining running ones, and waiting threads that help
    // only below their own.
    const bool molti = n >= SMP_MOLTI;
    smp_split_abisso = molti ? SPLIT_ABISSO_MOLTI : 14;
    smp_aiuto_proprio = smp_unione = smp_sempre = molti;
    for (tipo_posizione*& a : smp_attesa) a = nullptr;
    smp_gira = nuclei_liberi() >= n;
    // Each thread is counted as it is woken or created, and the search starts
    // at once: waiting until every thread runs cost the answer up to tens of
    // milliseconds on a machine with fewer free cores than threads. A thread
    // recruited before it runs starts on its work when it wakes; one that
    // wakes after the search ended parks again, and dulo_end_smp waits for it.
    for (int j = 1; j < n; j++) {
        ARGS[j] = j;
        init_threads++;
        if (INIT[j]) {
            blocca(&WAKEUP_LOCK[j]);
            SVEGLIA[j] = 1;
            pthread_cond_signal(&WAKEUP[j]);
            sblocca(&WAKEUP_LOCK[j]);
        } else if (pthread_create(&PTHREAD[j], nullptr, dulo_thread, &ARGS[j]) == 0) {
            INIT[j] = 1;
            smp_thread_creati++;
        } else {
            // No more threads to be had: search with those that exist.
            init_threads--;
            smp_numero = j;
            break;
        }
    }

    tipo_posizione* R = &ROOT_POSIZIONE[0][0];
    R->used = 1;
    R->halt = 0;
    copia_posizione(R, &ROOT_POSIZIONE0, ROOT_POSIZIONE0.din_iniz + 1);
    // The records below the root start cleared, as the driver clears them
    // for a serial search: killers left by an earlier search would otherwise
    // steer this one.
    memset((void*)(R->din_iniz + 2), 0, 254 * sizeof(tipo_dinamico));
    R->parent = nullptr;
    R->child_count = 0;
    for (tipo_posizione*& c : R->children) c = nullptr;
    R->splitpunkt = nullptr;
    WORKING[0] = R;
    smp_attivo = true;
}

void dulo_arresto() {
    if (!smp_attivo) return;
    blocca(&SMP_DULO);
    // Every record, idle ones included: no split can then succeed, since
    // DULO_SPLIT refuses a halted record and only a split clears halt.
    for (auto& riga : ROOT_POSIZIONE)
        for (tipo_posizione& P : riga) P.halt = 1;
    // No worker takes a move from any picker from now on: the pickers of the
    // main thread's split points live in the frames the stop jump abandons.
    for (SPLITPUNKT& sp : ROOT_SP)
        if (sp.aktiv) {
            blocca(&sp.splock);
            sp.tot = 1;
            dulo_offerta_chiusa(&sp);
            sblocca(&sp.splock);
        }
    sblocca(&SMP_DULO);
}

void dulo_congeda() {
    if (!smp_attivo || smp_congedato) return;
    smp_congedato = true;
    dulo_arresto();
    const int n = smp_numero;
    blocca(&SMP_DULO);
    // Records the main thread left in mid-search: detach them as their
    // worker loop would have, so that the threads waiting for them go on.
    for (tipo_posizione& R : ROOT_POSIZIONE[0]) {
        tipo_posizione* G = R.parent;
        if (!R.used || !G) continue;
        blocca(&G->padlock);
        if (--G->child_count == 0) segnala((int)G->cpu);
        G->children[0] = nullptr;
        sblocca(&G->padlock);
        R.used = 0;
    }
    WORKING[0] = nullptr;
    for (int j = 1; j < n; j++) {
        PTHREAD_EXIT[j] = 1;
        segnala(j);
    }
    sblocca(&SMP_DULO);
}

void dulo_end_smp() {
    if (!smp_attivo) return;
    dulo_congeda();
    // Each worker unwinds its searches and parks in its outermost loop.
    while (init_threads > 1) sched_yield();
    for (auto& riga : ROOT_POSIZIONE)
        for (tipo_posizione& P : riga) {
            P.used = 0;
            P.parent = nullptr;
            P.child_count = 0;
            for (tipo_posizione*& c : P.children) c = nullptr;
        }
    for (SPLITPUNKT& sp : ROOT_SP) {
        sp.aktiv = 0;
        sp.childs = 0;
        sp.offerta = false;
    }
    smp_offerte = 0;
    SMP_FREE = 0;
    smp_annidamento = 0;  // the stop jump may have left the main thread's loops
    smp_congedato = false;
    smp_attivo = false;
}

uint64_t dulo_nodi() {
    uint64_t s = 0;
    const int n = smp_numero;
    for (int c = 0; c < n; c++)
        for (tipo_posizione& P : ROOT_POSIZIONE[c]) s += P.nodes;
    return s;
}

void thread_halt(tipo_posizione* P) {
    blocca(&P->padlock);
    P->halt = 1;
    for (tipo_posizione* c : P->children)
        if (c) thread_halt(c);
    sblocca(&P->padlock);
}

static bool unisci(int cpu, tipo_posizione* PARENT);

void thread_stall(tipo_posizione* PARENT, int cpu) {
    const bool esterno = PARENT == &NULL_PARENT;
    smp_annidamento++;
    for (;;) {
        // An atomic count, read without a lock by the nodes' split test.
        SMP_FREE++;

        // Only the outermost loop parks: a nested one belongs to a split
        // that is being stopped and returns once its workers have detached.
        auto attende = [&] {
            return !WORKING[cpu] && PARENT->child_count != 0 && !(esterno && PTHREAD_EXIT[cpu]);
        };
        if (attende()) unisci(cpu, PARENT);
        if (smp_gira && attende()) {
            const int64_t fine = adesso_ns() + GIRO_NS;
            for (unsigned i = 1; attende(); i++) {
                pausa();
                if ((i & 255) == 0) {
                    if (adesso_ns() > fine) break;
                    unisci(cpu, PARENT);
                }
            }
        }
        while (attende()) {
            blocca(&PTHREAD_COND_MUTEX[cpu]);
            if (attende()) {
                if (cpu == 0) {
                    const int64_t t = adesso_ns() + ATTESA_OROLOGIO_NS;
                    const timespec fino = {(time_t)(t / 1000000000), (long)(t % 1000000000)};
                    pthread_cond_timedwait(&PTHREAD_COND_WAIT[cpu], &PTHREAD_COND_MUTEX[cpu], &fino);
                } else {
                    pthread_cond_wait(&PTHREAD_COND_WAIT[cpu], &PTHREAD_COND_MUTEX[cpu]);
                }
            }
            sblocca(&PTHREAD_COND_MUTEX[cpu]);
            // The main thread waiting for its split point's workers makes no
            // moves, so its move count does not bring it to the clock: it
            // looks at the clock and the input here, holding no lock, and
            // may leave by the stop jump like any search frame.
            if (cpu == 0 && attende()) mossa_sonda(PARENT, 0);
        }

        blocca(&SMP_DULO);
        SMP_FREE--;
        tipo_posizione* W = WORKING[cpu];
        if (!W) {
            if (!esterno) {
                // A thread may have joined since the count was read.
                if (PARENT->child_count != 0) {
                    sblocca(&SMP_DULO);
                    continue;
                }
                // All workers of PARENT have detached.
                WORKING[cpu] = PARENT;
                sblocca(&SMP_DULO);
                smp_annidamento--;
                return;
            }
            if (!PTHREAD_EXIT[cpu]) {
                sblocca(&SMP_DULO);
                continue;
            }
            // Park until the next search. Where it parks is recorded before
            // the count falls, so that it is current once dulo_end_smp returns.
            PTHREAD_EXIT[cpu] = 0;
            smp_pila_parcheggio[cpu] = (uintptr_t)__builtin_frame_address(0);
            smp_annidamento_parcheggio[cpu] = smp_annidamento;
            init_threads--;
            sblocca(&SMP_DULO);
            blocca(&WAKEUP_LOCK[cpu]);
            while (!SVEGLIA[cpu]) pthread_cond_wait(&WAKEUP[cpu], &WAKEUP_LOCK[cpu]);
            SVEGLIA[cpu] = 0;
            sblocca(&WAKEUP_LOCK[cpu]);
            continue;
        }
        sblocca(&SMP_DULO);

        dulo_search(W);

        // Detach from the split point.
        blocca(&SMP_DULO);
        tipo_posizione* G = W->parent;
        blocca(&G->padlock);
        if (--G->child_count == 0) segnala((int)G->cpu);
        G->children[cpu] = nullptr;
        sblocca(&G->padlock);
        WORKING[cpu] = nullptr;
        W->used = 0;
        sblocca(&SMP_DULO);
    }
}

// Thread k's first free record, none if all are in use.
static tipo_posizione* record_libero(int k) {
    for (tipo_posizione& s : ROOT_POSIZIONE[k])
        if (!s.used) return &s;
    return nullptr;
}

// Record C of thread k becomes a worker copy of G for its split point sp.
// Under SMP_DULO.
static void attacca(tipo_posizione* G, SPLITPUNKT* sp, int k, tipo_posizione* C) {
    // A fresh lock for the record's new place in the tree: the order
    // parent before child then holds for every lock it has been taken
    // with, not only for each place in turn, so a lock-order checker sees
    // no cycle through a record that was once the parent of its parent.
    // Nobody holds it: every padlock is taken under SMP_DULO.
    pthread_mutex_destroy(&C->padlock);
    mutex_iniz(&C->padlock);
    C->used = 1;
    C->halt = 0;
    for (tipo_posizione*& c : C->children) c = nullptr;
    C->child_count = 0;
    copia_posizione(C, G, G->DIN);
    C->cpu = k;
    C->parent = G;
    C->splitpunkt = sp;
    blocca(&G->padlock);
    G->children[k] = C;
    G->child_count++;
    sblocca(&G->padlock);
}

// The rules of many threads: idle thread cpu, waiting in its loop for PARENT,
// joins a running split point that still has moves to hand out, the deepest
// one it may help (any, or one below PARENT's split point when it waits for
// its own). Moves of a split point often outlast its first recruits' work,
// and new split points appear only where a node reaches its first moves.
// Takes SMP_DULO; true when WORKING[cpu] was set.
static bool unisci(int cpu, tipo_posizione* PARENT) {
    if (!smp_unione || WORKING[cpu] || smp_offerte == 0) return false;
    blocca(&SMP_DULO);
    SPLITPUNKT* meglio = nullptr;
    tipo_posizione* C = WORKING[cpu] ? nullptr : record_libero(cpu);
    for (int i = 0; C && i < SMP_SPLITPUNKTS; i++) {
        SPLITPUNKT* sp = &ROOT_SP[i];
        tipo_posizione* G = sp->aktiv ? sp->nodo : nullptr;
        if (!G || G->halt || G->child_count == 0 || G->child_count >= SMP_RECLUTE || G->children[cpu]) continue;
        if (meglio && sp->abisso <= meglio->abisso) continue;
        if (PARENT != &NULL_PARENT && G != PARENT && !sotto(G, PARENT)) continue;
        if (sp->offerta) meglio = sp;
    }
    if (meglio) {
        attacca(meglio->nodo, meglio, cpu, C);
        WORKING[cpu] = meglio->nodo->children[cpu];
        smp_unioni++;
    }
    sblocca(&SMP_DULO);
    return meglio != nullptr;
}

// The root's part of a split point; none for the other kinds.
struct tipo_radice_parte {
    const tipo_lista_mossa* lista = nullptr;
    int primo = 0, numero = 0;
    uint8_t* fatte = nullptr;
};

static bool dividi(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO, int abisso, int beta, int alpha, int NODE_TYPE,
                   int* r, const tipo_radice_parte& radice, int conta, int estensione_primo) {
    if (!smp_attivo) return false;
    blocca(&SMP_DULO);
    const int n = smp_numero;
    bool libero = false;
    for (int k = 0; k < n; k++)
        if (!WORKING[k]) libero = true;
    if (POSIZIONE->halt || (!libero && !smp_sempre)) {
        sblocca(&SMP_DULO);
        return false;
    }
    const int cpu = (int)POSIZIONE->cpu;
    POSIZIONE->child_count = 0;
    WORKING[cpu] = nullptr;  // the splitting thread serves its own split point

    SPLITPUNKT* sp = nullptr;
    const int punti = smp_sempre ? SMP_SPLITPUNKTS : SMP_SPLITPUNKTS_POCHI;
    for (int i = 0; i < punti && !sp; i++)
        if (!ROOT_SP[i].aktiv) sp = &ROOT_SP[i];
    if (!sp) {
        WORKING[cpu] = POSIZIONE;
        sblocca(&SMP_DULO);
        return false;
    }
    blocca(&sp->splock);
    sp->alpha = alpha;
    sp->beta = beta;
    sp->node_type = NODE_TYPE;
    sp->abisso = abisso;
    sp->value = NODE_TYPE == NODO_PV ? alpha : beta - 1;
    sp->tot = 0;
    sp->aktiv = 1;
    sp->mossa = sp->mossa_buona = sp->childs = 0;
    sp->conta = conta;
    sp->primo = NODE_TYPE == NODO_PV && conta == 0;
    sp->estensione_primo = estensione_primo;
    sp->rinviate_numero = 0;
    sp->MOVE_PICK = PROSSIMO;
    sp->lista = radice.lista;
    sp->indice = radice.primo;
    sp->numero = radice.numero;
    sp->fatte = radice.fatte;
    sp->indice_alto = -1;
    sp->nodo = POSIZIONE;
    sp->offerta = true;
    smp_offerte++;
    sblocca(&sp->splock);

    for (tipo_posizione*& c : POSIZIONE->children) c = nullptr;
    // The splitting thread first, then the others in index order, while the
    // split point has room for recruits (it has for every thread of a search
    // of up to eight).
    for (int i = 0; i < n && POSIZIONE->child_count < SMP_RECLUTE; i++) {
        const int k = (cpu + i) % n;
        if (WORKING[k]) continue;
        if (smp_aiuto_proprio && smp_attesa[k] && k != cpu && !sotto(POSIZIONE, smp_attesa[k])) continue;
        if (tipo_posizione* C = record_libero(k)) attacca(POSIZIONE, sp, k, C);
    }
    if (POSIZIONE->child_count == 0) {
        WORKING[cpu] = POSIZIONE;
        blocca(&sp->splock);
        sp->aktiv = 0;
        dulo_offerta_chiusa(sp);
        sblocca(&sp->splock);
        sblocca(&SMP_DULO);
        return false;
    }
    for (int k = 0; k < n; k++)
        if (tipo_posizione* C = POSIZIONE->children[k]) {
            WORKING[k] = C;
            segnala(k);
        }
    tipo_posizione* const attesa = smp_attesa[cpu];
    smp_attesa[cpu] = POSIZIONE;
    sblocca(&SMP_DULO);

    thread_stall(POSIZIONE, cpu);

    blocca(&SMP_DULO);
    smp_attesa[cpu] = attesa;
    blocca(&sp->splock);
    *r = NODE_TYPE == NODO_RADICE ? sp->indice_alto : sp->value;
    // The split node's result move goes where its callers look for a node's
    // cutoff or best move: the next ply's record. The node's own record keeps
    // the move that led to it.
    if (NODE_TYPE != NODO_RADICE)
        (POSIZIONE->DIN + 1)->mossa =
            (uint16_t)(sp->value >= sp->beta ? sp->mossa : sp->node_type == NODO_PV ? sp->mossa_buona : 0);
    sp->aktiv = 0;
    dulo_offerta_chiusa(sp);
    sblocca(&sp->splock);
    sblocca(&SMP_DULO);
    return true;
}

bool DULO_SPLIT(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO, int abisso, int beta, int alpha,
                int NODE_TYPE, int* r, int conta, int estensione_primo) {
    if (!dividi(POSIZIONE, PROSSIMO, abisso, beta, alpha, NODE_TYPE, r, tipo_radice_parte{}, conta,
                estensione_primo))
        return false;
    if (NODE_TYPE == NODO_PV && conta == 0) smp_prime++;
    return true;
}

bool dulo_radice_possibile() { return smp_attivo && smp_unione && SMP_FREE != 0; }

bool DULO_RADICE(tipo_posizione* POSIZIONE, const tipo_lista_mossa* lista, int primo, int n, int BASSO, int abisso,
                 uint8_t* fatte, int* alto) {
    tipo_radice_parte radice;
    radice.lista = lista;
    radice.primo = primo;
    radice.numero = n;
    radice.fatte = fatte;
    if (!dividi(POSIZIONE, nullptr, abisso, BASSO + 1, BASSO + 1, NODO_RADICE, alto, radice, 0, 0)) return false;
    smp_radici++;
    if (*alto >= 0) smp_radici_alte++;
    return true;
}

// Halts every other worker of W's split point and everything below them.
static void ferma_fratelli(tipo_posizione* W) {
    blocca(&SMP_DULO);
    tipo_posizione* G = W->parent;
    blocca(&G->padlock);
    if (!W->halt)
        for (int i = 0; i < SMP_CPUS; i++) {
            tipo_posizione* Q = G->children[i];
            if (i == (int)W->cpu || !Q) continue;
            blocca(&Q->padlock);
            Q->halt = 1;
            for (tipo_posizione* c : Q->children)
                if (c) thread_halt(c);
            sblocca(&Q->padlock);
        }
    sblocca(&G->padlock);
    sblocca(&SMP_DULO);
}

// Every write into the root search's array is made under the split lock
// before the split point closes: once a stop has closed it (dulo_arresto),
// the array's frame may be gone.
uint32_t dulo_radice_prendi(SPLITPUNKT* sp, int* indice, void (*annuncia)(uint32_t m, int indice)) {
    blocca(&sp->splock);
    uint32_t m = 0;
    if (!sp->tot) {
        while (sp->indice < sp->numero && sp->fatte[sp->indice]) sp->indice++;
        if (sp->indice < sp->numero) {
            *indice = sp->indice++;
            m = sp->lista[*indice].mossa & 0x7fff;
            if (annuncia) annuncia(m, *indice);
        } else {
            dulo_offerta_chiusa(sp);
        }
    }
    sblocca(&sp->splock);
    return m;
}

void dulo_radice_fatta(SPLITPUNKT* sp, int indice) {
    blocca(&sp->splock);
    if (!sp->tot) sp->fatte[indice] = 1;
    sblocca(&sp->splock);
}

// Worker W's move m (root: the move of index `indice`) beat the split
// point's bound: the split point hands out no more moves and takes the
// bound as its value. False when another worker came first or W was halted.
static bool chiudi_alto(SPLITPUNKT* sp, tipo_posizione* W, uint32_t m, int indice) {
    blocca(&sp->splock);
    const bool primo = !sp->tot && !W->halt;
    if (primo) {
        sp->tot = 1;
        dulo_offerta_chiusa(sp);
        sp->mossa = m;
        sp->indice_alto = indice;
        sp->value = sp->beta;
    }
    sblocca(&sp->splock);
    return primo;
}

void dulo_radice_alta(SPLITPUNKT* sp, tipo_posizione* W, int indice) {
    if (chiudi_alto(sp, W, 0, indice)) ferma_fratelli(W);
}

void dulo_search(tipo_posizione* W) {
    SPLITPUNKT* sp = W->splitpunkt;
    blocca(&sp->splock);
    sp->childs++;
    sblocca(&sp->splock);

    if (dulo_ricerca_prova)
        dulo_ricerca_prova(W);
    else
        dulo_nodo(W, sp->node_type);

    blocca(&sp->splock);
    // The last worker stores the split node's result (W is a copy of it).
    if (--sp->childs == 0 && !sp->tot && !W->halt && sp->node_type != NODO_RADICE) dulo_memorizza(sp, W);
    sblocca(&sp->splock);
}

void dulo_fail_high(SPLITPUNKT* sp, tipo_posizione* W, uint32_t m) {
    if (!chiudi_alto(sp, W, m, -1)) return;
    dulo_taglio(sp, W, m);
    ferma_fratelli(W);
}
