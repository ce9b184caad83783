// Position fixtures for the move-ordering tests: set-up from FEN, FEN text
// of a position, colour-mirrored FENs and moves, UCI move texts.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "../../tools/fen_righe.h"
#include "board/posizione.h"
#include "eval/guadagno.h"
#include "eval/mobilita.h"
#include "frontend/ingresso.h"
#include "motore.h"
#include "movegen/mossa_gen.h"
#include "movegen/mossa_scacco.h"

namespace mosse_aiuto {

// One position record for the whole test binary, set up from `fen` with the
// history at its start value, the gain table cleared and the maps current.
inline tipo_posizione* posizione(const std::string& fen) {
    static bool pronto = (tavole_inizializzazione(), true);
    (void)pronto;
    static tipo_posizione P;
    static tipo_dinamico din[DINAMICO_SIZE];
    memset((void*)&P, 0, sizeof P);
    P.din_iniz = P.DIN = din;
    storia_reset();
    guadagno_reset();
    legge_fen(&P, fen.c_str());
    mobilita(&P);
    return &P;
}

inline std::string uci(uint32_t m) {
    char M[8];
    return mossa_notazione(m & 0x7fff, M);
}

// Origin, target and promotion letter; other special codes are not needed
// by the tests that build moves from text.
inline uint32_t mossa(const std::string& s) {
    const int da = (s[0] - 'a') + 8 * (s[1] - '1'), a = (s[2] - 'a') + 8 * (s[3] - '1');
    uint32_t m = (uint32_t)(da << 6 | a);
    if (s.size() > 4) m |= s[4] == 'n' ? 0x4000 : s[4] == 'b' ? 0x5000 : s[4] == 'r' ? 0x6000 : 0x7000;
    return m;
}

inline std::vector<std::string> testi(const tipo_lista_mossa* l) {
    std::vector<std::string> v;
    for (; l->mossa; l++) v.push_back(uci(l->mossa));
    return v;
}

inline std::vector<std::string> parole(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') i++;
        size_t j = i;
        while (j < s.size() && s[j] != ' ') j++;
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j;
    }
    return v;
}

// The same position with colours exchanged and the board flipped by rank.
inline std::string specchio_fen(const std::string& fen) {
    auto f = parole(fen);
    std::vector<std::string> traverse;
    std::string t;
    for (char c : f[0]) {
        if (c == '/') {
            traverse.push_back(t);
            t.clear();
        } else {
            t += (c >= 'a' && c <= 'z') ? (char)(c - 32) : (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c;
        }
    }
    traverse.push_back(t);
    std::string r;
    for (size_t i = traverse.size(); i-- > 0;) r += traverse[i] + (i ? "/" : "");
    r += f[1] == "w" ? " b " : " w ";
    // Black's rights become White's, Shredder file letters too.
    std::string oo;
    for (char c : std::string("kqabcdefghKQABCDEFGH"))
        if (f[2].find(c) != std::string::npos) oo += (char)(c ^ 32);
    r += oo.empty() ? "-" : oo;
    r += " ";
    r += f[3] == "-" ? "-" : std::string{f[3][0], (char)('1' + '8' - f[3][1])};
    for (size_t i = 4; i < f.size(); i++) r += " " + f[i];
    return r;
}

inline std::string specchio_mossa(std::string s) {
    if (s.size() < 4) return s;
    s[1] = (char)('1' + '8' - s[1]);
    s[3] = (char)('1' + '8' - s[3]);
    return s;
}

// FEN text of a position (full-move number 1).
inline std::string fen_di(const tipo_posizione* P) { return fen_testo(P, P->DIN->en_passant, 1); }

}  // namespace mosse_aiuto
