/*
 * Builds small random positions by drawing a whole board, dropping it whole when it breaks a rule,
 * and writing it out as FEN once it passes the tests. Each choice is drawn from the Caso passed
 * in. The other function goes through a SAN list and stops at the first entry that mossa_e_san
 * accepts.
 */
#include "comune/tabelle_aiuto.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "fuzz/posizione_casuale.h"

std::string fen_finale_casuale(Caso& caso, int uomini) {
    for (;;) {
        char q[64];
        memset(q, 0, sizeof q);
        const int kb = caso.sotto(64), kn = caso.sotto(64);
        // A file and rank distance of at most 1 covers touching kings and also kb == kn.
        if (std::abs((kb & 7) - (kn & 7)) <= 1 && std::abs((kb >> 3) - (kn >> 3)) <= 1) continue;
        q[kb] = 'K';
        q[kn] = 'k';
        // The stronger side is either colour; the others go to either side.
        const bool forte_bianco = caso.sotto(2);
        bool ok = true;
        for (int i = 2; i < uomini && ok; i++) {
            const bool al_forte = i == 2 || caso.sotto(2);
            char c = "QRBNP"[caso.sotto(5)];
            if (al_forte != forte_bianco) c = (char)tolower(c);
            const int s = caso.sotto(64);
            // An occupied square is overwritten, but ok is then false and the board is drawn
            // again.
            ok = !q[s] && !(toupper(c) == 'P' && (s < 8 || s >= 56));
            q[s] = c;
        }
        if (!ok) continue;
        const bool tocca_bianco = caso.sotto(2);
        // The side that just moved cannot be in check.
        if (attaccato(q, tocca_bianco ? kn : kb, tocca_bianco)) continue;

        std::string ep = "-";
        if (caso.sotto(2)) {
            // An enemy pawn that has just made its double step, beside one of ours.
            const int avanti = tocca_bianco ? 8 : -8;
            const char mio = tocca_bianco ? 'P' : 'p', suo = tocca_bianco ? 'p' : 'P';
            for (int s = 0; s < 64 && ep == "-"; s++) {
                if (q[s] != suo || (s >> 3) != (tocca_bianco ? 4 : 3)) continue;
                // With White to move, a black pawn on 36 (e5) must have crossed 44 (e6) from 52
                // (e7).
                const int dietro = s + avanti, partenza = s + 2 * avanti;
                const bool accanto = ((s & 7) > 0 && q[s - 1] == mio) || ((s & 7) < 7 && q[s + 1] == mio);
                if (accanto && !q[dietro] && !q[partenza])
                    ep = std::string(1, char('a' + (dietro & 7))) + char('1' + (dietro >> 3));
            }
        }
        const std::string fen = campo_pezzi(q);
        // A double step has just reset the counter, so it stays 0 beside an en passant square.
        const int mezze = ep == "-" && caso.sotto(4) == 0 ? 1 + caso.sotto(99) : 0;
        return fen + (tocca_bianco ? " w - " : " b - ") + ep + " " + std::to_string(mezze) + " 1";
    }
}

bool mossa_in_lista(const tipo_posizione* P, uint32_t mossa, const std::vector<std::string>& lista) {
    for (const std::string& san : lista)
        if (mossa_e_san(P, mossa, san)) return true;
    return false;
}
