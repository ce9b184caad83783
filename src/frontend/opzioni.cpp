/*
 * Turns setoption lines into calls that change engine settings, and prints the same settings for
 * the uci reply and for the README. The table OPZIONI joins the two sides: opzione picks a row by
 * name and hands the value text to that row's setter, while opzioni_uci and opzioni_tabella walk
 * the rows and only print them. Numeric and check setters parse through the small helpers at the
 * top, then store a global or call the module that owns the setting. ingresso_riga drops setoption
 * lines while a search runs, so those it forwards arrive between searches.
 */
#include "frontend/opzioni.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "frontend/apertura.h"
#include "frontend/partita.h"
#include "frontend/wdl.h"
#include "search/Zobrist.h"
#include "search/forza.h"
#include "search/guida.h"
#include "search/tempo.h"
#include "sistema/righe.h"
#include "smp/SMP.h"
#include "tablebase/syzygy.h"

// threads() clamps to THREADS_MASSIMO before calling smp_fili, so this bound keeps its requests
// within SMP_CPUS.
static_assert(THREADS_MASSIMO <= SMP_CPUS, "more threads offered than the parallel search has");

// Starts at 0 to agree with the default in the Ponder row. The table's defaults are only printed
// here, not applied, so a changed default must be changed in both places.
uint8_t PONDER_MOSSA = 0;

namespace {

// strtoll skips leading blanks and stops at the first character that is not a digit: "64abc" gives
// 64, text without a number gives 0, and a number too large for 64 bits stops at the end of the
// range.
int64_t intero(const char* v) { return strtoll(v, nullptr, 10); }

// Both limits are included. Callers clamp in 64 bits and narrow to int afterwards: 4294967298 for
// MultiPV becomes 256 here, whereas narrowing first would have turned it into 2.
int64_t entro(int64_t n, int64_t minimo, int64_t massimo) { return n < minimo ? minimo : n > massimo ? massimo : n; }

// A check value is exactly "true" or "false": true with *b set; any other
// text is no value and changes nothing.
bool valore_check(const char* v, bool* b) {
    // strcmp is nonzero on a difference, so this rejects text that differs from both words. "True"
    // and "true " with a trailing blank are rejected too. After this test the first letter alone
    // tells the two apart.
    if (strcmp(v, "false") && strcmp(v, "true")) return false;
    *b = v[0] == 't';
    return true;
}
// For options that are just a flag: *dove keeps its old value when the text is not a valid check
// value.
void vero_falso(const char* v, uint8_t* dove) {
    bool b;
    if (valore_check(v, &b)) *dove = b;
}

// The number printed is the one inizializzazione_zobrist returns, not the one requested, so the
// user sees the result of the resizing.
void hash(const char* v) { TRASMISSIONE("Optional Hash %d\n", inizializzazione_zobrist(intero(v))); }
void pedoni(const char* v) { TRASMISSIONE("Optional PawnsZobrist %d\n", pedone_zobrist_inizializzazione(intero(v))); }
// Switches the mode only; the thread count is left to the setters that call smp_fili.
void titanic_mode(const char* v) {
    bool b;
    if (valore_check(v, &b)) smp_parallelo(b);
}
void chess960(const char* v) { vero_falso(v, &UCI_CHESS960); }
// The counterpart of titanic_mode: it sets the count and makes no call to smp_parallelo. The reply
// shows the clamped number, so a request for 9 is answered with 4.
void titanic_cpus(const char* v) {
    const int n = (int)entro(intero(v), 1, 4);
    smp_fili(n);
    TRASMISSIONE("Optional TitanicCPUsSizings %d\n", n);
}
// Threads is the standard name of the pair above: 1 is the plain search,
// more is the parallel search on that many threads.
void threads(const char* v) {
    const int n = (int)entro(intero(v), 1, THREADS_MASSIMO);
    smp_fili(n);
    // The mode follows the count in both directions: 8 turns the parallel search on, and a later 1
    // turns it off again. Text without a number reads as 0, is clamped to 1 and so also selects
    // the plain search.
    smp_parallelo(n > 1);
}
void multi_pv(const char* v) { MULTI_PV = (int)entro(intero(v), 1, 256); }
void ponder(const char* v) { vero_falso(v, &PONDER_MOSSA); }
// The argument goes unused because opzione passes null for a button.
void pulisci(const char*) { tavole_pulire(); }
void margine(const char* v) { MARGINE_MS = entro(intero(v), 0, 5000); }
// The option counts plies but the stored number is twice that: 3 is kept as 6, and the whole range
// is 2 to 200. Code that reads or sets syzygy_abisso_minimo must use the doubled scale.
void syzygy_profondita(const char* v) { syzygy_abisso_minimo = 2 * (int)entro(intero(v), 1, 100); }
void syzygy_pezzi(const char* v) {
    syzygy_limite = (int)entro(intero(v), 0, 7);
    // Called after the store, so that the update can take the new limit into account.
    syzygy_aggiorna_limite();
}
void mostra_wdl(const char* v) { vero_falso(v, &UCI_MOSTRA_WDL); }
void limita_forza(const char* v) {
    bool b;
    if (valore_check(v, &b)) forza_limita(b);
}
void uci_elo(const char* v) { forza_elo_imposta((int)entro(intero(v), FORZA_ELO_MINIMO, FORZA_ELO_MASSIMO)); }
// The Skill Level text spells the scale out in numbers: level 19 is 950 + 100 × 19 = 2850. If
// either constant changes, the build stops here until that text is brought into line.
static_assert(FORZA_ELO_MINIMO == 950 && FORZA_ELO_MASSIMO == 2850, "Skill Level's description gives the scale");
void abilita(const char* v) { forza_abilita((int)entro(intero(v), 0, FORZA_ABILITA_PIENA)); }
void syzygy_50(const char* v) {
    bool b;
    // Assigned only after a valid parse, since b has no value otherwise.
    if (valore_check(v, &b)) syzygy_regola50 = b;
}

void libro_proprio(const char* v) {
    bool b;
    if (valore_check(v, &b)) apertura_usa(b);
}
void libro_migliore(const char* v) { vero_falso(v, &LIBRO_MIGLIORE); }
void libro_profondita(const char* v) { LIBRO_PROFONDITA = (int)entro(intero(v), 1, 1000); }

}  // namespace

void syzygy_percorso(const char* v) {
    // The handler is installed before the load, so a notice raised during it already has somewhere
    // to go. Notices collected in the result are printed afterwards, ahead of the total.
    syzygy_avviso = [](const char* t) { TRASMISSIONE("info string %s\n", t); };
    const tipo_syzygy_carico c = syzygy_carica(v);
    for (const std::string& a : c.avvisi) TRASMISSIONE("info string %s\n", a.c_str());
    TRASMISSIONE("info string Found %d tables (up to %d pieces)\n", c.tavole, c.pezzi);
}

// Each row gives name, type, default, minimum, maximum, setter, default text and description; the
// default comes before the limits, so Hash reads 32, then 1 to 16384. Row order is the order of
// both printed lists, and the Threads description speaks of "the two options above", so that row
// must stay below the two Titanic ones. The minimum and maximum are only printed from here: each
// setter does its own clamping, and a changed range has to be changed there as well.
const tipo_opzione OPZIONI[] = {
    {"Hash", Tipo_opzione::spin, 32, 1, 16384, hash, nullptr,
     "transposition table size in MB; the engine uses the largest power of two not above the value and replies "
     "`Optional Hash N` with the size in use"},
    {"PawnsZobrist", Tipo_opzione::spin, 2, 1, 1024, pedoni, nullptr,
     "pawn hash size in MB, rounded down to a power of two; replies `Optional PawnsZobrist N`"},
    {"TitanicMode", Tipo_opzione::check, 0, 0, 0, titanic_mode, nullptr,
     "parallel search on or off (`true`/`false`, exactly)"},
    {"TitanicCPUsSizings", Tipo_opzione::spin, 1, 1, 4, titanic_cpus, nullptr,
     "number of search threads in parallel mode; replies `Optional TitanicCPUsSizings N` with the value clamped "
     "to 1–4"},
    {"Threads", Tipo_opzione::spin, 1, 1, THREADS_MASSIMO, threads, nullptr,
     "the standard name of the thread count: 1 is the plain search, N above 1 the parallel search "
     "(`TitanicMode` on) on N threads; it sets the two options above and they set it, the last one set wins; no "
     "reply"},
    {"MultiPV", Tipo_opzione::spin, 1, 1, 256, multi_pv, nullptr,
     "the best N root moves get exact scores in every iteration, printed after it as N lines `info ... multipv k "
     "score ...` in score order (no aspiration window, so slower); a search stopped inside an iteration answers "
     "with the last completed one's lines; 1 is the plain search"},
    {"Ponder", Tipo_opzione::check, 0, 0, 0, ponder, nullptr,
     "`bestmove` carries `ponder M`, the expected reply (the second move of the principal variation) when the "
     "tables know one; `go ponder` works either way"},
    {"Clear Hash", Tipo_opzione::button, 0, 0, 0, pulisci, nullptr,
     "empties what a new game empties: the transposition and principal-variation tables, the evaluation cache, "
     "the pawn hash, the history and gain tables; the position and the options stay"},
    {"Move Overhead", Tipo_opzione::spin, 0, 0, 5000, margine, nullptr,
     "milliseconds taken off the own clock time before the time rules (what the GUI and the line lose per move)"},
    {"UCI_Chess960", Tipo_opzione::check, 0, 0, 0, chess960, nullptr,
     "Chess960 (Fischer random chess): FEN castling fields in Shredder and X-FEN form, castling written and read as "
     "the king taking its own rook (`true`/`false`, exactly); see docs/uci.md"},
    {"SyzygyPath", Tipo_opzione::string, 0, 0, 0, syzygy_percorso, "<empty>",
     "folders of Syzygy endgame tables, separated by `:`; loads them and replies `info string Found N tables (up "
     "to K pieces)` (N counts the `.rtbw` and `.rtbz` files in use); `<empty>` or an empty value unloads them"},
    {"SyzygyProbeDepth", Tipo_opzione::spin, 1, 1, 100, syzygy_profondita, nullptr,
     "plies that must be left for the search to probe the tables (values outside 1–100 are clamped)"},
    {"SyzygyProbeLimit", Tipo_opzione::spin, 7, 0, 7, syzygy_pezzi, nullptr,
     "most men (kings included) for which the search probes (values outside 0–7 are clamped)"},
    {"Syzygy50MoveRule", Tipo_opzione::check, 1, 0, 0, syzygy_50, nullptr,
     "a win or loss that the fifty-move rule turns into a draw (cursed win, blessed loss) counts as a draw"},
    {"OwnBook", Tipo_opzione::check, 0, 0, 0, libro_proprio, nullptr,
     "play from the Polyglot book of `BookFile`: a `go` with a clock or `movetime` and no other limit, in a "
     "position the book holds, is answered at once with `info string book move M weight P% (W of T)`; the "
     "search answers `go infinite`, `depth`, `nodes`, `mate`, `searchmoves`, `ponder`, and every `go` with "
     "`UCI_Chess960` on. Setting it `true` opens and checks the file and replies `info string book FILE: N "
     "entries`, or `info string book FILE: PROBLEM; playing without a book` (see docs/book.md)"},
    {"BookFile", Tipo_opzione::string, 0, 0, 0, apertura_file, LIBRO_PREDEFINITO,
     "the Polyglot `.bin` book (the default is Debian's, package `gnuchess-book`); while `OwnBook` is on, "
     "setting it opens and checks the file with the same reply"},
    {"BestBookMove", Tipo_opzione::check, 0, 0, 0, libro_migliore, nullptr,
     "`false`: a move drawn among the position's entries with probability in proportion to their weights (the "
     "generator is seeded from the system at start-up, so games vary); `true`: always the heaviest entry, the "
     "first in the file among equals"},
    {"BookDepth", Tipo_opzione::spin, LIBRO_PROFONDITA_PREDEFINITA, 1, 1000, libro_profondita, nullptr,
     "the last move number played from the book (the full-move number of the position, as in a FEN)"},
    {"UCI_ShowWDL", Tipo_opzione::check, 0, 0, 0, mostra_wdl, nullptr,
     "every `info` line with a score also carries `wdl W D L` right after it (before any bound word): the odds "
     "per mille of a win, a draw and a loss for the side to move, from a model of the score and the material "
     "fitted on the engine's own games (docs/wdl.md); a mate gives `1000 0 0` or `0 0 1000`, a root in the "
     "endgame tables the tables' result"},
    {"UCI_LimitStrength", Tipo_opzione::check, 0, 0, 0, limita_forza, nullptr,
     "play at the strength `UCI_Elo` says instead of full strength (`true`/`false`, exactly); it overrides "
     "`Skill Level`; see docs/strength.md"},
    {"UCI_Elo", Tipo_opzione::spin, 1350, FORZA_ELO_MINIMO, FORZA_ELO_MASSIMO, uci_elo, nullptr,
     "the strength under `UCI_LimitStrength`, on the scale of Debian's stockfish 15.1 at the same `UCI_Elo` "
     "(measured at 10+0.1 from 950 to 2300; from about 2300 up it plays at full strength, which reaches "
     "stockfish's 2300 but not its 2850; values outside the range are clamped)"},
    {"Skill Level", Tipo_opzione::spin, FORZA_ABILITA_PIENA, 0, FORZA_ABILITA_PIENA, abilita, nullptr,
     "20 is full strength; a level s of 0-19 plays as `UCI_Elo` 950 + 100 × s (0 is 950, 19 is 2850); ignored "
     "under `UCI_LimitStrength`"},
};
// The header declares the array without a size, so users elsewhere need this count; it follows the
// table by itself when a row is added.
const int OPZIONI_NUMERO = (int)(sizeof OPZIONI / sizeof *OPZIONI);

void opzioni_uci() {
    for (const tipo_opzione& o : OPZIONI) {
        switch (o.tipo) {
        case Tipo_opzione::spin:
            TRASMISSIONE("option name %s type spin min %d max %d default %d\n", o.nome, o.minimo, o.massimo,
                         o.predefinito);
            break;
        case Tipo_opzione::check:
            // A check row stores its default as a number, and any nonzero value prints as true.
            TRASMISSIONE("option name %s type check default %s\n", o.nome, o.predefinito ? "true" : "false");
            break;
        case Tipo_opzione::button: TRASMISSIONE("option name %s type button\n", o.nome); break;
        // testo goes straight to %s, so a string row must have a default text and never null.
        case Tipo_opzione::string: TRASMISSIONE("option name %s type string default %s\n", o.nome, o.testo); break;
        }
    }
}

void opzioni_tabella() {
    printf("| option | type | default | meaning |\n|---|---|---|---|\n");
    for (const tipo_opzione& o : OPZIONI) {
        // snprintf cuts what does not fit in 64 bytes, terminator included. A default text of more
        // than 61 bytes would lose its end and the closing backtick. Each case must fill both
        // buffers, because the row is printed from them after the switch.
        char tipo[64], predefinito[64];
        switch (o.tipo) {
        case Tipo_opzione::spin:
            snprintf(tipo, sizeof tipo, "spin %d–%d", o.minimo, o.massimo);
            snprintf(predefinito, sizeof predefinito, "%d", o.predefinito);
            break;
        case Tipo_opzione::check:
            snprintf(tipo, sizeof tipo, "check");
            snprintf(predefinito, sizeof predefinito, "%s", o.predefinito ? "true" : "false");
            break;
        case Tipo_opzione::button:
            snprintf(tipo, sizeof tipo, "button");
            snprintf(predefinito, sizeof predefinito, "—");
            break;
        case Tipo_opzione::string:
            snprintf(tipo, sizeof tipo, "string");
            snprintf(predefinito, sizeof predefinito, "`%s`", o.testo);
            break;
        }
        // The description is written as it stands into a Markdown cell, so a vertical bar in one
        // would split the row.
        printf("| `%s` | %s | %s | %s |\n", o.nome, tipo, predefinito, o.descrizione);
    }
}

// The value text of a setoption line: 6 characters after the first "value",
// or null when the line has none.
static const char* valore_opzione(const char* N) {
    // The search starts at the option name and takes the first match, so a new option's name must
    // not contain "value" in small letters. In "Hash value 64" the match plus 6 points at "64".
    const char* v = strstr(N, "value");
    if (!v) return nullptr;
    // "value" at the very end leaves no separator to skip.
    return v[5] ? v + 6 : v + 5;
}

// For "setoption name Threads value 4", N is "Threads value 4", the Threads row is chosen and its
// setter receives "4".
void opzione(const char* riga) {
    // "setoption name" has 14 characters, and the dispatcher checks no more than those. A shorter
    // line than 15 has no separator, and skipping one would step past the terminator.
    if (strlen(riga) < 15) return;
    const char* N = riga + 15;  // after "setoption name" and one separator
    // The name is matched as a prefix of the rest of the line; of names that
    // match, the longest acts.
    const tipo_opzione* scelta = nullptr;
    // The comparison is case-sensitive, so "hash" does not find Hash. No name in the table is a
    // prefix of another at present; the length test keeps the choice independent of row order if
    // one is added.
    for (const tipo_opzione& o : OPZIONI)
        if (!strncmp(N, o.nome, strlen(o.nome)) && (!scelta || strlen(o.nome) > strlen(scelta->nome))) scelta = &o;
    // An unknown name is ignored without a reply.
    if (!scelta) return;
    if (scelta->tipo == Tipo_opzione::button) {
        scelta->imposta(nullptr);
        return;
    }
    // A line without "value" leaves the setting alone, while "value" with nothing after it calls
    // the setter with an empty string, which a numeric setter reads as 0.
    if (const char* v = valore_opzione(N)) scelta->imposta(v);
}
