// The worker side of a split point: each worker takes the split node's
// remaining moves one at a time from the shared picker and searches them on
// its own copy of the position, with the rules of the node's kind.
#pragma once
#include <cstdint>

#include "motore.h"

void dulo_smp_pv_node_white(tipo_posizione* POSIZIONE);
void dulo_smp_pv_node_black(tipo_posizione* POSIZIONE);
void dulo_smp_all_node_white(tipo_posizione* POSIZIONE);
void dulo_smp_all_node_black(tipo_posizione* POSIZIONE);
void dulo_smp_cut_node_white(tipo_posizione* POSIZIONE);
void dulo_smp_cut_node_black(tipo_posizione* POSIZIONE);

// The worker search for a split point of kind node_type (NODO_*), by the side
// to move of POSIZIONE.
void dulo_smp_nodo(tipo_posizione* POSIZIONE, int node_type);

// History bonus of a cutoff at depth abisso, for a quiet move without
// en passant or promotion code; other moves are left alone.
void dulo_storia_premio(tipo_posizione* POSIZIONE, uint32_t m, int abisso);

struct SPLITPUNKT;
// The last worker's store of a split node's result in the tables.
void dulo_smp_memorizza(SPLITPUNKT* sp, tipo_posizione* W);
// A move m that beat the split point's bound: its history reward and the
// cutoff's store.
void dulo_smp_taglio(SPLITPUNKT* sp, tipo_posizione* W, uint32_t m);
