// The thread machinery of the parallel search, driven by a stand-in search:
// a tree of fixed shape whose nodes offer their remaining moves to DULO_SPLIT
// exactly like the real nodes do, with a "picker" (a move counter) that lives
// in the splitting node's frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <random>

#include <sched.h>

#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "search/Zobrist.h"
#include "search/guida.h"
#include "search/rapporto.h"
#include "search/tempo.h"
#include "sistema/orologio.h"
#include "smp/SMP.h"

namespace {

constexpr uint32_t VIVO = 0x5a5a1234;

// The stand-in picker: it sits in the frame of the node that split, as the
// real picker does.
struct Finto {
    uint32_t magia;
    int rimaste;  // moves not yet handed out
};

std::atomic<int> foglie{0};          // leaves searched, all threads
std::atomic<int> spaccature{0};      // successful splits
std::atomic<int> letture_morte{0};   // picker reads after its frame was gone
int MOSSE = 6;
// Fail-high test: the worker that takes this move number of the top split
// point reports a fail-high with it.
int mossa_fallita = -1;
// ... at every split point, not only the top one.
bool fallisci_ovunque = false;
// The main thread takes no move of any split point: it only waits.
bool main_ozioso = false;
std::atomic<int> entrate{0}, fermati{0}, scaduti{0};
std::atomic<tipo_posizione*> entranti[SMP_CPUS * SMP_POSIZIONI];
std::atomic<tipo_posizione*> fallito{nullptr};

// Main-thread stop trigger: after this many leaves on the main thread, stop
// the search the way the time control does.
int foglie_main = 0, foglie_stop = -1;
jmp_buf salto;

void foglia(tipo_posizione* P) {
    volatile uint64_t x = P->cpu + 1;
    for (int i = 0; i < 400; i++) x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    P->nodes++;
    foglie++;
    if (P->cpu == 0 && ++foglie_main == foglie_stop) {
        dulo_arresto();
        longjmp(salto, 1);
    }
}

void nodo(tipo_posizione* P, int h);

// A worker's side of a split point: take moves until none are left.
void lavoratore(tipo_posizione* W) {
    SPLITPUNKT* sp = W->splitpunkt;
    if (main_ozioso && W->cpu == 0) {
        // As if it had found the picker dry.
        dulo_offerta_chiusa(sp);
        return;
    }
    const int h = W->height;  // the split node's remaining depth
    if (sp->abisso == 100) entranti[entrate++] = W;
    for (;;) {
        pthread_mutex_lock(&sp->splock);
        if (sp->tot) {
            pthread_mutex_unlock(&sp->splock);
            break;
        }
        Finto* f = (Finto*)sp->MOVE_PICK;
        if (f->magia != VIVO) {
            letture_morte++;
            pthread_mutex_unlock(&sp->splock);
            break;
        }
        if (f->rimaste == 0) {
            dulo_offerta_chiusa(sp);
            pthread_mutex_unlock(&sp->splock);
            break;
        }
        const int numero = MOSSE - f->rimaste--;
        pthread_mutex_unlock(&sp->splock);
        if (sp->abisso == 100 && numero != mossa_fallita) {
            // A long move: searched until a fail-high elsewhere stops it.
            const int64_t fine = orologio() + 5000000;
            while (!W->halt && orologio() < fine) sched_yield();
            (W->halt ? fermati : scaduti)++;
            break;
        }
        nodo(W, h - 1);
        if (W->halt) break;
        if (numero == mossa_fallita && (sp->abisso == 100 || fallisci_ovunque)) {
            fallito = W;
            dulo_fail_high(sp, W, 0x0123);
            break;
        }
    }
}

void nodo(tipo_posizione* P, int h) {
    if (P->halt) return;
    if (h == 0) {
        foglia(P);
        return;
    }
    Finto f{VIVO, MOSSE};
    f.rimaste--;
    nodo(P, h - 1);  // the first move alone, then offer the rest
    if (P->halt) return;
    const uint8_t altezza = P->height;
    P->height = (uint8_t)h;
    int v = 0;
    const bool diviso = DULO_SPLIT(P, (tipo_prossimo*)&f, h, 50, 50, NODO_TAGLIATO, &v);
    P->height = altezza;
    if (diviso) {
        spaccature++;
        f.magia = 0;
        return;
    }
    while (f.rimaste > 0 && !P->halt) {
        f.rimaste--;
        nodo(P, h - 1);
    }
    f.magia = 0;
}

int potenza(int b, int e) {
    int r = 1;
    while (e--) r *= b;
    return r;
}

// Overwrites the stack below the caller, where the frames abandoned by the
// stop jump used to be.
__attribute__((noinline)) void scarabocchia() {
    volatile char buf[256 * 1024];
    memset((char*)buf, 0xab, sizeof buf);
}

class Smp : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rp_init();
        ricerca_collega();
        inizializzazione_zobrist(1);
        static tipo_dinamico din[4];
        if (!ROOT_POSIZIONE0.din_iniz) ROOT_POSIZIONE0.din_iniz = ROOT_POSIZIONE0.DIN = din;
        dulo_ricerca_prova = lavoratore;
    }
    static void TearDownTestSuite() { dulo_ricerca_prova = nullptr; }
    void SetUp() override {
        foglie = 0;
        spaccature = 0;
        letture_morte = 0;
        foglie_stop = -1;
        mossa_fallita = -1;
        fallisci_ovunque = false;
        main_ozioso = false;
        MOSSE = 6;
    }
    // One search of the stand-in tree on n threads; false when it was stopped.
    bool ricerca(int n, int profondita) {
        smp_fili(n);
        foglie_main = 0;
        dulo_init_smp();
        bool finita = false;
        if (setjmp(salto) == 0) {
            nodo(&ROOT_POSIZIONE[0][0], profondita);
            finita = true;
        } else {
            scarabocchia();
        }
        dulo_end_smp();
        return finita;
    }
    // A split point at the top, recognisable by its depth, on n threads, with
    // the clock's hard limit 20 ms from now; true when the clock stopped it.
    bool fermata_dall_orologio(int n) {
        smp_fili(n);
        dulo_init_smp();
        tipo_posizione* R = &ROOT_POSIZIONE[0][0];
        Finto f{VIVO, MOSSE};
        R->height = 1;
        LIMITI = tipo_limiti{};
        ORA_ASSOLUTA = 20000;
        INVIO = 0;
        OROLOGIO = orologio();
        OROLOGIO_TEMPO = OROLOGIO;
        salto_ok = 1;
        volatile bool saltato = true;
        int v = 0;
        if (setjmp(J) == 0) {
            DULO_SPLIT(R, (tipo_prossimo*)&f, 100, 50, 50, NODO_TAGLIATO, &v);
            saltato = false;
        }
        salto_ok = 0;
        dulo_end_smp();
        ORA_ASSOLUTA = ORA_NESSUNA;
        return saltato;
    }
};

TEST_F(Smp, EveryMoveOnceNodesSummedThreadsCreatedOnceAndWoken) {
    const int creati = smp_thread_creati;
    int attesi = 0;  // of the four, threads an earlier test of this process has not created yet
    for (int j = 1; j < 4; j++) attesi += !INIT[j];
    for (int giro = 0; giro < 3; giro++) {
        foglie = 0;
        ASSERT_TRUE(ricerca(4, 4));
        EXPECT_EQ(foglie, potenza(MOSSE, 4));
        EXPECT_EQ(dulo_nodi(), (uint64_t)potenza(MOSSE, 4));
        // Created by the first search only; later ones wake the parked threads.
        EXPECT_EQ(smp_thread_creati - creati, attesi);
        EXPECT_EQ(init_threads, 1);
        for (int c = 1; c < 4; c++) EXPECT_EQ(smp_annidamento_parcheggio[c], 1);
    }
    EXPECT_GT(spaccature, 0);
    // Fewer threads, then more again: still nobody new.
    for (int n : {2, 3, 1, 4}) {
        foglie = 0;
        ASSERT_TRUE(ricerca(n, 3));
        EXPECT_EQ(foglie, potenza(MOSSE, 3));
    }
    EXPECT_EQ(smp_thread_creati - creati, attesi);
}

TEST_F(Smp, OneThreadNeverSplits) {
    ASSERT_TRUE(ricerca(1, 4));
    EXPECT_EQ(foglie, potenza(MOSSE, 4));
    EXPECT_EQ(spaccature, 0);
}

TEST_F(Smp, StopJumpLeavesNoFrameInUseAndWorkersParkAtTheTop) {
    std::mt19937 caso(7);
    uintptr_t pila[4] = {};
    int fermate = 0;
    for (int giro = 0; giro < 150; giro++) {
        foglie_stop = 1 + (int)(caso() % 150);
        if (!ricerca(4, 4)) fermate++;
        EXPECT_EQ(letture_morte, 0) << "round " << giro;
        EXPECT_EQ(init_threads, 1);
        for (int c = 1; c < 4; c++) {
            // Back in the outermost loop, on the same stack depth every time.
            EXPECT_EQ(smp_annidamento_parcheggio[c], 1) << "thread " << c;
            if (giro == 0) pila[c] = smp_pila_parcheggio[c];
            EXPECT_EQ(smp_pila_parcheggio[c], pila[c]) << "thread " << c;
        }
        for (auto& riga : ROOT_POSIZIONE)
            for (tipo_posizione& P : riga) ASSERT_EQ(P.used, 0);
        for (SPLITPUNKT& sp : ROOT_SP) ASSERT_EQ(sp.aktiv, 0);
    }
    // How many rounds the stop lands in depends on how the workers are
    // scheduled; on a loaded machine they may finish more searches first.
    EXPECT_GT(fermate, 30);
    EXPECT_GT(spaccature, 0);
    // A clean search after all the stops.
    foglie_stop = -1;
    foglie = 0;
    ASSERT_TRUE(ricerca(4, 4));
    EXPECT_EQ(foglie, potenza(MOSSE, 4));
}

TEST_F(Smp, FailHighStopsTheOtherWorkersOnly) {
    MOSSE = 40;
    mossa_fallita = 1;
    for (int giro = 0; giro < 10; giro++) {
        fallito = nullptr;
        entrate = fermati = scaduti = 0;
        tipo_posizione* R = &ROOT_POSIZIONE[0][0];
        smp_fili(4);
        dulo_init_smp();
        // A split point at the top, recognisable by its depth.
        Finto f{VIVO, MOSSE};
        R->height = 1;
        int v = -1;
        const bool diviso = DULO_SPLIT(R, (tipo_prossimo*)&f, 100, 50, 50, NODO_TAGLIATO, &v);
        const bool fermo = R->halt;
        const uint16_t mossa = (R->DIN + 1)->mossa;
        tipo_posizione* W = fallito;
        const bool fallito_fermo = W && W->halt;
        dulo_end_smp();
        ASSERT_TRUE(diviso);
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(v, 50);               // beta
        EXPECT_EQ(mossa, 0x0123);       // the fail-high move, in the next ply's record
        EXPECT_FALSE(fermo);            // the splitting thread's record runs on
        EXPECT_FALSE(fallito_fermo);    // and so does the failing worker's
        // Every worker still searching a move was stopped through halt.
        EXPECT_GE(fermati, 1);
        EXPECT_EQ(scaduti, 0);
    }
}

// Records change places in the tree from one split to the next, the parent
// of an earlier parent among them; the halt a fail-high sends down takes the
// locks of each place parent first. Run under the thread checker, this is the
// test that no such change looks like a lock-order cycle.
TEST_F(Smp, FailHighsAtEverySplitPointOverManySearches) {
    MOSSE = 5;
    mossa_fallita = 2;
    fallisci_ovunque = true;
    for (int giro = 0; giro < 300; giro++) ASSERT_TRUE(ricerca(4, 5));
    EXPECT_GT(spaccature, 300);
    EXPECT_EQ(letture_morte, 0);
}

// From four threads on idle threads also join running split points and
// waiting ones help only below their own: still every move exactly once, no
// picker read after its frame is gone, every worker parked at the top after
// each search, stopped searches included, and a fail-high at every split
// point; up to the most threads there are.
TEST_F(Smp, ManyThreadsSearchEveryMoveOnceAndStopCleanly) {
    std::mt19937 caso(11);
    const int unioni = smp_unioni;
    for (int n : {SMP_MOLTI, 5, 8, 16, SMP_CPUS}) {
        for (int giro = 0; giro < 20; giro++) {
            foglie = 0;
            foglie_stop = -1;
            ASSERT_TRUE(ricerca(n, 4)) << n << " threads";
            EXPECT_EQ(foglie, potenza(MOSSE, 4)) << n << " threads";
            EXPECT_EQ(dulo_nodi(), (uint64_t)potenza(MOSSE, 4)) << n << " threads";
            foglie_stop = 1 + (int)(caso() % 300);
            ricerca(n, 4);
            EXPECT_EQ(letture_morte, 0) << n << " threads";
            EXPECT_EQ(init_threads, 1);
            for (int c = 1; c < n; c++) EXPECT_EQ(smp_annidamento_parcheggio[c], 1) << "thread " << c;
            for (auto& riga : ROOT_POSIZIONE)
                for (tipo_posizione& P : riga) ASSERT_EQ(P.used, 0);
        }
        foglie_stop = -1;
        mossa_fallita = 2;
        fallisci_ovunque = true;
        MOSSE = 5;
        for (int giro = 0; giro < 20; giro++) ASSERT_TRUE(ricerca(n, 5)) << n << " threads";
        EXPECT_EQ(letture_morte, 0);
        mossa_fallita = -1;
        fallisci_ovunque = false;
        MOSSE = 6;
    }
    EXPECT_GT(spaccature, 0);
    EXPECT_GT(smp_unioni - unioni, 0);
}

// The main thread idle at its split point while its workers search long
// moves makes no moves, so no move count brings it to the clock; the clock
// must stop the search all the same, from the wait. A split point recruits
// at most eight threads, its own among them.
TEST_F(Smp, MainThreadWaitingAtItsSplitPointStopsOnTheClock) {
    MOSSE = 40;
    main_ozioso = true;
    for (int n : {2, 16}) {
        entrate = fermati = scaduti = 0;
        const bool saltato = fermata_dall_orologio(n);
        EXPECT_TRUE(saltato) << n << " threads";
        EXPECT_EQ(scaduti, 0) << n << " threads";
        // Every recruit came to the split point (one woken too late to
        // start its move only sees it closed), and none searched on.
        EXPECT_EQ(entrate, std::min(n, SMP_RECLUTE) - 1) << n << " threads";
        EXPECT_GE(fermati, 1) << n << " threads";
        EXPECT_EQ(init_threads, 1);
    }
}

}  // namespace
