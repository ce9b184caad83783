#include "frontend/sorvegliare.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/utilita.h"
#include "search/nodo_alto.h"
#include "smp/SMP.h"

int64_t ORA_ASSOLUTA = ORA_NESSUNA;
int64_t ORA_DESIDERATA = ORA_NESSUNA;
int64_t ORA_BATTAGLIA = ORA_NESSUNA;
int64_t ORA_FACILE = ORA_NESSUNA;
int64_t ORA_ORDINARIA = ORA_NESSUNA;
int32_t ABISSO = ABISSO_NESSUNO;
int64_t INVIO = 0;
uint8_t ANALISI = 0;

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

void cerca_inizializzazione(tipo_posizione* POSIZIONE, const char* str) {
    ORA_DESIDERATA = ORA_NESSUNA;
    ORA_ASSOLUTA = ORA_NESSUNA;
    ABISSO = ABISSO_NESSUNO;
    INVIO = 0;
    int64_t wtime = ORA_NESSUNA, btime = ORA_NESSUNA, winc = 0, binc = 0, movestogo = 0;

    // A line is at most RIGA_SIZE characters, so is any of its words.
    static char parola[RIGA_SIZE], valore[RIGA_SIZE];
    const char* p = str;
    parola_prossima(&p, parola);  // "go"
    while (parola_prossima(&p, parola)) {
        if (!strcmp(parola, "infinite")) continue;
        bool noto = !strcmp(parola, "depth") || !strcmp(parola, "movetime") ||
                    !strcmp(parola, "wtime") || !strcmp(parola, "btime") ||
                    !strcmp(parola, "winc") || !strcmp(parola, "binc") ||
                    !strcmp(parola, "movestogo");
        if (!noto) ERRORE("go string: %s", parola);
        int64_t n = numero(parola_prossima(&p, valore));
        if (!strcmp(parola, "depth"))
            // Iterations never go beyond 125 plies, so any larger depth is no limit.
            ABISSO = n > 1 ? (n < ABISSO_NESSUNO ? (int32_t)n : ABISSO_NESSUNO) : 1;
        else if (!strcmp(parola, "movetime"))
            ORA_ASSOLUTA = n > 1 ? n * 1000 : 1000;
        else if (!strcmp(parola, "wtime"))
            wtime = n * 1000;
        else if (!strcmp(parola, "btime"))
            btime = n * 1000;
        else if (!strcmp(parola, "winc"))
            winc = n * 1000;
        else if (!strcmp(parola, "binc"))
            binc = n * 1000;
        else
            movestogo = n;
    }

    ORA_FACILE = ORA_ORDINARIA = ORA_BATTAGLIA = ORA_NESSUNA;
    int64_t T = POSIZIONE->bianco_en_mossa ? wtime : btime;
    if (T == ORA_NESSUNA) {
        ANALISI = 1;
        return;
    }
    ANALISI = 0;
    int64_t I = POSIZIONE->bianco_en_mossa ? winc : binc;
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
    TRASMISSIONE("info time %lld nodes %lld nps %lld cpuload %d\n", (long long)ms, (long long)nodi,
                 (long long)nps, carico);
}

[[noreturn]] static void ferma() {
    // Parallel search: the jump abandons frames that other threads may still
    // use (split points' move pickers); stop them first.
    dulo_arresto();
    longjmp(J, 1);
}

void risolvere_termine(tipo_posizione* POSIZIONE, int d) {
    if (!salto_ok) return;
    int64_t t = orologio() - OROLOGIO;
    if (d == ABISSO) ferma();
    if (t - INVIO > 1000000) notizia(t);
    // The first seven iterations always complete.
    if (d < 1 || d > 7) {
        if (t > ORA_ASSOLUTA) ferma();
        if (d != 0) {
            if (!MOSSA_BRUTTA && t >= ORA_BATTAGLIA) ferma();
            if (FACILE && t >= ORA_FACILE) ferma();
            if (!MOSSA_BATTAGLIA && !MOSSA_BRUTTA && t >= ORA_ORDINARIA) ferma();
        }
    }
    while (!ingresso_chiuso && interrogativo_ingresso()) ingresso(POSIZIONE);
    // Once the input has ended no "stop" can come: a search that only a stop
    // could end is ended here instead of running on for ever.
    if (ingresso_chiuso && ANALISI && ORA_ASSOLUTA == ORA_NESSUNA && ABISSO == ABISSO_NESSUNO) ferma();
}

void cerca_alt() {
    if (salto_ok) ferma();
}
