// zolvane-tool key ["FEN" ...]: the keys and incremental sums that set-up
// derives for each FEN (arguments, else the lines of standard input).
#include <cinttypes>
#include <cstdio>
#include <string>

#include "board/posizione.h"
#include "eval/ruvek.h"
#include "frontend/ingresso.h"
#include "frontend/utilita.h"
#include "tool.h"

std::string fen_completa(std::string fen);  // cmd_eval.cpp

static void chiavi(tipo_posizione* P, const std::string& fen) {
    legge_fen(P, fen.c_str());
    const tipo_dinamico* D = P->DIN;
    printf("zobrist=0x%016" PRIx64 " pedone=0x%016" PRIx64 " materiale=0x%08" PRIx32 " statico_o=%d statico_e=%d\n",
           D->Zobrist, D->ZobristPedone, D->materiale, apertura_valu(D->statico), finale_valu(D->statico));
    fflush(stdout);
}

static int esegui_key(int argc, char** argv) {
    tavole_inizializzazione();
    kpk_inizializzazione();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    if (argc > 1) {
        for (int i = 1; i < argc; i++) chiavi(P, fen_completa(argv[i]));
        return 0;
    }
    char riga[RIGA_SIZE];
    while (fgets(riga, sizeof riga, stdin)) {
        const std::string fen = fen_completa(riga);
        if (!fen.empty()) chiavi(P, fen);
    }
    return 0;
}

static ComandoTool cmd("key", "[FEN ...]: position, pawn and material keys and piece-square sums", esegui_key);
