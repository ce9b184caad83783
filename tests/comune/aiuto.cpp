/*
 * Gives the board tests positions, moves and games made by the engine's own routines, plus
 * Chess960 start arrays built from their number. A Posizione prepares the engine's tables before
 * it allocates its own memory. Moves are looked up by comparing their notation, so the wanted text
 * must suit the UCI_CHESS960 mode that Modo960 switches for a scope.
 */
#include "../../tools/fen_righe.h"
#include "comune/aiuto.h"
#include "board/posizione.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "movegen/perft.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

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
    if (P) P->din_iniz = P->DIN = (tipo_dinamico*)calloc(DINAMICO_SIZE, sizeof(tipo_dinamico));
    if (!P || !P->din_iniz) abort();
}

Posizione::~Posizione() {
    // A moved-from handle holds a null P and has nothing to free.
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
    ADD_FAILURE() << "no legal move " << t << " in " << fen_di(P);
    return 0;
}

std::vector<uint32_t> partita_casuale(tipo_posizione* P, Caso& caso, int plies) {
    std::vector<uint32_t> fatte;
    for (int i = 0; i < plies; i++) {
        auto v = mosse_legali(P);
        // sotto takes a remainder by the list size, so an empty list must stop the loop first.
        if (v.empty()) break;
        uint32_t m = v[caso.sotto((int)v.size())];
        fare(P, m);
        mobilita(P);
        fatte.push_back(m);
    }
    return fatte;
}

Modo960::Modo960() : prima(UCI_CHESS960) { UCI_CHESS960 = true; }
Modo960::~Modo960() { UCI_CHESS960 = prima; }

// Peels n apart digit by digit: 4 and 4 choices for the bishops, 6 for the queen, and the rest
// (0-9) for the knight pair; queen and knights count only files still empty. For 518: 518 % 4 = 2
// puts a bishop on f, 129 % 4 = 1 one on c, 32 % 6 = 2 the queen on the third empty file, d, and 5
// picks the pair {1, 3}, b and g. An n above 959 would index past cavalli.
std::string fen960(int n) {
    std::string r(8, ' ');
    r[2 * (n % 4) + 1] = 'B';  // the light-square bishop
    n /= 4;
    r[2 * (n % 4)] = 'B';
    n /= 4;
    auto vuote = [&] {
        std::vector<int> v;
        for (int f = 0; f < 8; f++)
            if (r[f] == ' ') v.push_back(f);
        return v;
    };
    r[vuote()[n % 6]] = 'Q';
    n /= 6;
    static const int cavalli[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    const std::vector<int> v = vuote();
    r[v[cavalli[n][0]]] = r[v[cavalli[n][1]]] = 'N';
    // Three files are left in ascending order, so the king lands between the rooks.
    const std::vector<int> w = vuote();
    r[w[0]] = 'R', r[w[1]] = 'K', r[w[2]] = 'R';
    std::string nero = r;
    for (char& c : nero) c = (char)(c - 'A' + 'a');
    const std::string oo = {char('A' + w[2]), char('A' + w[0]), char('a' + w[2]), char('a' + w[0])};
    return nero + "/pppppppp/8/8/8/8/PPPPPPPP/" + r + " w " + oo + " - 0 1";
}

std::vector<std::string> fen_della_suite(const std::string& file) {
    std::vector<std::string> v;
    for (std::string riga : righe_dati("perft/" + file)) {
        riga = riga.substr(0, riga.find(';'));
        while (!riga.empty() && (riga.back() == ' ' || riga.back() == '\r')) riga.pop_back();
        if (!riga.empty()) v.push_back(riga);
    }
    return v;
}
