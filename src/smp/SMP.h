// Threads, split points and the worker loop of the parallel search.
//
// Up to SMP_CPUS search threads. The main thread runs the root search; the
// others wait in the worker loop. A node deep enough offers its remaining
// moves (DULO_SPLIT): idle threads, the node's own among them, get private
// copies of the position and take the moves one at a time from the node's
// shared picker.
//
// Lock order: SMP_DULO, then a split point's splock, then position records'
// padlocks (parent before child), then a thread's PTHREAD_COND_MUTEX. Padlocks
// are only taken with SMP_DULO held.
// Everything read without a lock is atomic.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "motore.h"

struct tipo_prossimo;

constexpr int SMP_POSIZIONI = 8;     // position records per thread
// Split points shared by all threads: four per thread; a search under the
// rules of few threads (see SMP_MOLTI) uses the first sixteen only.
constexpr int SMP_SPLITPUNKTS = 4 * SMP_CPUS;
constexpr int SMP_SPLITPUNKTS_POCHI = 16;
// Threads recruited by one split point, its own thread among them.
constexpr int SMP_RECLUTE = 8;
constexpr int SMP_DINAMICO = 1024;   // per-ply records of each thread record
// Least thread count searched by the rules of many threads (every deep node
// a split point, threads joining running ones; see smp_sempre). Fewer keep
// the long-standing rules: with two threads they reach a depth sooner.
constexpr int SMP_MOLTI = 4;

// Node kinds handed to DULO_SPLIT; the root's null-window tests of its later
// moves are split points of their own kind (see DULO_RADICE).
constexpr int NODO_PV = 1, NODO_TOTALE = 2, NODO_TAGLIATO = 3, NODO_RADICE = 4;

struct SPLITPUNKT {
    int32_t alpha;          // raised by PV workers
    int32_t beta;           // cut and all nodes: alpha = beta = the node's bound
    int32_t abisso;
    int32_t node_type;      // NODO_PV, NODO_TOTALE, NODO_TAGLIATO
    int32_t value;          // result so far
    uint32_t mossa;         // the move that failed high, 0 if none
    uint32_t mossa_buona;   // best move of a PV split point, 0 if none
    uint32_t childs;        // workers searching right now
    int32_t conta;          // moves the node had handed out (its loop's count)
    tipo_prossimo* MOVE_PICK;  // the splitting node's picker, shared (none at the root)
    // Root split point: the root list, the next index to hand out, the list's
    // length, the moves found not to beat the bound (the root search's own
    // array) and the index of the move that beat it, -1 if none.
    const tipo_lista_mossa* lista;
    int32_t indice, numero, indice_alto;
    uint8_t* fatte;
    tipo_posizione* nodo;      // the splitting node's record (unchanged while active)
    std::atomic<bool> offerta;  // may still hand out moves (counted in smp_offerte)
    std::atomic<uint8_t> tot;  // no more moves are to be taken
    // A PV split point made before the node's first move (the rules of many
    // threads): the first move is still being searched; its extension beyond
    // the workers' own (the node's singular extension); the moves that beat
    // the node's bound meanwhile, put off until the first move has set it
    // (taken from here before the picker).
    std::atomic<uint8_t> primo;
    int32_t estensione_primo;
    int32_t rinviate_numero;
    uint16_t rinviate[64];
    uint8_t aktiv;             // in use (changed only under SMP_DULO)
    pthread_mutex_t splock;    // guards the fields above and the picker
};

// Parallel search on or off, and its number of threads: written only
// through the two setters below (the options and the tools call them).
extern uint8_t TITANIC_MODE;
extern std::atomic<uint64_t> CPUS_SIZE;
// The number of search threads of the parallel search, clamped to 1-SMP_CPUS.
void smp_fili(int n);
// The parallel search on or off.
void smp_parallelo(bool acceso);

extern tipo_posizione ROOT_POSIZIONE[SMP_CPUS][SMP_POSIZIONI];
extern SPLITPUNKT ROOT_SP[SMP_SPLITPUNKTS];
extern std::atomic<tipo_posizione*> WORKING[SMP_CPUS];
extern std::atomic<int> SMP_FREE;
extern std::atomic<int> init_threads;
extern pthread_mutex_t SMP_DULO;
extern pthread_cond_t PTHREAD_COND_WAIT[SMP_CPUS];
extern pthread_mutex_t PTHREAD_COND_MUTEX[SMP_CPUS];
extern pthread_cond_t WAKEUP[SMP_CPUS];
extern pthread_mutex_t WAKEUP_LOCK[SMP_CPUS];
extern std::atomic<uint8_t> PTHREAD_EXIT[SMP_CPUS];
extern std::atomic<uint8_t> INIT[SMP_CPUS];
extern pthread_t PTHREAD[SMP_CPUS];
extern int ARGS[SMP_CPUS];
extern tipo_posizione NULL_PARENT;
// Least depth (half plies) of a PV or all node that offers its moves; a cut
// node needs two more. The documented 14 for few threads, lower for many (see dulo_init_smp).
extern int smp_split_abisso;
// The rules of many threads: every node deep enough becomes a split point once
// its first move is searched, idle threads or none, so that threads that
// fall idle later find its moves (they join running split points), and the
// workers of cut and all split points search as the node's own loop does;
// a deep PV node with a thread idle becomes one before its first move (see
// SPLITPUNKT::primo).
extern bool smp_sempre;

// Once at start-up: the thread records and every lock. Later calls do nothing
// (worker threads may already wait on the condition variables).
void rp_init();
// Start and end of every search in parallel mode. Between them the main
// thread searches ROOT_POSIZIONE[0][0], a copy of ROOT_POSIZIONE0. The end
// stops every worker, lets each unwind to its outermost loop and parks it.
// At most `massimo` threads take part (a short clock asks for one).
void dulo_init_smp(int massimo = SMP_CPUS);
void dulo_end_smp();
// The first part of dulo_end_smp: stops every thread and sends each to its
// parking place without waiting for it to get there. From then on no thread
// touches the main thread's frames, so the search's answer may be given
// while the others unwind (on a machine with fewer free cores than threads
// that can take a while); dulo_end_smp then waits for them.
void dulo_congeda();
// To be called on the main thread right before the stop jump leaves the
// search: stops every search thread and makes sure that none of them touches
// a move picker living in one of the main thread's frames any more, so the
// jump may abandon those frames. Does nothing outside a parallel search.
void dulo_arresto();
// Nodes searched by the first CPUS_SIZE threads in the current parallel search.
uint64_t dulo_nodi();

// Offered by a node with its record, picker, depth, window, kind and the
// moves it has tried (a PV node with none: the rules of many threads, see
// SPLITPUNKT::primo; estensione_primo is then its first move's singular
// extension). False: no split happened. True: the split point was searched
// to the end, *r holds its value and (DIN + 1)->mossa the split point's move
// (see DULO_SPLIT).
bool DULO_SPLIT(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO, int abisso, int beta, int alpha,
                int NODE_TYPE, int* r, int conta = 0, int estensione_primo = 0);
// The rules of many threads: the root search may hand its later moves to idle
// threads, each move tested against BASSO at depth abisso as the serial root
// search tests it. True when it did so: fatte[k] became 1 for each move k
// (from `primo` on, of the n in lista) shown not to beat BASSO, and *alto is
// the index of a move that beat it (not searched in full), -1 if none; moves
// that were being searched when that move was found keep fatte[k] == 0.
bool dulo_radice_possibile();
bool DULO_RADICE(tipo_posizione* POSIZIONE, const tipo_lista_mossa* lista, int primo, int n, int BASSO, int abisso,
                 uint8_t* fatte, int* alto);
// A root worker's next move with its index, 0 when there is none (the list
// ran dry or a move beat the bound), passed to `annuncia` (when given) under
// the split point's lock; its result: not above the bound, or above it
// (which stops the other workers).
uint32_t dulo_radice_prendi(SPLITPUNKT* sp, int* indice, void (*annuncia)(uint32_t m, int indice));
void dulo_radice_fatta(SPLITPUNKT* sp, int indice);
void dulo_radice_alta(SPLITPUNKT* sp, tipo_posizione* POSIZIONE, int indice);
void dulo_search(tipo_posizione* POSIZIONE);
// What a worker does at a split point, filled in by the search at start-up
// (ricerca_collega): searches the split point's moves by the rules of the
// node's kind; as its last worker, stores the split node's result; for a
// move that beat the bound, rewards it and stores the cutoff.
extern void (*dulo_nodo)(tipo_posizione* W, int node_type);
extern void (*dulo_memorizza)(SPLITPUNKT* sp, tipo_posizione* W);
extern void (*dulo_taglio)(SPLITPUNKT* sp, tipo_posizione* W, uint32_t m);
void dulo_fail_high(SPLITPUNKT* sp, tipo_posizione* POSIZIONE, uint32_t m);
// The split point hands out no more moves (its picker ran dry, a move failed
// high, or it closes): it is no longer counted among those a thread may join.
void dulo_offerta_chiusa(SPLITPUNKT* sp);
// The split point has moves to hand out again (under its splock).
void dulo_offerta_riaperta(SPLITPUNKT* sp);
void thread_halt(tipo_posizione* POSIZIONE);
void thread_stall(tipo_posizione* PARENT, int cpu);
void* dulo_thread(void* A);

// ---- for the tests of the thread machinery
// When set, dulo_search runs this instead of the worker searches.
extern void (*dulo_ricerca_prova)(tipo_posizione* POSIZIONE);
// Worker threads created since start-up.
extern std::atomic<int> smp_thread_creati;
// Threads that joined a running split point since start-up.
extern std::atomic<int> smp_unioni;
// Root split points since start-up, and those of them where a move beat
// the bound.
extern std::atomic<int> smp_radici, smp_radici_alte;
// PV split points made before the node's first move since start-up, and the
// moves they put off while it was searched.
extern std::atomic<int> smp_prime, smp_rinvii;
// Per thread: frame address of the worker loop at its last parking, and how
// many worker loops were nested at that moment.
extern std::atomic<uintptr_t> smp_pila_parcheggio[SMP_CPUS];
extern std::atomic<int> smp_annidamento_parcheggio[SMP_CPUS];
