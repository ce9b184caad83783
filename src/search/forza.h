// Strength levels: a weaker engine for people to play against. A level is
// an Elo figure; it caps the nodes of each search, has the root search give
// exact scores to several candidate moves, and chooses among them with a
// random error that grows as the level falls.
#pragma once
#include <cstdint>

// The Elo scale the levels offer (UCI_Elo), measured against a reference
// engine's own levels; see docs/strength.md.
constexpr int FORZA_ELO_MINIMO = 950;
constexpr int FORZA_ELO_MASSIMO = 2850;
// Skill Level 20 is full strength; 0-19 are levels of the same scale.
constexpr int FORZA_ABILITA_PIENA = 20;

// 1 while a level below full strength is in force: UCI_LimitStrength with
// any UCI_Elo, or Skill Level below 20. The only thing the search tests
// when the options are at their defaults.
extern uint8_t FORZA_LIMITE;

// The options; each recomputes the level in force.
void forza_limita(bool si);       // UCI_LimitStrength
void forza_elo_imposta(int elo);  // UCI_Elo, clamped to the scale
void forza_abilita(int livello);  // Skill Level, clamped to 0-20

// The Elo figure in force (meaningful while FORZA_LIMITE is 1): UCI_Elo
// under UCI_LimitStrength, otherwise Skill Level's figure.
int forza_elo();
// Skill Level s below 20 stands for this Elo figure.
int forza_elo_abilita(int s);

// What a level does to one search.
struct tipo_forza {
    uint64_t nodi;  // node cap of the search
    int linee;      // candidate moves given exact scores at the root
    int errore;     // spread of the choice's error, centipawns
    int margine;    // candidates further than this below the best are not sound
};
// The parameters of level `elo`, interpolated between measured rows.
tipo_forza forza_parametri(int elo);

// Before a search under a level: tightens its node limit (a "go nodes"
// below the cap stays; "go infinite" gets none) and polls the limit often
// enough to hold it.
void forza_ricerca();
// Lines the root search scores exactly: MultiPV, at least the level's
// candidates.
int forza_linee(int multi_pv);

// The index of the move played among n candidates whose exact scores, for
// the side to move and best first, are `valu[0..n-1]`: the one whose score
// plus a random error of spread `errore` is highest, among those within
// `margine` of the best.
int forza_scegli(const int32_t* valu, int n, int errore, int margine);
// The line of the last completed iteration (LINEE) that the level in force
// plays.
int forza_linea();

// The random source of the choice: seeded once at start-up from the
// system (so that games differ from one run to the next); a test may
// reseed it.
uint64_t forza_caso();
void forza_semina(uint64_t seme);
