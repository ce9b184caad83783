// Endgame tables (Syzygy, WDL and DTZ), probed through Debian's Fathom
// library: set-up from a path, the WDL probe of the search, the root probe,
// and our position in Fathom's terms.
//
// Fathom keeps its tables in process-wide state and, as Debian builds it,
// takes no lock: loading and the root probe run on the main thread only,
// between searches or before the search threads get work; the WDL probe may
// run on every search thread because loading has already opened every WDL
// table (nothing is opened lazily during a search).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "motore.h"

// Results for the side to move, in Fathom's order.
enum conto_wdl : int {
    wdl_nessuno = -1,          // not in the tables (or the probe failed)
    wdl_perdita = 0,
    wdl_perdita_salvata = 1,   // lost, but the fifty-move rule saves it
    wdl_patta = 2,
    wdl_vincita_maledetta = 3, // won, but not within the fifty-move rule
    wdl_vincita = 4,
};

// Options (UCI SyzygyProbeDepth in plies, SyzygyProbeLimit, Syzygy50MoveRule).
extern int syzygy_abisso_minimo;   // in half plies
extern int syzygy_limite;
extern bool syzygy_regola50;

// Most men on the board (kings included) for which the search probes: the
// lesser of SyzygyProbeLimit and the largest table loaded, 0 without tables.
// The search tests only this while the tables are off.
extern int SYZYGY_PEZZI;
// Men of the largest table loaded, 0 without tables.
extern int syzygy_massimo;

// Where a damaged table is reported (once per material, from whichever
// thread read it); standard error when not set.
extern void (*syzygy_avviso)(const char* testo);

struct tipo_syzygy_carico {
    int tavole = 0;                    // table files in use (WDL and DTZ)
    int pezzi = 0;                     // men of the largest table
    std::vector<std::string> avvisi;   // folders and files not used, and why
};

// Frees the tables in use, then loads those of the ':'-separated folders of
// `percorso` ("" or "<empty>": none). A folder that cannot be read, and a
// table file that is unreadable, truncated or not a table, is named in the
// result's warnings and left out; nothing here ends the process.
tipo_syzygy_carico syzygy_carica(const std::string& percorso);

// Re-derives SYZYGY_PEZZI from the limit and the tables loaded.
void syzygy_aggiorna_limite();

// WDL of the position for the side to move, wdl_nessuno when it is not in the
// tables. Fathom answers only with the fifty-move counter at 0 and no
// castling right; the caller tests that and the number of men.
int syzygy_wdl(const tipo_posizione* P);

// Search score of a WDL result at this height: a win is above every
// evaluation and below every mate score, shorter wins higher; with the
// fifty-move rule on, cursed wins and blessed losses are draws.
inline int syzygy_valu(int wdl, int height) {
    switch (wdl) {
    case wdl_vincita: return VALU_TB_VINTO - height;
    case wdl_perdita: return height - VALU_TB_VINTO;
    case wdl_vincita_maledetta: return syzygy_regola50 ? 0 : VALU_TB_VINTO - height;
    case wdl_perdita_salvata: return syzygy_regola50 ? 0 : height - VALU_TB_VINTO;
    default: return 0;
    }
}

// Table hits of the search threads (indexed by the record's cpu), summed for
// the info lines; cleared at every search start.
void syzygy_colpo(const tipo_posizione* P);
uint64_t syzygy_colpi();
void syzygy_colpi_azzera();

// The root probe (main thread only). Fathom's whole answer for a position:
// WDL, DTZ and its move (our 15-bit code, 0 when none: mate, stalemate, or a
// failed probe). false when the position is not in the tables.
struct tipo_syzygy_radice {
    int wdl = wdl_nessuno;
    int dtz = 0;
    uint32_t mossa = 0;
};
bool syzygy_sonda_radice(const tipo_posizione* P, tipo_syzygy_radice* R);

// Ranks the legal root moves (our 15-bit codes, n of them) by the DTZ tables,
// or by WDL where DTZ is missing, and keeps in `mosse` only those that keep
// the best result (returns their count, 0 when the root is not in the
// tables: then nothing changed). `ripetuta`: the game has repeated a
// position since the last capture or pawn move. *wdl gets the root's result
// as the ranking sees it (the fifty-move rule as the option says).
int syzygy_filtra_radice(const tipo_posizione* P, uint32_t* mosse, int n, bool ripetuta, int* wdl);
