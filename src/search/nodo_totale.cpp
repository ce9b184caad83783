/*
 * Gives the all-node searches plain entry points by fixing colour and TOTALE on templates shared
 * with cut nodes.
 */
#include "search/nodo_totale.h"

#include "search/nodo_comune.h"

using namespace nodo_interno;

int nodo_totale_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_calmo<BIANCO, TOTALE>(POSIZIONE, VALU, abisso, 0);
}
int nodo_totale_nero(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_calmo<NERO, TOTALE>(POSIZIONE, VALU, abisso, 0);
}
// Check is stated by choosing this function, not by an argument like sca in nodo_pv_bianco.
int nodo_totale_scacco_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_in_scacco<BIANCO, TOTALE>(POSIZIONE, VALU, abisso, 0);
}
int nodo_totale_scacco_nero(tipo_posizione* POSIZIONE, int VALU, int abisso) {
    return nodo_in_scacco<NERO, TOTALE>(POSIZIONE, VALU, abisso, 0);
}
