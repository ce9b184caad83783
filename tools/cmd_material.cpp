// Prints the material entry of positions.
#include <cstdio>

#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "eval/valore.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "tool.h"

// Prints what the material lookup yields for each position, reading the packed key from the
// current state record. The key holds the phase in its low 8 bits and the table index in the 19
// bits above: 0x00012340 gives phase 64 and index 291. The index is printed only when the overflow
// flag is clear.
static void stampa(tipo_posizione* P, const char* fen) {
    const uint32_t chiave = P->DIN->materiale;
    int32_t segno = 0;
    const int32_t valu = materiale_consulta(P, &segno);
    printf("fen %s\n", fen);
    if (chiave & MATERIALE_TRABOCCO) printf("indice fuori tabella (conteggio semplice)\n");
    else printf("indice %u\n", (chiave >> 8) & 0x7ffff);
    printf("fase %u\n", chiave & 0xff);
    printf("valu %d\n", valu);
    printf("segno %d\n", segno);
    printf("pietras 0x%02x\n\n", P->DIN->pietras);
}

static int esegui_material(int argc, char** argv) {
    tavole_inizializzazione();
    return per_ogni_fen(argc, argv, stampa);
}

static ComandoTool cmd("material", "[fen...]: material entry (valu, segno, pietras) of each FEN",
                       esegui_material);
