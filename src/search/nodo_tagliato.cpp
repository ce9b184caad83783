/*
 * Fixes the colour and the TAGLIATO node type on two templates that the all nodes instantiate with
 * TOTALE.
 */
#include "search/nodo_tagliato.h"

#include "search/nodo_comune.h"

using namespace nodo_interno;

int nodo_tagliato_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_calmo<BIANCO, TAGLIATO>(POSIZIONE, VALU, abisso, 0);
}
int nodo_tagliato_nero(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_calmo<NERO, TAGLIATO>(POSIZIONE, VALU, abisso, 0);
}
// Nothing here tests for check; the caller chooses this entry, as mossa_radice does from
// scacco_mossa.
int nodo_tagliato_scacco_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_in_scacco<BIANCO, TAGLIATO>(POSIZIONE, VALU, abisso, 0);
}
int nodo_tagliato_scacco_nero(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_in_scacco<NERO, TAGLIATO>(POSIZIONE, VALU, abisso, 0);
}
