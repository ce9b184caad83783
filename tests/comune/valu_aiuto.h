// Shared set-up for the evaluation tests: tables once, positions from FEN,
// the pieces of a full evaluation one at a time, and material flags with the
// colours exchanged.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "eval/ruvek.h"
#include "eval/valore.h"
#include "eval/valu.h"
#include "eval/valu_parti.h"
#include "frontend/ingresso.h"

inline tipo_posizione* valu_tavole() {
    static bool pronte = false;
    if (!pronte) {
        tavole_inizializzazione();
        kpk_inizializzazione();
        pronte = true;
    }
    return &ROOT_POSIZIONE0;
}

// The position of `fen`, freshly evaluated with the full window.
inline tipo_posizione* posizione(const std::string& fen) {
    tipo_posizione* P = valu_tavole();
    valu_zobrist_libero();
    legge_fen(P, fen.c_str());
    return P;
}

// White's view of the evaluation of `fen`.
inline int bianco(const char* fen) {
    tipo_posizione* P = posizione(fen);
    return P->bianco_en_mossa ? P->DIN->valu : -P->DIN->valu;
}

// The pawn record of the current position.
inline tipo_pedone_valu pedoni(tipo_posizione* P) {
    tipo_pedone_valu PV;
    pedone_sonda(P, &PV);
    pedone_aggiorna(P, &PV);
    return PV;
}

// Working values after the piece pass alone, its terms summed from zero.
inline tipo_valu_lavoro dopo_pezzi(tipo_posizione* P, const tipo_pedone_valu& PV) {
    tipo_valu_lavoro L{};
    valu_pezzi(P, &PV, &L);
    return L;
}

// Terms of the king and passed-pawn block alone, after the piece pass.
inline int32_t blocco_re(tipo_posizione* P, const tipo_pedone_valu& PV, tipo_valu_lavoro L) {
    L.posizionale = 0;
    valu_re_pedoni(P, &PV, &L);
    return L.posizionale;
}

// A packed pair as (opening, endgame), for readable comparisons.
inline std::pair<int, int> coppia(int32_t v) { return {apertura_valu(v), finale_valu(v)}; }

// The material-table flags of the same material with the colours exchanged.
inline uint8_t pietras_speculari(uint8_t p) {
    uint8_t q = p & (PIETRAS_CLASSE | PIETRAS_ALFIERE_CAVALLO);
    if (p & PIETRAS_BIANCO) q |= PIETRAS_NERO;
    if (p & PIETRAS_NERO) q |= PIETRAS_BIANCO;
    if (p & PIETRAS_BIANCO_MINORE) q |= PIETRAS_NERO_MINORE;
    if (p & PIETRAS_NERO_MINORE) q |= PIETRAS_BIANCO_MINORE;
    return q;
}

// Documented asymmetries that change the score of a position and its twin:
// - the material table's two-knight rule gives 3/10 to White's two knights
//   against pawns and 0 to Black's;
// - the pawn record scores connected passed pawns in increasing square
//   order for both colours and counts at most two neighbours, so a cluster
//   of four pawns can count different pairs;
// - the bishop-and-knight corner term reads "ahead" as t > 0 for White and
//   t <= 0 for Black, so a score of exactly 0 before it tips one way only,
//   by at most 10 x 14.
inline bool asimmetria_documentata(const tipo_posizione* P) {
    const uint64_t* bb = P->bitbordo;
    for (int lato = 0; lato < 2; lato++) {
        const int b = lato * 8, a = 8 - b;
        const uint64_t pezzi = bb[b] & ~bb[b + 1] & ~bb[b + 3];
        const uint64_t pezzi_loro = bb[a] & ~bb[a + 1] & ~bb[a + 3];
        if (pezzi == bb[b + 2] && POPCNT(pezzi) == 2 && !bb[b + 1] && !pezzi_loro && bb[a + 1]) return true;
        // Pawns that may score as passed: nothing in front on their file.
        const uint64_t tutti = bb[pedone_bianco] | bb[pedone_nero];
        uint64_t liberi = 0;
        for (uint64_t p = bb[b + 1]; p; p = bit_libero(p))
            if (!((lato ? colonna_aperta_nera : colonna_aperta_bianca)[BSF(p)] & tutti)) liberi |= 1ULL << BSF(p);
        for (uint64_t p = liberi; p; p = bit_libero(p))
            if (POPCNT(pedone_connesso[BSF(p)] & liberi) >= 3) return true;
    }
    return (P->DIN->pietras & PIETRAS_ALFIERE_CAVALLO) && P->DIN->valu >= -140 && P->DIN->valu <= 140;
}
