/*
 * Tests whether a legal move fits a SAN string, and finds the one legal move that does. The test
 * strips the string from both ends, suffix marks and promotion first, then piece letter, target
 * and capture sign, until only the disambiguation is left. The search runs it over every move of
 * perft_legali.
 */
#include "movegen/mossa_san.h"

#include "movegen/perft.h"

bool mossa_e_san(const tipo_posizione* P, uint32_t mossa, const std::string& san) {
    static const char lettera[8] = {0, 0, 'N', 'K', 'B', 'B', 'R', 'Q'};
    const int da = MOSSA_DA(mossa), a = MOSSA_A(mossa);
    std::string s = san;
    while (!s.empty() && (s.back() == '+' || s.back() == '#' || s.back() == '!' || s.back() == '?')) s.pop_back();
    if (s == "O-O" || s == "0-0" || s == "O-O-O" || s == "0-0-0") {
        // A Chess960 castling targets its rook, which stands on the same side.
        const bool corto = s.size() == 3;
        return (MOSSA_ARROCCO(mossa) || MOSSA_ARROCCO960(mossa)) && (COLONNA(a) > COLONNA(da)) == corto;
    }
    if (MOSSA_ARROCCO(mossa) || MOSSA_ARROCCO960(mossa)) return false;
    char promozione = 0;
    if (s.size() > 2 && s[s.size() - 2] == '=') {
        promozione = s.back();
        s.resize(s.size() - 2);
    }
    static const char promosse[8] = {0, 0, 0, 0, 'N', 'B', 'R', 'Q'};
    const char nostra = MOSSA_PROMOZIONE(mossa) ? promosse[MOSSA_SPECIALE(mossa) >> 12] : 0;
    if (promozione != nostra || s.size() < 2) return false;
    const char pezzo = lettera[P->qu[da] & 7];
    if (pezzo) {
        if (s[0] != pezzo) return false;
        s.erase(0, 1);
    }
    if (s.size() < 2) return false;
    const std::string bersaglio = s.substr(s.size() - 2);
    s.resize(s.size() - 2);
    if (bersaglio != std::string(1, char('a' + (a & 7))) + char('1' + (a >> 3))) return false;
    const bool presa = P->qu[a] != 0 || MOSSA_EP(mossa);
    const size_t x = s.find('x');
    if ((x != std::string::npos) != presa) return false;
    if (x != std::string::npos) s.erase(x, 1);
    // What is left must name the origin: "Nbd7" has shrunk to "b", which fits a knight from b8 but
    // not one from f6, while "Nd7" leaves nothing and fits both.
    for (char c : s)
        if (c != 'a' + (da & 7) && c != '1' + (da >> 3)) return false;
    // A pawn capture names its file.
    return pezzo || !presa || !s.empty();
}

uint32_t mossa_da_san(tipo_posizione* P, const std::string& san) {
    uint32_t trovata = 0;
    for (const uint32_t m : perft_legali(P)) {
        if (!mossa_e_san(P, m, san)) continue;
        // A second fit makes the text ambiguous, so 0 is returned rather than the first find.
        if (trovata) return 0;
        trovata = m;
    }
    return trovata;
}
