// Move generators (captures and promotions, quiet moves, check evasions),
// the capture-ordering table and the history table. Every generator appends
// at LISTA, writes a terminating 0 and returns its address. They read the
// attack and check sets of DIN, which must be current.
#pragma once
#include <cstdint>

#include "motore.h"

// Ordering key of a capture by moving piece and target content; column 0
// (empty target) is used by the evasions only.
extern uint32_t cattura_valu[16][16];
// History value by thread, piece code and target square.
extern uint16_t storia_valu[SMP_CPUS][16][64];

void inizializzazione_cattura();
void storia_reset();

// Captures onto `cel` (opponent pieces only), en passant, queen promotions
// and the knight promotions that check.
tipo_lista_mossa* cattura_bianca(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel);
tipo_lista_mossa* cattura_nera(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel);
// By the side to move; `cel` is cut down to the opponent's pieces.
tipo_lista_mossa* cattura_mossa(tipo_posizione* POSIZIONE, tipo_lista_mossa* lista, uint64_t cel);

// Quiet moves, castling and the remaining under-promotions; bit 15 marks a
// direct check.
tipo_lista_mossa* ordinaria_bianca(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA);
tipo_lista_mossa* ordinaria_nera(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA);
tipo_lista_mossa* ordinaria_mossa(tipo_posizione* POSIZIONE, tipo_lista_mossa* lista);

// Sorts [m1, m2) by descending entry and drops the moves s1, s2, s3;
// m2 is the list's terminating 0 (as the generators leave it).
void sorta_ordinaria(tipo_lista_mossa* m1, tipo_lista_mossa* m2, uint32_t s1, uint32_t s2, uint32_t s3);

// Answers to a check, every target within c2; bit 15 marks an interposition.
tipo_lista_mossa* evasione_bianco(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t c2);
tipo_lista_mossa* evasione_nero(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t c2);
tipo_lista_mossa* evasione_mossa(tipo_posizione* POSIZIONE, tipo_lista_mossa* lista, uint64_t cel);
