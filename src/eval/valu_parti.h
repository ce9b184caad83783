// The pieces of the full evaluation, exposed so that the driver (valu.cpp)
// can chain them and the tests can look at each on its own.
#pragma once
#include <cstdint>

#include "eval/pedone_valu.h"
#include "eval/valu_traccia.h"
#include "motore.h"

// Working values of one full evaluation.
struct tipo_valu_lavoro {
    int32_t posizionale;          // packed pair, White's view
    uint32_t re_bianco_attacco;   // attacks on the White king's zone: attackers << 16 | weights
    uint32_t re_nero_attacco;     // the same for the Black king (attacks by White)
    uint8_t attacco_buono_bianco; // threats found by White
    uint8_t attacco_buono_nero;
};

// Each pass takes the record of a trace (valu_traccia.h): Con_traccia gets
// every term as it is added, Senza_traccia (the search's, the forms without
// it) nothing.

// Piece pass: attack maps (without the king zones), check sets, x-ray sets
// and lists into DIN and the position, piece terms into L->posizionale.
template <class Tr>
void valu_pezzi(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, tipo_valu_lavoro* L, Tr tr);
inline void valu_pezzi(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, tipo_valu_lavoro* L) {
    valu_pezzi(POSIZIONE, PV, L, Senza_traccia{});
}

// King zones, king danger, shut-in rooks, threats, cramped kings and passed
// pawns; runs after valu_pezzi on the same working values.
template <class Tr>
void valu_re_pedoni(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, tipo_valu_lavoro* L, Tr tr);
inline void valu_re_pedoni(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, tipo_valu_lavoro* L) {
    valu_re_pedoni(POSIZIONE, PV, L, Senza_traccia{});
}
// The passed-pawn terms of that block alone (the attack maps must be complete).
int32_t valu_liberi(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV);

// Score of a position without knights, bishops, rooks or queens, White's
// view; also fills the attack maps and check sets (x-ray sets empty).
// `materiale_valu` and `segno` come from the material lookup.
template <class Tr>
int32_t valu_pedoni_finale(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, int32_t materiale_valu,
                           int32_t segno, Tr tr);
inline int32_t valu_pedoni_finale(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, int32_t materiale_valu,
                                  int32_t segno) {
    return valu_pedoni_finale(POSIZIONE, PV, materiale_valu, segno, Senza_traccia{});
}

// Final scoring step of a full evaluation: blend, material scale, draw
// numbers, bishop-and-knight corner, fifty-move scaling, special draws.
// Reads DIN (pietras, mossa50, attack and check sets). White's view.
template <class Tr>
int32_t valu_finale(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, int32_t posizionale,
                    int32_t materiale_valu, int32_t segno, Tr tr);
inline int32_t valu_finale(tipo_posizione* POSIZIONE, const tipo_pedone_valu* PV, int32_t posizionale,
                           int32_t materiale_valu, int32_t segno) {
    return valu_finale(POSIZIONE, PV, posizionale, materiale_valu, segno, Senza_traccia{});
}
