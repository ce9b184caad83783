/*
 * Runs a fixed list of positions through the same steps as a "go depth" command and adds up their
 * nodes and search time. The command-line entry checks the depth, starts the engine and sets the
 * optional table path before handing over to the loop, which can also be called by itself once the
 * engine is started. All positions go through the one root position, so they run strictly one
 * after another.
 */
#include "frontend/bench.h"

#include <cstdio>
#include <cstdlib>

#include "board/posizione.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/opzioni.h"
#include "frontend/parametri.h"
#include "frontend/partita.h"
#include "search/guida.h"
#include "sistema/orologio.h"
#include "sistema/righe.h"

// Openings, middlegames, endgames, sides in check and positions near a mate.
static const char* const POSIZIONI[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/p3pppp/1p6/2ppP3/3N4/2P5/PPP1QPPP/R1B1KB1R w KQkq - 0 1",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1",
    "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1",
    "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1",
    "3r1k2/4npp1/1ppr3p/p6P/P2PPPP1/1NR5/5K2/2R5 w - - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2r3k1/pppR1pp1/4p3/4P1P1/5P2/1P4K1/P1P5/8 w - - 0 1",
    "1nk1r1r1/pp2n1pp/4p3/q2pPp1N/b1pP1P2/B1P2R2/2P1B1PP/R2Q2K1 w - - 0 1",
    "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - - 0 1",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - - 0 1",
    "r1bqk2r/pp2bppp/2p5/3pP3/P2Q1P2/2N1B3/1PP3PP/R4RK1 b kq - 0 1",
    "8/8/p1p5/1p5p/1P5p/8/PPP2K1p/4R1rk w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1",
    "8/pp3k2/2p5/3n4/8/2N5/PP3K2/8 w - - 0 1",
    "8/8/4kpp1/3p1b2/p6P/2B5/6P1/6K1 b - - 0 1",
    "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1",
    "6k1/p4p1p/1p3np1/2q5/4p3/4P1N1/PP3PPP/3Q2K1 w - - 0 1",
    "8/3k4/8/8/3PK3/8/8/8 w - - 0 1",
    "8/8/1k6/8/8/8/6Q1/4K3 w - - 0 1",
    "8/5k2/8/8/8/8/1R6/4K3 w - - 0 1",
    "rnbqk1nr/pppp1ppp/8/4p3/1b1P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 3",
    "8/8/8/8/8/5k2/8/4K2q w - - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 4",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 0",
    "k7/8/1K6/8/8/8/8/7R w - - 0 1",
    "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
    "r5rk/5p1p/5R2/4B3/8/8/7P/7K w - - 0 1",
    "2r1r1k1/5ppp/8/8/Q7/8/5PPP/4R1K1 w - - 0 1",
};

// The positions, for the other benchmarks (parallel search).
const char* const* bench_posizioni(int* n) {
    *n = (int)(sizeof POSIZIONI / sizeof *POSIZIONI);
    // The count comes from the array itself, so a position added to the list is picked up here and
    // in bench_esegui, where it also changes the node total.
    return POSIZIONI;
}

int bench_abisso(const char* testo) {
    // A whole number of plies from 1 to the deepest iteration; anything else
    // is refused rather than read as some other depth.
    char* fine = nullptr;
    // `fine` stops at the first character that is not part of the number: "12x" leaves it at the x
    // and is refused, as is "abc", where it stays at the start. A number too large for long comes
    // back as the largest long and fails the range test.
    long d = strtol(testo, &fine, 10);
    if (!*testo || *fine || d < 1 || d > 125) return 0;
    return (int)d;
}

// The depth goes into the "go" line unchecked, so a caller with text from outside passes it
// through bench_abisso first.
uint64_t bench_esegui(int abisso) {
    static char riga[64];
    snprintf(riga, sizeof riga, "go depth %d", abisso);
    static char fen[256];

    uint64_t nodi = 0;
    int64_t tempo = 0;
    for (const char* p : POSIZIONI) {
        partita_nuova(&ROOT_POSIZIONE0, true);
        snprintf(fen, sizeof fen, "fen %s", p);
        posizionale_inizializzazione(&ROOT_POSIZIONE0, fen);
        cerca_inizializzazione(&ROOT_POSIZIONE0, riga);
        // A position whose board is not legal is skipped and adds neither nodes nor time.
        if (!bordo_legittimo) continue;
        // The clock is read just around cerca, so resetting the game and parsing the FEN don't
        // lower the speed shown.
        int64_t inizio = orologio();
        cerca(&ROOT_POSIZIONE0);
        tempo += orologio() - inizio;
        nodi += nodi_ricerca();
    }
    // Microseconds become whole milliseconds; a total under one millisecond gives 0, and the speed
    // is then printed as 0 instead of dividing by it. For example, 500000 nodes in 250 ms give
    // 2000000 nps.
    uint64_t ms = (uint64_t)(tempo / 1000);
    TRASMISSIONE("%llu nodes %llu nps\n", (unsigned long long)nodi,
                 (unsigned long long)(ms ? nodi * 1000 / ms : 0));
    return nodi;
}

int bench(int argc, char** argv) {
    int abisso = BENCH_ABISSO;
    if (argc > 1) {
        abisso = bench_abisso(argv[1]);
        // Zero can stand for a refusal because the smallest depth accepted is 1. The check comes
        // before avvio, so a bad argument ends with status 1 and no engine start.
        if (!abisso) {
            fprintf(stderr, "bench: the depth must be a whole number from 1 to 125, not \"%s\"\n", argv[1]);
            return 1;
        }
    }
    avvio();
    // An endgame-table path after the depth: the same searches with the tables.
    if (argc > 2) syzygy_percorso(argv[2]);
    bench_esegui(abisso);
    return 0;
}
