/*
 * Binds one shared search template to each colour, so nodo_pv_colore can pick a plain function at
 * compile time.
 */
#include "search/nodo_pv.h"

#include "search/nodo_comune.h"

using namespace nodo_interno;

int nodo_pv_bianco(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso, int sca) {
    return nodo_principale<BIANCO>(POSIZIONE, BASSO, ALTO, abisso, sca);
}
int nodo_pv_nero(tipo_posizione* POSIZIONE, int BASSO, int ALTO, int abisso, int sca) {
    return nodo_principale<NERO>(POSIZIONE, BASSO, ALTO, abisso, sca);
}
