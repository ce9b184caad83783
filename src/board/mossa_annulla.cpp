/*
 * Undoes the move of the side not now to move.
 */
#include "board/mossa_annulla.h"

void annullare(tipo_posizione* POSIZIONE, uint32_t mossa) {
    if (POSIZIONE->bianco_en_mossa)
        annullare_nero(POSIZIONE, mossa);
    else
        annullare_bianco(POSIZIONE, mossa);
}
