// zolvane-tool key ["FEN" ...]: the keys and incremental sums that set-up
// derives for each FEN (arguments, else the lines of standard input).
#include <cinttypes>
#include <cstdio>

#include "board/posizione.h"
#include "eval/ruvek.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "tool.h"

static int esegui_key(int argc, char** argv) {
    tavole_inizializzazione();
    kpk_inizializzazione();
    return per_ogni_fen(argc, argv, [](tipo_posizione* P, const char*) {
        const tipo_dinamico* D = P->DIN;
        printf("zobrist=0x%016" PRIx64 " pedone=0x%016" PRIx64 " materiale=0x%08" PRIx32
               " statico_o=%d statico_e=%d\n",
               D->Zobrist, D->ZobristPedone, D->materiale, apertura_valu(D->statico), finale_valu(D->statico));
        fflush(stdout);
    });
}

static ComandoTool cmd("key", "[FEN ...]: position, pawn and material keys and piece-square sums", esegui_key);
