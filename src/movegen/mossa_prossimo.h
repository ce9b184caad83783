// Staged move picker: hands out the moves of a node one at a time, the ones
// most likely to cut first, generating each stage only when it is reached.
#pragma once
#include <cstdint>

#include "motore.h"

enum conto_fases : int32_t {
    TRAS = 0,          // full sequence: table move,
    cattura_gen,       //   captures generated,
    mossa_cattura,     //   good captures,
    UCCISORE_UNO,      //   first killer,
    UCCISORE_DUE,      //   second killer,
    mossa_ordinaria,   //   quiet moves by history,
    cattura_brutta,    //   losing captures
    TRAS2,             // reduced sequence: table move,
    cattura_gen2,      //   captures onto `targa` generated,
    mossa_cattura2,    //   captures onto `targa`,
    scacco_zitto,      //   quiet checks
    elusione,          // the caller's list in its order (check evasions)
    TRAS3,             // very shallow sequence: table move,
    cattura_gen3,      //   captures generated,
    mossa_cattura3,    //   captures,
    scacco_zitto3,     //   quiet checks,
    guadagno,          //   moves with a gain of at least `celare`
    FASE_0             // exhausted: nothing more
};

// Entries of one generated stage.
constexpr int LISTA_PROSSIMO_SIZE = 256;
// Losing captures kept for the end, plus the terminating 0. Only captures of
// trade class 0 can lose: a king, queen or knight takes at most 8 pieces, a
// rook or bishop 4, a pawn never loses by capturing but a pawn on the seventh
// rank has two promotion pushes. With 16 men a side that is at most
// 8 (king) + 15 * 8 = 128 entries.
constexpr int CATTURA_BRUTTA_SIZE = 128 + 1;

struct tipo_prossimo {
    int32_t fase;          // a conto_fases value
    int32_t celare;        // minimum gain for the phase guadagno (with TRAS3)
    int32_t cb;            // entries stored in cattura_brutta
    uint32_t mossa_tras;   // table move, 15 bits, 0 = none
    uint32_t mossa;        // next entry to hand out of LISTA or cattura_brutta
    uint32_t exclude;      // move skipped by an exclusion search (the caller's business)
    uint64_t targa;        // capture targets of TRAS2, squares its checks leave out
    tipo_lista_mossa LISTA[LISTA_PROSSIMO_SIZE];
    uint32_t cattura_brutta[CATTURA_BRUTTA_SIZE];
};

// Next move entry (the move in the low 15 bits; mask with 0x7fff), or 0 when
// the sequence is exhausted; later calls keep returning 0. The caller sets
// fase (TRAS, TRAS2, TRAS3 or elusione), mossa_tras, cb = 0, mossa = 0, and
// targa for TRAS2, celare for TRAS3, a filled LISTA for elusione.
uint32_t prossimo_bianco(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO);
uint32_t prossimo_nero(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO);

template <Colore C>
uint32_t prossimo_colore(tipo_posizione* POSIZIONE, tipo_prossimo* PROSSIMO);
