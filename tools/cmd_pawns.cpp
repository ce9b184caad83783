// Prints the pawn record of positions.
#include <cstdio>

#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "eval/valore.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "tool.h"

// Prints the pawn evaluation of each position field by field, computed straight into a local
// record by valutazione_pedone. Plain counts are printed as they are, file masks also as letters,
// and packed scores as an opening/endgame pair. In a mask bit 0 is file a, so 0x81 prints "a h".
static void colonne(const char* nome, uint8_t b) {
    printf("%s 0x%02x", nome, b);
    for (int f = 0; f < 8; f++)
        if (b >> f & 1) printf(" %c", 'a' + f);
    printf("\n");
}

// One 32-bit word carries both scores. It is cast to signed before the two helpers split it, so
// 'puntos' and the king danger fields all print through the same path.
static void coppia(const char* nome, uint32_t v) {
    printf("%s %d/%d\n", nome, apertura_valu((int32_t)v), finale_valu((int32_t)v));
}

static void stampa(tipo_posizione* P, const char* fen) {
    // Starts zeroed, so a field that valutazione_pedone leaves unwritten prints as 0 and not as
    // leftover stack data.
    tipo_pedone_valu R = {};
    valutazione_pedone(P, &R);
    printf("fen %s\n", fen);
    printf("ZobristPedone 0x%016llx\n", (unsigned long long)R.ZobristPedone);
    printf("bianco_pedone_linea_conteggio %d\n", R.bianco_pedone_linea_conteggio);
    printf("nero_pedone_linea_conteggio %d\n", R.nero_pedone_linea_conteggio);
    printf("aperto_colonna_conteggio %d\n", R.aperto_colonna_conteggio);
    printf("locked %d\n", R.locked);
    coppia("bianco_re_periglio", R.bianco_re_periglio);
    coppia("nero_re_periglio", R.nero_re_periglio);
    printf("bianco_pedone_chiaro %d\n", R.bianco_pedone_chiaro);
    printf("bianco_pedone_scuro %d\n", R.bianco_pedone_scuro);
    printf("nero_pedone_chiaro %d\n", R.nero_pedone_chiaro);
    printf("nero_pedone_scuro %d\n", R.nero_pedone_scuro);
    colonne("bianco_pedone_libero_linea", R.bianco_pedone_libero_linea);
    colonne("nero_pedone_libero_linea", R.nero_pedone_libero_linea);
    printf("bianco_patta_numero %d\n", R.bianco_patta_numero);
    printf("nero_patta_numero %d\n", R.nero_patta_numero);
    coppia("puntos", R.puntos);
    printf("\n");
}

static int esegui_pawns(int argc, char** argv) {
    tavole_inizializzazione();
    return per_ogni_fen(argc, argv, stampa);
}

static ComandoTool cmd("pawns", "[fen...]: pawn record of each FEN (arguments, else lines of stdin)",
                       esegui_pawns);
