// zolvane-tool evalbench [evaluations]: full evaluations per second over a
// fixed set of positions from every phase, with the pawn hash warm (each
// pawn record found) and cold (each one recomputed).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "eval/ruvek.h"
#include "eval/valu.h"
#include "frontend/ingresso.h"
#include "tool.h"

// The mix of opening, middlegame and endgame boards sets the average cost of a round, so changing
// an entry shifts both the speeds and the printed sum, and earlier figures no longer compare.
static const char* const POSIZIONI[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2Q1RK1 w - - 0 10",
    "r1bq1rk1/pp3ppp/2nbpn2/3p4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 3 9",
    "2kr3r/ppp2ppp/2n1bn2/2b1p3/4P3/2NPBN2/PPP1BPPP/R4RK1 b - - 5 11",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "3r1rk1/p4ppp/1qp1b3/4P3/8/1P1Q1N2/P4PPP/R4RK1 b - - 2 18",
    "8/2p3pk/1p2q2p/p2pP3/P2P2Q1/2P4P/6PK/8 w - - 0 35",
    "4r1k1/pp3ppp/8/3p4/3P4/2P2N2/P4PPP/4R1K1 w - - 0 25",
    "8/5pk1/6p1/p3P2p/P4P1P/6P1/5K2/8 w - - 0 45",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 30",
    "8/8/4k3/8/8/2B1KN2/8/8 w - - 0 60",
    "8/8/1p2k3/p1p5/P1P1K3/1P6/8/8 w - - 0 50",
    "3k4/8/3K4/3P4/8/8/8/8 w - - 0 70",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "1q2k1q1/pppppppp/8/8/8/8/PPPPPPPP/1Q2K1Q1 w - - 0 1",
};
constexpr int N_POSIZIONI = sizeof POSIZIONI / sizeof POSIZIONI[0];

// Sets up each board once, then runs the same rounds twice, pawn records kept in the first pass
// and wiped before each call in the second, so the gap between the two rates is mainly the cost of
// pawn evaluation.
static int esegui_evalbench(int argc, char** argv) {
    long giri = 1000000;
    if (argc > 1 && !numero_argomento(argv[1], 1, 1000000000000L, &giri)) {
        fprintf(stderr, "usage: zolvane-tool evalbench [rounds]\n");
        return 2;
    }
    tavole_inizializzazione();
    kpk_inizializzazione();
    static tipo_posizione pos[N_POSIZIONI];
    for (int i = 0; i < N_POSIZIONI; i++) {
        // The record block must be in place before legge_fen, since the keys read from DIN in the
        // timed loop are stored there.
        pos[i].din_iniz = pos[i].DIN = (tipo_dinamico*)calloc(256, sizeof(tipo_dinamico));
        legge_fen(&pos[i], POSIZIONI[i]);
    }
    for (int freddo = 0; freddo < 2; freddo++) {
        int64_t somma = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (long g = 0; g < giri; g++) {
            // Boards are taken in rotation: with 16 of them, round 16 is back at board 0, and the
            // default 1000000 rounds visit each one 62500 times.
            tipo_posizione* P = &pos[g % N_POSIZIONI];
            const tipo_dinamico* D = P->DIN;
            // Without this store, round 16 would find the value left by round 0 and time a cache
            // lookup instead of an evaluation.
            valu_zobrist[D->Zobrist & (VALU_ZOBRIST_SIZE - 1)].store(0, std::memory_order_relaxed);
            if (freddo) {
                tipo_pedone_casella& c = pedone_zobrist[D->ZobristPedone & (elenco_pedone_numero - 1)];
                for (auto& w : c.parola) w.store(0, std::memory_order_relaxed);
            }
            valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
            // Both passes evaluate the same boards equally often, so their sums should agree; a
            // difference means the pawn hash changes a result.
            somma += D->valu;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        printf("evalbench: pawn hash %s: %ld full evaluations of %d positions in %.3f s, %.0f per second (sum %lld)\n",
               freddo ? "cold" : "warm", giri, N_POSIZIONI, s, giri / s, (long long)somma);
        fflush(stdout);
    }
    return 0;
}

static ComandoTool cmd("evalbench", "[evaluations]: full evaluations per second, pawn hash warm and cold",
                       esegui_evalbench);
