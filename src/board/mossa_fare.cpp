/*
 * Defines the poll counter and hook, and sends a move from outside the search to the make routine
 * of the side to move.
 */
#include "board/mossa_fare.h"

tipo_riga_sola<uint64_t> NODE_CHECK = {0};
uint64_t NODE_CHECK_MASCHERA = 4095;

static void sonda_nessuna(tipo_posizione*, int) {}
void (*mossa_sonda)(tipo_posizione* P, int d) = sonda_nessuna;

void fare(tipo_posizione* POSIZIONE, uint32_t mossa) {
    // Cancels the increment in fare_colore.
    POSIZIONE->nodes--;
    if (POSIZIONE->bianco_en_mossa) {
        // The increment inside restores the counter without reaching a poll.
        if (POSIZIONE->cpu == 0 && (NODE_CHECK.v & NODE_CHECK_MASCHERA)) NODE_CHECK.v--;
        fare_bianco(POSIZIONE, mossa);
    } else {
        fare_nero(POSIZIONE, mossa);
    }
}
