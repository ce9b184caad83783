// The time unit of the search: the limits of one search, the times the
// clock rules derive from them, and the stop decision.
#pragma once
#include <cstdint>

#include "motore.h"

// Value of a clock time or limit that was not given: beyond any real time.
constexpr int64_t ORA_NESSUNA = 0x0fffffffffffffffLL;
// The depth limit when the "go" line sets no depth.
constexpr int32_t ABISSO_NESSUNO = 255;

// The limits of one search, as the "go" line gives them. Times are in
// microseconds; ORA_NESSUNA, 0 or false where a limit was not given.
struct tipo_limiti {
    int32_t abisso = ABISSO_NESSUNO;  // stop after this iteration (plies)
    uint64_t nodi = 0;                // stop once this many nodes are searched
    int32_t matto = 0;                // stop at a mate in this many moves or fewer
    int64_t movetime = ORA_NESSUNA;
    int64_t wtime = ORA_NESSUNA, btime = ORA_NESSUNA, winc = 0, binc = 0, movestogo = 0;
    bool ponder = false, infinito = false;
    int perft = 0;    // "go perft N": count the move tree instead of searching
    bool searchmoves = false;  // the word was given (whatever followed it)
    int n_mosse = 0;           // the legal moves after it; 0 = every move
    uint32_t mosse[256];
};
extern tipo_limiti LIMITI;

// Limits of the running search, in microseconds since its start.
extern int64_t ORA_ASSOLUTA;    // hard limit, tested at every poll
extern int64_t ORA_DESIDERATA;  // target time for the move
extern int64_t ORA_BATTAGLIA;   // iteration end: stop unless the root is in trouble
extern int64_t ORA_FACILE;      // iteration end: stop if the move is easy
extern int64_t ORA_ORDINARIA;   // iteration end: stop unless contested or in trouble
// The clock's own bound: the own clock less Move Overhead, the process and
// pipe latency and a reserve for the moves still to come. No limit above
// goes beyond it and it holds in every iteration; at 0 or less the search
// answers after its first iteration, and with less than 5 ms left at once.
// ORA_NESSUNA without a clock.
extern int64_t ORA_LIMITE;
extern int64_t INVIO;           // elapsed time of the last status line
// No clock time for the side to move: fixed time, fixed depth or infinite.
extern uint8_t ANALISI;
// A "go ponder" search that has had neither "ponderhit" nor "stop": no time
// rule applies and no bestmove may be printed yet.
extern uint8_t PONDERANDO;
// Time base of the clock rules: the search start, or the "ponderhit".
extern int64_t OROLOGIO_TEMPO;

// Move Overhead: milliseconds off the own clock time before the time rules.
extern int64_t MARGINE_MS;

// Takes the limits of the next search (the front end parses them from the
// "go" line) and derives its times for the side to move of POSIZIONE.
void tempo_imposta(tipo_posizione* POSIZIONE, const tipo_limiti& limiti);
// The clock's bound is under 0.1 s: the move is searched on one thread,
// polling more often.
bool orologio_corto();
// d = 0: periodic call from the make routine; d > 0: iteration of d plies
// finished; d < 0: the root moves are ready, before the first iteration
// (only whether the clock wants an answer at once). May not return: the
// stop is a jump to the search driver.
void risolvere_termine(tipo_posizione* POSIZIONE, int d);
// "stop": jumps to the search driver when a search runs, else nothing.
void cerca_alt();
// "ponderhit": the ponder search goes on as an ordinary one, its clock
// counted from now.
void ponder_colpo();
