// Helpers of the interior-node tests: the search root set up from a FEN in the
// test process, the node of each kind for the side to move, the table entries
// a search leaves behind, keys after a move, and mirrored fixtures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/mossa_garantire.h"
#include "board/posizione.h"
#include "comune/mosse_aiuto.h"
#include "eval/valu.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "movegen/mossa_gen.h"
#include "search/Zobrist.h"
#include "search/cerca_fine_pv.h"
#include "search/escludo.h"
#include "search/guida.h"
#include "search/nodo_pv.h"
#include "search/nodo_tagliato.h"
#include "search/nodo_totale.h"
#include "search/tempo.h"

namespace nodi_aiuto {

tipo_posizione* const P = &ROOT_POSIZIONE0;

inline void avvia() {
    static bool fatto = false;
    if (!fatto) tavole_inizializzazione();
    fatto = true;
}

// New game, the FEN, and the search root as the search driver makes it.
inline void posa(const std::string& fen, int altezza = 0) {
    avvia();
    partita_nuova(P, true);
    posizionale_inizializzazione(P, ("fen " + fen).c_str());
    ASSERT_TRUE(bordo_legittimo) << fen;
    radice_prepara(P);
    P->height = (uint8_t)altezza;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
}

inline bool bianco() { return P->bianco_en_mossa != 0; }
inline int sca() { return (bianco() ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0; }
inline uint64_t Z() { return P->DIN->Zobrist; }

enum Nodo { TAGLIATO, TOTALE, ESCLUDO };

// The node of the kind for the side to move, in its in-check form when the
// side is in check.
inline int cerca_nodo(Nodo n, int VALU, int abisso, uint32_t mossa = 0) {
    const bool b = bianco(), s = sca();
    switch (n) {
    case TAGLIATO:
        return s ? (b ? nodo_tagliato_scacco_bianco : nodo_tagliato_scacco_nero)(P, VALU, abisso)
                 : (b ? nodo_tagliato_bianco : nodo_tagliato_nero)(P, VALU, abisso);
    case TOTALE:
        return s ? (b ? nodo_totale_scacco_bianco : nodo_totale_scacco_nero)(P, VALU, abisso)
                 : (b ? nodo_totale_bianco : nodo_totale_nero)(P, VALU, abisso);
    default:
        return s ? (b ? escludo_scacco_bianco : escludo_scacco_nero)(P, VALU, abisso, mossa)
                 : (b ? escludo_bianco : escludo_nero)(P, VALU, abisso, mossa);
    }
}
inline int cerca_pv(int BASSO, int ALTO, int abisso) {
    return (bianco() ? nodo_pv_bianco : nodo_pv_nero)(P, BASSO, ALTO, abisso, sca());
}
inline const char* nome(Nodo n) { return n == TAGLIATO ? "cut" : n == TOTALE ? "all" : "exclusion"; }

// Move text to move, for the side to move.
inline uint32_t mossa(const char* t) {
    const int da = (t[0] - 'a') + 8 * (t[1] - '1'), a = (t[2] - 'a') + 8 * (t[3] - '1');
    return (uint32_t)(da << 6 | a);
}

// Table entries of a key: the deepest bound stored (-1 without an entry), and
// how many entries match.
inline int profondita(uint64_t K) {
    int d = -1;
    tipo_zobrist* e = zobrist_secchio(K);
    for (int i = 0; i < 4; i++, e++)
        if (e->zobrist == zobrist_controllo(K)) d = std::max(d, (int)std::max(e->abisso_basso, e->abisso_alto));
    return d;
}
inline int voci(uint64_t K) {
    int n = 0;
    tipo_zobrist* e = zobrist_secchio(K);
    for (int i = 0; i < 4; i++, e++) n += e->zobrist == zobrist_controllo(K);
    return n;
}
inline tipo_zobrist* voce(uint64_t K) {
    tipo_zobrist* e = zobrist_secchio(K);
    for (int i = 0; i < 4; i++, e++)
        if (e->zobrist == zobrist_controllo(K)) return e;
    return nullptr;
}

// Key of the position after a move, and of the null move.
inline uint64_t chiave_dopo(uint32_t m) {
    fare(P, m);
    const uint64_t k = P->DIN->Zobrist;
    annullare(P, m);
    return k;
}
inline uint64_t chiave_esclusa(uint32_t m) {
    const int re = bianco() ? re_bianco : re_nero, re_loro = bianco() ? re_nero : re_bianco;
    return Z() ^ ZOBRIST[re][MOSSA_DA(m)] ^ ZOBRIST[re_loro][MOSSA_A(m)];
}
inline uint64_t chiave_nulla() {
    return Z() ^ zobrist_mossa_bianca ^ (P->DIN->en_passant ? zobrist_ep[P->DIN->en_passant & 7] : 0);
}

// Legal moves of the side to move.
inline std::vector<uint32_t> legali() {
    tipo_lista_mossa lista[512];
    if (sca()) evasione_mossa(P, lista, ~0ULL);
    else ordinaria_mossa(P, cattura_mossa(P, lista, ~0ULL));
    std::vector<uint32_t> r;
    for (tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0x7fff;
        const bool b = bianco();
        fare(P, m);
        valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
        if (!(b ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco)) r.push_back(m);
        annullare(P, m);
    }
    return r;
}

// The same position, and move, with the colours exchanged and the board flipped.
using mosse_aiuto::specchio_fen;
using mosse_aiuto::specchio_mossa;

inline std::string testo(uint32_t m) {
    char t[8];
    return mossa_notazione(m, t);
}

// Each fixture once as given and once mirrored.
inline std::vector<std::string> due_lati(const std::string& fen) { return {fen, specchio_fen(fen)}; }


}  // namespace nodi_aiuto
