// zolvane-tool eval ["FEN" ...]: the full evaluation of each FEN (the
// arguments, else the lines of standard input), one line per position, in a
// fixed format meant for comparing evaluations at scale.
#include <cinttypes>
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
        const tipo_dinamico* D = P->DIN;
        printf("valu=%d posizionale=%d pietras=0x%02x attacco_bianco=0x%016" PRIx64 " attacco_nero=0x%016" PRIx64
               " bianco_re_scacco=0x%016" PRIx64 " nero_re_scacco=0x%016" PRIx64 " bianco_xray=0x%016" PRIx64
               " nero_xray=0x%016" PRIx64 "\n",
               D->valu, D->valu_posizionale, D->pietras, D->attacco_bianco, D->attacco_nero, D->bianco_re_scacco,
               D->nero_re_scacco, D->bianco_xray, D->nero_xray);
        fflush(stdout);
        valu_zobrist_libero();
    });
}

static ComandoTool cmd("eval", "[FEN ...]: full evaluation of each FEN (arguments or stdin lines)", esegui_eval);
