// The board side of a position record and its current per-ply record, taken
// before a move and compared after its unmake.
#pragma once
#include <cstring>

#include "motore.h"

namespace fare_aiuto {

// Board side of a position record and the current per-ply record.
struct Foto {
    uint8_t qu[64];
    uint64_t bb[16], occ, s90;
    uint8_t lato, re_b, re_n, height;
    tipo_dinamico* DIN;
    uint64_t mucchio, chiave_in_cima;
    tipo_dinamico corrente;
};

inline Foto foto(const tipo_posizione* P) {
    Foto f;
    memset((void*)&f, 0, sizeof f);
    memcpy(f.qu, P->qu, 64);
    memcpy(f.bb, P->bitbordo, sizeof f.bb);
    f.occ = P->occupato_nero_bianco;
    f.s90 = P->occupato_sinistro90;
    f.lato = P->bianco_en_mossa;
    f.re_b = P->bianco_re_quadretto;
    f.re_n = P->nero_re_quadretto;
    f.height = P->height;
    f.DIN = P->DIN;
    f.mucchio = P->mucchio_altezzo;
    f.chiave_in_cima = P->MUCCHIO[P->mucchio_altezzo];
    memcpy((void*)&f.corrente, (const void*)P->DIN, sizeof(tipo_dinamico));
    return f;
}

inline bool uguali(const Foto& a, const Foto& b) { return memcmp(&a, &b, sizeof(Foto)) == 0; }

}  // namespace fare_aiuto
