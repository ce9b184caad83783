/*
 * Turns a score into win, draw and loss shares per mille for the info line. Mates and table-ranked
 * roots get a certain result; other scores go through two logistic curves whose centre and width
 * are cubics of the material left.
 */
#include "frontend/wdl.h"

#include <cmath>
#include <cstdio>

uint8_t UCI_MOSTRA_WDL = 0;

int wdl_materiale(const tipo_posizione* P) {
    const uint64_t* bb = P->bitbordo;
    // The starting array counts 16 + 24 + 20 + 18 = 78; kings add nothing.
    return POPCNT(bb[pedone_bianco] | bb[pedone_nero]) +
           3 * POPCNT(bb[cavallo_bianco] | bb[cavallo_nero] | bb[chiaro_bianco] | bb[chiaro_nero] |
                      bb[scuro_bianco] | bb[scuro_nero]) +
           5 * POPCNT(bb[torre_bianco] | bb[torre_nero]) + 9 * POPCNT(bb[donna_bianca] | bb[donna_nera]);
}

double wdl_x(int materiale) {
    const int m = materiale < WDL_MATERIALE_MINIMO   ? WDL_MATERIALE_MINIMO
                  : materiale > WDL_MATERIALE_MASSIMO ? WDL_MATERIALE_MASSIMO
                                                      : materiale;
    return m / 58.0;
}

double wdl_polinomio(const double* c, double x) { return ((c[0] * x + c[1]) * x + c[2]) * x + c[3]; }

tipo_wdl_probabilita wdl_probabilita(const tipo_wdl_modello& M, double s, int materiale) {
    const double x = wdl_x(materiale);
    const double a = wdl_polinomio(M.a, x), b = wdl_polinomio(M.b, x);
    // With WDL_MODELLO at material 58, x is 1 and a about 63, so a score of 63 wins half the time.
    const double vinta = 1 / (1 + std::exp((a - s) / b)), persa = 1 / (1 + std::exp((a + s) / b));
    return {vinta, 1 - vinta - persa, persa};
}

tipo_wdl wdl_per_mille(const tipo_wdl_modello& M, int valu, int materiale) {
    const tipo_wdl_probabilita p = wdl_probabilita(M, valu, materiale);
    const int vinta = (int)std::lround(1000 * p.vinta);
    int persa = (int)std::lround(1000 * p.persa);
    // Both rates can round up: 600.5 and 399.5 give 601 and 400, so the loss is cut to 399 and the
    // draw stays at 0, not -1.
    if (persa > 1000 - vinta) persa = 1000 - vinta;
    return {vinta, 1000 - vinta - persa, persa};
}

tipo_wdl wdl_punteggio(const tipo_posizione* P, int valu, bool tavola) {
    if (valu > VALU_MATTO_STAMPA || (tavola && valu > 0)) return {1000, 0, 0};
    if (valu < -VALU_MATTO_STAMPA || (tavola && valu < 0)) return {0, 0, 1000};
    if (tavola) return {0, 1000, 0};
    return wdl_per_mille(WDL_MODELLO, valu, wdl_materiale(P));
}

const char* testo_wdl(const tipo_posizione* P, int valu, bool tavola) {
    // One buffer serves every call, so a returned text lasts only until the next call.
    static char t[40];
    t[0] = 0;
    if (UCI_MOSTRA_WDL) {
        const tipo_wdl w = wdl_punteggio(P, valu, tavola);
        snprintf(t, sizeof t, " wdl %d %d %d", w.vinta, w.patta, w.persa);
    }
    return t;
}
