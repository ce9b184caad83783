/*
 * Builds board positions for tests and drives them through the engine's own FEN, move and perft
 * code. Constructing a Posizione runs prepara first, so the engine's tables exist before a FEN is
 * set up or a move is played on it; a static flag lets the table set-up run once. Moves are found
 * by text among those of mosse_legali, while random games and FEN suites supply positions in bulk.
 */
#include "aiuto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "../tools/fen_righe.h"
#include "movegen/perft.h"
#include "board/posizione.h"
#include "frontend/ingresso.h"
#include "frontend/utilita.h"

void prepara() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    tavole_inizializzazione();
    partita_nuova(&ROOT_POSIZIONE0, true);
}

Posizione::Posizione() {
    prepara();
    P = (tipo_posizione*)calloc(1, sizeof(tipo_posizione));
    // din_iniz keeps the start of the block for the destructor to free, wherever DIN points by
    // then.
    if (P) P->din_iniz = P->DIN = (tipo_dinamico*)calloc(DINAMICO_SIZE, sizeof(tipo_dinamico));
    if (!P || !P->din_iniz) abort();
}

Posizione::~Posizione() {
    if (!P) return;
    free(P->din_iniz);
    free(P);
}

Posizione nuova_posizione() { return Posizione(); }

void imposta(tipo_posizione* P, const std::string& fen) { legge_fen(P, fen.c_str()); }

std::string fen_di(const tipo_posizione* P) { return fen_testo(P, P->DIN->en_passant, 1); }

std::string testo(uint32_t mossa) {
    char M[8];
    return mossa_notazione(mossa, M);
}

std::vector<uint32_t> voci(const tipo_lista_mossa* lista) {
    std::vector<uint32_t> v;
    for (; lista->mossa; lista++) v.push_back(lista->mossa);
    return v;
}

std::vector<uint32_t> mosse_legali(tipo_posizione* P) { return perft_legali(P); }

uint32_t mossa_da_testo(tipo_posizione* P, const std::string& t) {
    for (uint32_t m : mosse_legali(P))
        if (testo(m) == t) return m;
    // ADD_FAILURE marks the test failed without leaving the function, so the caller still gets 0
    // as its move.
    ADD_FAILURE() << "no legal move " << t << " in " << fen_di(P);
    return 0;
}

std::vector<uint32_t> partita_casuale(tipo_posizione* P, Caso& caso, int plies) {
    std::vector<uint32_t> fatte;
    for (int i = 0; i < plies; i++) {
        auto v = mosse_legali(P);
        if (v.empty()) break;
        uint32_t m = v[caso.sotto((int)v.size())];
        fare(P, m);
        mobilita(P);
        fatte.push_back(m);
    }
    return fatte;
}

std::vector<std::string> fen_della_suite(const std::string& file) {
    std::vector<std::string> v;
    for (std::string riga : righe_dati("perft/" + file)) {
        // Without a ';' find returns npos, and substr then keeps the whole line.
        riga = riga.substr(0, riga.find(';'));
        while (!riga.empty() && (riga.back() == ' ' || riga.back() == '\r')) riga.pop_back();
        if (!riga.empty()) v.push_back(riga);
    }
    return v;
}
