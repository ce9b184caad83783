/*
 * Turns a root search value into a reported value with its bound, then into text.
 */
#include "frontend/punteggio.h"

#include <cstdio>

#include "motore.h"
#include "search/nodo_alto.h"
#include "tablebase/syzygy.h"

tipo_punteggio punteggio_riferito(int BASSO, int valu, int ALTO) {
    const bool sotto = valu < -VALU_MATTO, sopra = valu >= VALU_MATTO;
    // Values out of range do not count as mates here, so a table-ranked root still reports its
    // table result.
    const bool matto = !sotto && !sopra && (valu > VALU_MATTO_RADICE || valu < -VALU_MATTO_RADICE);
    // The tables' result is exact whatever the window.
    if (radice_tb_wdl != wdl_nessuno && !matto) return {syzygy_valu(radice_tb_wdl, 0), 0};
    if (sotto) return {2 - VALU_MATTO, -1};
    if (sopra) return {VALU_MATTO - 1, 1};
    return {valu, valu <= BASSO ? -1 : valu >= ALTO ? 1 : 0};
}

void punteggio_testo(char* t, size_t n, int valu) {
    // Plies become moves, the mating move included: 29999 gives mate 1, 29997 mate 2.
    if (valu > VALU_MATTO_STAMPA)
        snprintf(t, n, "mate %d", (VALU_MATTO + 1 - valu) / 2);
    else if (valu < -VALU_MATTO_STAMPA)
        snprintf(t, n, "mate %d", (-VALU_MATTO - valu) / 2);
    else
        snprintf(t, n, "cp %d", valu);
}
