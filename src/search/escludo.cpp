/*
 * Runs the node search of nodo_comune.h in its ESCLUSO mode, with one entry per colour and check
 * state. Masking MOSSA to 15 bits strips any sort key, leaving the bare move to exclude.
 */
#include "search/escludo.h"

#include "search/nodo_comune.h"

using namespace nodo_interno;

int escludo_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    return nodo_calmo<BIANCO, ESCLUSO>(POSIZIONE, VALU, abisso, MOSSA & 0x7fff);
}
int escludo_nero(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    return nodo_calmo<NERO, ESCLUSO>(POSIZIONE, VALU, abisso, MOSSA & 0x7fff);
}
// The caller chooses this form; the check state is not tested here.
int escludo_scacco_bianco(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    return nodo_in_scacco<BIANCO, ESCLUSO>(POSIZIONE, VALU, abisso, MOSSA & 0x7fff);
}
int escludo_scacco_nero(tipo_posizione* POSIZIONE, int VALU, int abisso, uint32_t MOSSA) {
    return nodo_in_scacco<NERO, ESCLUSO>(POSIZIONE, VALU, abisso, MOSSA & 0x7fff);
}
