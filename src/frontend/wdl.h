// Win, draw and loss odds of a search score (UCI_ShowWDL): a model fitted
// on the engine's own games by `zolvane-tool wdlfit`.
#pragma once
#include <cstdint>

#include "motore.h"

// UCI_ShowWDL: the info lines carry "wdl W D L" after the score.
extern uint8_t UCI_MOSTRA_WDL;

// For a score s (centipawns, side to move) the win rate is
// 1 / (1 + exp((a - s) / b)), the loss rate the same at -s, and the draw
// rate the rest. a and b are cubic polynomials (highest power first) in
// x = m / 58, where m is the material of both sides (pawn 1, knight and
// bishop 3, rook 5, queen 9) held within [WDL_MATERIALE_MINIMO, 78].
struct tipo_wdl_modello {
    double a[4], b[4];
};
constexpr int WDL_MATERIALE_MINIMO = 10;
constexpr int WDL_MATERIALE_MASSIMO = 78;

// The engine's model, as `zolvane-tool wdlfit` prints it: fitted on 1300
// games of the engine against itself at 2+0.02 (docs/wdl.md).
constexpr tipo_wdl_modello WDL_MODELLO = {{-149.092572, 485.849942, -546.333245, 272.580403},
                                          {52.4726512, -108.403166, 63.3900028, 38.2069383}};

struct tipo_wdl_probabilita {
    double vinta, patta, persa;
};
// Per mille, summing to 1000.
struct tipo_wdl {
    int vinta, patta, persa;
};

// Material of P as the model counts it (not held within the range).
int wdl_materiale(const tipo_posizione* P);
// The model's x for material m.
double wdl_x(int materiale);
// A cubic of the model (a or b) at x.
double wdl_polinomio(const double* c, double x);
// The rates of score s at material m.
tipo_wdl_probabilita wdl_probabilita(const tipo_wdl_modello& M, double s, int materiale);
// The same rounded to per mille.
tipo_wdl wdl_per_mille(const tipo_wdl_modello& M, int valu, int materiale);
// The odds of a reported score of P: a mate is won or lost; at a root that
// the endgame tables ranked (`tavola`) the score is their result or a mate
// the search saw, won above 0, lost below, drawn at 0; any other score gets
// the model's odds.
tipo_wdl wdl_punteggio(const tipo_posizione* P, int valu, bool tavola);
// " wdl W D L" of that score while UCI_ShowWDL is on, else "".
const char* testo_wdl(const tipo_posizione* P, int valu, bool tavola);
