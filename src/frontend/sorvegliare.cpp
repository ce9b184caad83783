#include "frontend/sorvegliare.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/opzioni.h"
#include "frontend/utilita.h"
#include "movegen/perft.h"
#include "search/nodo_alto.h"
#include "smp/SMP.h"

int64_t ORA_ASSOLUTA = ORA_NESSUNA;
int64_t ORA_DESIDERATA = ORA_NESSUNA;
int64_t ORA_BATTAGLIA = ORA_NESSUNA;
int64_t ORA_FACILE = ORA_NESSUNA;
int64_t ORA_ORDINARIA = ORA_NESSUNA;
tipo_limiti LIMITI;
int64_t INVIO = 0;
uint8_t ANALISI = 0;
uint8_t PONDERANDO = 0;
int64_t OROLOGIO_TEMPO = 0;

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
    ORA_DESIDERATA = ORA_NESSUNA;
    ORA_ASSOLUTA = ORA_NESSUNA;
    INVIO = 0;
    PONDERANDO = 0;
    LIMITI = tipo_limiti{};
    tipo_limiti& L = LIMITI;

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
    ORA_ASSOLUTA = L.movetime;

    ORA_FACILE = ORA_ORDINARIA = ORA_BATTAGLIA = ORA_NESSUNA;
    int64_t T = POSIZIONE->bianco_en_mossa ? L.wtime : L.btime;
    if (T == ORA_NESSUNA) {
        ANALISI = 1;
        return;
    }
    ANALISI = 0;
    // Move Overhead: time the GUI and the line lose per move.
    T -= MARGINE_MS * 1000;
    int64_t I = POSIZIONE->bianco_en_mossa ? L.winc : L.binc;
    const int64_t movestogo = L.movestogo;
    // A zero or negative number of moves tells nothing: play as in sudden death.
    if (movestogo > 0) {
        int64_t m = movestogo > 25 ? 25 : movestogo;
        ORA_DESIDERATA = T / m + I;
        int64_t riserva = T / 10 < 1000000 ? T / 10 : 1000000;
        ORA_ASSOLUTA = T * m / (2 * m - 1) - riserva;
        if (ORA_ASSOLUTA < 5000) ORA_ASSOLUTA = 5000;
    } else {
        ORA_ASSOLUTA = T / 2 - 10000;
        if (ORA_ASSOLUTA < 5000) ORA_ASSOLUTA = 5000;
        ORA_DESIDERATA = ORA_ASSOLUTA / 22 + I;
    }
    if (ORA_DESIDERATA > ORA_ASSOLUTA) ORA_DESIDERATA = ORA_ASSOLUTA;
    if (ORA_DESIDERATA < 5000) ORA_DESIDERATA = 5000;
    ORA_BATTAGLIA = ORA_DESIDERATA;
    ORA_FACILE = ORA_DESIDERATA / 4;
    ORA_ORDINARIA = ORA_DESIDERATA * 3 / 4;
}

void notizia(int64_t x) {
    INVIO = x;
    uint64_t nodi = nodi_ricerca();
    uint64_t ms = (uint64_t)(x / 1000);
    uint64_t nps = ms ? nodi / ms * 1000 : 0;
    // Processor time of the whole process since the search began, per mille of x.
    int64_t cpu_us = (int64_t)((double)(clock() - (clock_t)MOMENTO) * 1000000.0 / CLOCKS_PER_SEC);
    int carico = x > 0 ? (int)((double)cpu_us / (double)x * 1000.0) : 0;
    TRASMISSIONE("info time %lld nodes %lld nps %lld%s cpuload %d\n", (long long)ms, (long long)nodi,
                 (long long)nps, testo_tbhits(), carico);
}

[[noreturn]] static void ferma() {
    // Parallel search: the jump abandons frames that other threads may still
    // use (split points' move pickers); stop them first.
    dulo_arresto();
    longjmp(J, 1);
}

// The root score is a mate in `n` moves or fewer for the side to move.
static bool matto_entro(int valu, int n) { return valu > VALU_MATTO_STAMPA && (30001 - valu) / 2 <= n; }

void risolvere_termine(tipo_posizione* POSIZIONE, int d) {
    if (!salto_ok) return;
    const int64_t ora = orologio();
    int64_t t = ora - OROLOGIO;
    const tipo_limiti& L = LIMITI;
    if (d == L.abisso) ferma();
    // Tested here only, so that with one thread the stop point is the same
    // in every run: it comes within a poll interval of White moves after the limit.
    if (L.nodi && nodi_ricerca() >= L.nodi) ferma();
    if (d > 0 && L.matto && matto_entro(radice_valu, L.matto)) ferma();
    if (t - INVIO > 1000000) notizia(t);
    // The first seven iterations always complete; a ponder search has no
    // clock yet.
    if ((d < 1 || d > 7) && !PONDERANDO) {
        const int64_t u = ora - OROLOGIO_TEMPO;
        if (u > ORA_ASSOLUTA) ferma();
        if (d != 0) {
            if (!MOSSA_BRUTTA && u >= ORA_BATTAGLIA) ferma();
            if (FACILE && u >= ORA_FACILE) ferma();
            if (!MOSSA_BATTAGLIA && !MOSSA_BRUTTA && u >= ORA_ORDINARIA) ferma();
        }
    }
    while (!ingresso_chiuso && interrogativo_ingresso()) ingresso(POSIZIONE);
    // Once the input has ended no "stop" or "ponderhit" can come: a search
    // that only they could end is ended here instead of running on for ever.
    if (ingresso_chiuso && (PONDERANDO || (ANALISI && ORA_ASSOLUTA == ORA_NESSUNA && L.abisso == ABISSO_NESSUNO &&
                                           !L.nodi))) {
        PONDERANDO = 0;
        ferma();
    }
}

void cerca_alt() {
    if (salto_ok) ferma();
}

void ponder_colpo() {
    if (!PONDERANDO) return;
    PONDERANDO = 0;
    OROLOGIO_TEMPO = orologio();
}
