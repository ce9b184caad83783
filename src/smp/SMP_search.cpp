/*
 * Credits moves in a history table kept per thread, and routes a worker to the node search
 * matching its split point's kind and the side to move.
 */
#include "smp/SMP_search.h"

#include "movegen/mossa_gen.h"
#include "smp/SMP.h"

void dulo_storia_premio(tipo_posizione* POSIZIONE, uint32_t m, int abisso) {
    const int a = MOSSA_A(m), da = MOSSA_DA(m);
    // Must run before the move is made: the target square is tested for a man and the origin still
    // names the mover.
    if (POSIZIONE->qu[a] || (m & 0x6000)) return;
    uint16_t& h = storia_valu[POSIZIONE->cpu][POSIZIONE->qu[da]][a];
    // Closes abisso/256 of the gap to 0xff00, so repeated rewards shrink: at depth 16, 0 becomes
    // 4080, then 7905.
    h = (uint16_t)(h + (((0xff00 - h) * abisso) >> 8));
}

// Placeholders until the node searches exist: a worker finds no move.
void dulo_smp_pv_node_white(tipo_posizione*) {}
void dulo_smp_pv_node_black(tipo_posizione*) {}
void dulo_smp_all_node_white(tipo_posizione*) {}
void dulo_smp_all_node_black(tipo_posizione*) {}
void dulo_smp_cut_node_white(tipo_posizione*) {}
void dulo_smp_cut_node_black(tipo_posizione*) {}

void dulo_smp_nodo(tipo_posizione* POSIZIONE, int node_type) {
    const bool b = POSIZIONE->bianco_en_mossa;
    // NODO_RADICE has no branch of its own and falls through to the PV pair.
    if (node_type == NODO_TOTALE)
        b ? dulo_smp_all_node_white(POSIZIONE) : dulo_smp_all_node_black(POSIZIONE);
    else if (node_type == NODO_TAGLIATO)
        b ? dulo_smp_cut_node_white(POSIZIONE) : dulo_smp_cut_node_black(POSIZIONE);
    else
        b ? dulo_smp_pv_node_white(POSIZIONE) : dulo_smp_pv_node_black(POSIZIONE);
}
