#include "search/nodo_alto.h"

tipo_lista_mossa RADICE_LISTA_MOSSA[256];
uint32_t radice_mossa = 0;
int32_t radice_valu = 0;
int32_t radice_abisso = 0;
int32_t radice_precedente = -30000;
uint8_t FACILE = 0, MOSSA_BATTAGLIA = 0, MOSSA_BRUTTA = 0;

// Placeholder until the node searches exist: no move is found.
void cerca_alto_bianco(tipo_posizione*) {}
void cerca_alto_nero(tipo_posizione*) {}
