// zolvane-tool eval ["FEN" ...]: the full evaluation of each FEN (the
// arguments, else the lines of standard input), one line per position, in a
// fixed format meant for comparing evaluations at scale.
#include <cstdio>

#include "board/posizione.h"
#include "eval/ruvek.h"
#include "eval/valu.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "tool.h"

static int esegui_eval(int argc, char** argv) {
    tavole_inizializzazione();
    kpk_inizializzazione();
    // Each set-up finds the cache empty, so it gets a full evaluation.
    valu_zobrist_libero();
    return per_ogni_fen(argc, argv, [](tipo_posizione* P, const char*) {
        char testo[512];
        valu_parti_testo(P->DIN, testo, sizeof testo);
        printf("%s\n", testo);
        fflush(stdout);
        valu_zobrist_libero();
    });
}

static ComandoTool cmd("eval", "[FEN ...]: full evaluation of each FEN (arguments or stdin lines)", esegui_eval);
