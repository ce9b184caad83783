// Times the generation of the king-and-pawn tables.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "eval/ruvek.h"
#include "tool.h"

// Rebuilds the tables the given number of times and reports the fastest and the mean run. The
// lower limit of 1 on the count keeps the mean from dividing by zero.
static int esegui_kpk(int argc, char** argv) {
    long volte = 20;
    if (argc > 1 && !numero_argomento(argv[1], 1, 1000000, &volte)) {
        fprintf(stderr, "usage: zolvane-tool kpk [rounds]\n");
        return 2;
    }
    double migliore = 1e30, totale = 0;
    for (int i = 0; i < volte; i++) {
        auto t0 = std::chrono::steady_clock::now();
        kpk_inizializzazione();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        totale += ms;
        if (ms < migliore) migliore = ms;
    }
    long bianco = 0, nero = 0;
    // Counted once, outside the timed part, on the tables the last run left; a changed total shows
    // that the generator's output has changed, not just its speed.
    for (int i = 0; i < 24576; i++) bianco += __builtin_popcount(Ruvek_bianco[i]), nero += __builtin_popcount(Ruvek_nero[i]);
    printf("kpk: %d runs, best %.2f ms, mean %.2f ms; set bits %ld (pawn side to move), %ld (defender to move)\n",
           (int)volte, migliore, totale / volte, bianco, nero);
    return 0;
}

static ComandoTool cmd("kpk", "[runs]: time the KPK table generation", esegui_kpk);
