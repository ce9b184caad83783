#include "frontend/parametri.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/posizione.h"
#include "movegen/perft.h"
#include "search/tempo.h"
#include "sistema/errore.h"
#include "sistema/righe.h"

// Millisecond values beyond this (about 30 years) are taken as this, so that
// the microsecond arithmetic below cannot overflow.
static constexpr int64_t MS_MASSIMO = 1000000000000LL;

static int64_t numero(const char* w) {
    if (!w) return 0;
    long long n = strtoll(w, nullptr, 10);
    if (n > MS_MASSIMO) n = MS_MASSIMO;
    if (n < -MS_MASSIMO) n = -MS_MASSIMO;
    return n;
}

// Words are split at blanks only: a tab or a carriage return belongs to its
// word, like every other character of a line.
static bool separatore(char c) { return c == ' '; }

// Next word of the line from *p: copied into `parola`, null at the end.
static const char* parola_prossima(const char** p, char* parola) {
    const char* s = *p;
    while (*s && separatore(*s)) s++;
    if (!*s) {
        *p = s;
        return nullptr;
    }
    size_t n = 0;
    while (s[n] && !separatore(s[n])) n++;
    memcpy(parola, s, n);
    parola[n] = 0;
    *p = s + n;
    return parola;
}

// The move of `legali` (the legal moves of the position) whose text is
// `parola`, 0 if none.
static int mossa_legale(const char* parola, const std::vector<uint32_t>& legali) {
    char testo[8];
    for (uint32_t m : legali)
        if (!strcmp(mossa_notazione(m & 0x7fff, testo), parola)) return (int)(m & 0x7fff);
    return 0;
}

void cerca_inizializzazione(tipo_posizione* POSIZIONE, const char* str) {
    static tipo_limiti L;
    L = tipo_limiti{};

    // A line is at most RIGA_SIZE characters, so is any of its words.
    static char parola[RIGA_SIZE], valore[RIGA_SIZE];
    static const char* const NUMERICHE[] = {"depth", "movetime", "wtime", "btime", "winc",
                                             "binc",  "movestogo", "nodes", "mate", "perft"};
    bool mosse = false;  // after "searchmoves": other words are moves
    std::vector<uint32_t> legali;
    const char* p = str;
    parola_prossima(&p, parola);  // "go"
    while (parola_prossima(&p, parola)) {
        if (!strcmp(parola, "infinite") || !strcmp(parola, "ponder") || !strcmp(parola, "searchmoves")) {
            if (parola[0] == 'i') L.infinito = true;
            if (parola[0] == 'p') L.ponder = true;
            mosse = parola[0] == 's';
            L.searchmoves = L.searchmoves || mosse;
            if (mosse && legali.empty() && bordo_legittimo) legali = perft_legali(POSIZIONE);
            continue;
        }
        bool noto = false;
        for (const char* w : NUMERICHE) noto = noto || !strcmp(parola, w);
        if (!noto) {
            // Words that are no legal move of the position are skipped.
            if (!mosse) ERRORE("go string: %s", parola);
            const int m = mossa_legale(parola, legali);
            bool doppia = false;
            for (int i = 0; i < L.n_mosse; i++) doppia = doppia || L.mosse[i] == (uint32_t)m;
            if (m && !doppia && L.n_mosse < 256) L.mosse[L.n_mosse++] = (uint32_t)m;
            continue;
        }
        mosse = false;
        int64_t n = numero(parola_prossima(&p, valore));
        if (!strcmp(parola, "depth"))
            // Iterations never go beyond 125 plies, so any larger depth is no limit.
            L.abisso = n > 1 ? (n < ABISSO_NESSUNO ? (int32_t)n : ABISSO_NESSUNO) : 1;
        else if (!strcmp(parola, "movetime"))
            L.movetime = n > 1 ? n * 1000 : 1000;
        else if (!strcmp(parola, "wtime"))
            L.wtime = n * 1000;
        else if (!strcmp(parola, "btime"))
            L.btime = n * 1000;
        else if (!strcmp(parola, "winc"))
            L.winc = n * 1000;
        else if (!strcmp(parola, "binc"))
            L.binc = n * 1000;
        else if (!strcmp(parola, "movestogo"))
            L.movestogo = n;
        else if (!strcmp(parola, "nodes"))
            L.nodi = n > 1 ? (uint64_t)n : 1;
        else if (!strcmp(parola, "mate"))
            // Mates deeper than any iteration can see are no limit.
            L.matto = n > 1 ? (n < 1000 ? (int32_t)n : 1000) : 1;
        else
            L.perft = n > 1 ? (n < 64 ? (int)n : 64) : 1;
    }
    tempo_imposta(POSIZIONE, L);
}
