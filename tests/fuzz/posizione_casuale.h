// Random legal-looking positions for the fuzzer and the tests: pieces thrown
// on the board within the engine's piece counts.
#pragma once
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "motore.h"

// Whether square s of the board q (FEN letters, 0 for empty, a1 = 0) is
// attacked by White (da_bianco) or Black.
inline bool attaccato(const char* q, int s, bool da_bianco) {
    const int f = s & 7, r = s >> 3;
    auto pezzo = [&](int ff, int rr) -> char {
        return ff < 0 || ff > 7 || rr < 0 || rr > 7 ? '#' : q[rr * 8 + ff];
    };
    auto suo = [&](char p, char bianco) { return p == (da_bianco ? bianco : (char)tolower(bianco)); };
    const int avanti = da_bianco ? -1 : 1;  // where an attacking pawn stands
    if (suo(pezzo(f - 1, r + avanti), 'P') || suo(pezzo(f + 1, r + avanti), 'P')) return true;
    static const int salti[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& d : salti)
        if (suo(pezzo(f + d[0], r + d[1]), 'N')) return true;
    for (int df = -1; df <= 1; df++)
        for (int dr = -1; dr <= 1; dr++)
            if ((df || dr) && suo(pezzo(f + df, r + dr), 'K')) return true;
    for (int df = -1; df <= 1; df++)
        for (int dr = -1; dr <= 1; dr++) {
            if (!df && !dr) continue;
            const bool diagonale = df && dr;
            for (int k = 1;; k++) {
                const char p = pezzo(f + k * df, r + k * dr);
                if (p == '#') break;
                if (!p) continue;
                if (suo(p, 'Q') || suo(p, diagonale ? 'B' : 'R')) return true;
                break;
            }
        }
    return false;
}

// The piece field of a FEN for the board q (FEN letters, 0 for empty, a1 = 0).
inline std::string campo_pezzi(const char* q) {
    std::string f;
    for (int r = 7; r >= 0; r--) {
        int vuoti = 0;
        for (int ff = 0; ff < 8; ff++) {
            const char p = q[r * 8 + ff];
            if (!p) {
                vuoti++;
                continue;
            }
            if (vuoti) f += char('0' + vuoti), vuoti = 0;
            f += p;
        }
        if (vuoti) f += char('0' + vuoti);
        if (r) f += '/';
    }
    return f;
}

// Many queens, three checkers, pawns anywhere from the second to the seventh
// rank, castling rights where king and rook stand at home, an en passant
// square where a double step could just have happened. The side to move is
// chosen so that the other king is not attacked. `Caso` has sotto(n): 0 ... n-1.
template <class Caso>
std::string fen_casuale(Caso& c) {
    auto tra = [&](int a, int b) { return a + c.sotto(b - a + 1); };
    auto prob = [&](int percento) { return c.sotto(100) < percento; };
    char q[64];
    int re_b, re_n;
    for (;;) {
        memset(q, 0, sizeof q);
        re_b = c.sotto(64);
        re_n = c.sotto(64);
        if (std::abs((re_b & 7) - (re_n & 7)) <= 1 && std::abs((re_b >> 3) - (re_n >> 3)) <= 1) continue;
        q[re_b] = 'K';
        q[re_n] = 'k';
        const int pezzi = prob(30) ? tra(0, 6) : tra(6, 30);
        int per_lato[2] = {1, 1}, tipo_conto[2][6] = {};
        for (int i = 0; i < pezzi; i++) {
            const int lato = c.sotto(2);
            static const char tipi[] = "PPPPNBRQQ";
            const char t = tipi[c.sotto(9)];
            const int k = (int)(strchr("PNBRQ", t) - "PNBRQ");
            static const int massimi[5] = {8, 10, 9, 10, 9};
            if (per_lato[lato] >= 16 || tipo_conto[lato][k] >= massimi[k]) continue;
            const int s = t == 'P' ? tra(8, 55) : c.sotto(64);
            if (q[s]) continue;
            q[s] = lato ? (char)tolower(t) : t;
            per_lato[lato]++;
            tipo_conto[lato][k]++;
        }
        // Both kings attacked: no side can be to move. Throw again.
        if (!attaccato(q, re_n, true) || !attaccato(q, re_b, false)) break;
    }
    // White to move must not attack the Black king, and the other way round.
    const bool n_attaccato = attaccato(q, re_n, true), b_attaccato = attaccato(q, re_b, false);
    bool bianco = prob(50);
    if (bianco && n_attaccato) bianco = false;
    else if (!bianco && b_attaccato) bianco = true;
    std::string f = campo_pezzi(q);
    f += bianco ? " w " : " b ";
    std::string oo;
    if (q[E1] == 'K' && q[H1] == 'R' && prob(60)) oo += 'K';
    if (q[E1] == 'K' && q[A1] == 'R' && prob(60)) oo += 'Q';
    if (q[E8] == 'k' && q[H8] == 'r' && prob(60)) oo += 'k';
    if (q[E8] == 'k' && q[A8] == 'r' && prob(60)) oo += 'q';
    f += oo.empty() ? "-" : oo;
    // An en passant square wherever a double step could just have happened.
    std::string ep = "-";
    for (int ff = 0; ff < 8 && ep == "-"; ff++) {
        const int dove = bianco ? QUADRETTO(ff, T5) : QUADRETTO(ff, T4);
        const int dietro = bianco ? dove + 8 : dove - 8, partenza = bianco ? dove + 16 : dove - 16;
        if (q[dove] == (bianco ? 'p' : 'P') && !q[dietro] && !q[partenza] && prob(50))
            ep = std::string{char('a' + ff), char(bianco ? '6' : '3')};
    }
    return f + " " + ep + " " + std::to_string(prob(80) ? 0 : tra(0, 120)) + " " +
           std::to_string(tra(1, 200));
}

