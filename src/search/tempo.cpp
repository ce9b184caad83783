#include "search/tempo.h"

#include <csetjmp>
#include <initializer_list>

#include "board/mossa_fare.h"
#include "search/guida.h"
#include "search/nodo_alto.h"
#include "search/rapporto.h"
#include "sistema/orologio.h"
#include "smp/SMP.h"

int64_t ORA_ASSOLUTA = ORA_NESSUNA;
int64_t ORA_DESIDERATA = ORA_NESSUNA;
int64_t ORA_BATTAGLIA = ORA_NESSUNA;
int64_t ORA_FACILE = ORA_NESSUNA;
int64_t ORA_ORDINARIA = ORA_NESSUNA;
int64_t ORA_LIMITE = ORA_NESSUNA;
tipo_limiti LIMITI;
int64_t INVIO = 0;
uint8_t ANALISI = 0;
uint8_t PONDERANDO = 0;
int64_t OROLOGIO_TEMPO = 0;
int64_t MARGINE_MS = 0;

// What a reply loses between the GUI's clock and the engine's: the pipe
// both ways, waking the process, reading the position, writing the answer
// (measured in docs/clock.md), in microseconds.
static constexpr int64_t LATENZA = 500;
// Kept on the clock for each move still to come that the clock must pay
// for. A move answered at once costs the engine some 0.1 ms, but on a loaded
// machine the GUI may count 20 to 70 ms for a reply now and then
// (docs/clock.md): the reserve is what survives that.
static constexpr int64_t RISERVA_MOSSA = 30000;
// The moves kept for: in sudden death (with or without an increment) ten;
// with moves to go, those up to the control and the first after it, at
// least five (a stall on the last move before the control costs as much as
// on any other) and at most fifty.
static constexpr int64_t RISERVA_MORTE = 10;
static constexpr int64_t RISERVA_MOSSE_MIN = 5, RISERVA_MOSSE_MAX = 50;
// Below the reserve the search still answers after its first iteration (or
// its first poll); with less than this left it answers at once.
static constexpr int64_t SUBITO = 5000;
// The bound of that answer at once (d < 0 in risolvere_termine).
static int64_t ORA_SUBITO = ORA_NESSUNA;
// With less than this on the clock, or a shorter "movetime", the periodic
// call comes every 256 White moves instead of 4096 (about 0.1 ms of search
// instead of 1.5 ms), so that a stop lands close to the bound. Not with a
// node limit, whose stop point it would move.
static constexpr int64_t OROLOGIO_CORTO = 100000;

bool orologio_corto() { return ORA_LIMITE < OROLOGIO_CORTO; }

// Today's limits, each lowered to the clock's bound.
static void limiti_al_tetto(int64_t tetto, int64_t subito) {
    ORA_LIMITE = tetto;
    ORA_SUBITO = subito;
    for (int64_t* x : {&ORA_ASSOLUTA, &ORA_DESIDERATA, &ORA_BATTAGLIA, &ORA_FACILE, &ORA_ORDINARIA})
        if (*x > tetto) *x = tetto;
    if (orologio_corto() && !LIMITI.nodi) NODE_CHECK_MASCHERA = 255;
}

void tempo_imposta(tipo_posizione* POSIZIONE, const tipo_limiti& limiti) {
    LIMITI = limiti;
    const tipo_limiti& L = LIMITI;
    ORA_LIMITE = ORA_SUBITO = ORA_NESSUNA;
    NODE_CHECK_MASCHERA = 4095;
    ORA_DESIDERATA = ORA_NESSUNA;
    INVIO = 0;
    PONDERANDO = 0;
    ORA_ASSOLUTA = L.movetime;

    ORA_FACILE = ORA_ORDINARIA = ORA_BATTAGLIA = ORA_NESSUNA;
    int64_t T = POSIZIONE->bianco_en_mossa ? L.wtime : L.btime;
    if (T == ORA_NESSUNA) {
        ANALISI = 1;
        if (L.movetime < OROLOGIO_CORTO && !L.nodi) NODE_CHECK_MASCHERA = 255;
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
    // The moves the clock must still pay for after this one: with moves to
    // go, those before the control and the first after it (a GUI that counts
    // the moves otherwise still leaves that one its reserve); in sudden
    // death the next ten.
    int64_t dopo = RISERVA_MORTE;
    if (movestogo > 0)
        dopo = movestogo < RISERVA_MOSSE_MIN   ? RISERVA_MOSSE_MIN
               : movestogo > RISERVA_MOSSE_MAX ? RISERVA_MOSSE_MAX
                                               : movestogo;
    const int64_t resto = T - LATENZA;
    limiti_al_tetto(resto - dopo * RISERVA_MOSSA, resto - SUBITO);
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
    // The clock's bound holds in every iteration; an iteration that has used
    // half of it ends the search, the next would not fit. (With a clock that
    // is not short, the first seven take far less, and later ones meet the
    // limits below first.)
    if (!PONDERANDO) {
        const int64_t u = ora - OROLOGIO_TEMPO;
        if (d < 0) {
            if (u > ORA_SUBITO) ferma();
            return;
        }
        if (u > ORA_LIMITE || (d > 0 && d <= 7 && 2 * u >= ORA_LIMITE)) ferma();
    }
    if (d < 0) return;
    int64_t t = ora - OROLOGIO;
    const tipo_limiti& L = LIMITI;
    if (d == L.abisso) ferma();
    // Tested here only, so that with one thread the stop point is the same
    // in every run: it comes within a poll interval of White moves after the limit.
    if (L.nodi && nodi_ricerca() >= L.nodi) ferma();
    if (d > 0 && L.matto && matto_entro(radice_valu, L.matto)) ferma();
    if (t - INVIO > 1000000) {
        INVIO = t;
        RAPPORTO.notizia(t);
    }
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
    const bool chiuso = RAPPORTO.sonda(POSIZIONE);
    // Once the input has ended no "stop" or "ponderhit" can come: a search
    // that only they could end is ended here instead of running on for ever.
    if (chiuso && (PONDERANDO || (ANALISI && ORA_ASSOLUTA == ORA_NESSUNA && L.abisso == ABISSO_NESSUNO &&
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
