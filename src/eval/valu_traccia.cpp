// The evaluation with every term recorded, and the console's table of it.
#include "eval/valu_traccia.h"

#include <cstdio>

#include "eval/pedone_valu.h"
#include "eval/statico.h"
#include "eval/valore.h"
#include "eval/valu_parti.h"

int32_t valu_traccia(tipo_posizione* P, tipo_valu_traccia* T) {
    *T = tipo_valu_traccia{};
    const Con_traccia tr{T};
    tipo_dinamico* D = P->DIN;
    int32_t segno;
    const int32_t materiale_valu = materiale_consulta(P, &segno);
    T->materiale_bilancio = materiale_lati(P, T->materiale);
    T->materiale_valu = materiale_valu;
    T->segno = segno;

    // The piece-square sum is kept up move by move; here it is taken apart
    // by side (Black's entries are negative in White's view).
    for (int c = pedone_bianco; c <= donna_bianca; c++) {
        for (uint64_t b = P->bitbordo[c]; b; b = bit_libero(b)) T->termine[VT_STATICO][BIANCO] += statico_valu[c][BSF(b)];
        for (uint64_t b = P->bitbordo[c + 8]; b; b = bit_libero(b))
            T->termine[VT_STATICO][NERO] -= statico_valu[c + 8][BSF(b)];
    }

    tipo_pedone_valu PV{};
    valutazione_pedone(P, &PV, tr);
    int32_t t;
    if ((D->materiale & 0xff) == 0) {
        t = valu_pedoni_finale(P, &PV, materiale_valu, segno, tr);
    } else {
        tipo_valu_lavoro L;
        L.posizionale = (int32_t)(PV.puntos + (uint32_t)D->statico);
        valu_pezzi(P, &PV, &L, tr);
        valu_re_pedoni(P, &PV, &L, tr);
        t = valu_finale(P, &PV, L.posizionale, materiale_valu, segno, tr);
    }
    T->totale = t;
    return t;
}

namespace {

// n / d rounded to the nearest, halves away from zero (d > 0).
int32_t arrotonda(int64_t n, int64_t d) {
    return (int32_t)(n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d));
}

// A packed pair blended by the phase as the evaluation blends the sum, in
// centipawns, rounded.
int32_t miscelata(int32_t v, int fase) {
    return arrotonda((int64_t)finale_valu(v) * (32 - fase) + (int64_t)apertura_valu(v) * fase, 32);
}

// Centipawns as pawns with two decimals; with a sign when `segno`.
std::string pedoni(int32_t cp, bool segno) {
    const int32_t a = cp < 0 ? -cp : cp;
    char t[32];
    snprintf(t, sizeof t, "%s%d.%02d", cp < 0 ? "-" : segno ? "+" : "", a / 100, a % 100);
    return t;
}

void riga(std::string& s, const char* nome, const std::string& bianco, const std::string& nero,
          const std::string& netto) {
    char t[128];
    snprintf(t, sizeof t, "| %-24s | %7s | %7s | %7s |\n", nome, bianco.c_str(), nero.c_str(), netto.c_str());
    s += t;
}
void riga(std::string& s, const char* nome, const std::string& bianco, const std::string& nero, int32_t netto) {
    riga(s, nome, bianco, nero, pedoni(netto, true));
}

constexpr const char* NOMI_TERMINE[VT_NUMERO] = {
    "piece-square", "pawn structure", "passed pawns", "king safety", "king activity", "mobility",
    "knights",      "bishops",        "rooks",        "queens",      "threats"};
static_assert(sizeof NOMI_TERMINE / sizeof *NOMI_TERMINE == VT_NUMERO, "a name per term");

constexpr const char* NOMI_PASSO[VP_NUMERO] = {
    nullptr,            "drawish pawns",     "B+N: king to corner", "fifty-move rule",      "known draw",
    "unstoppable pawn", "no pawn to win with", "rook pawn, corner",  "king and pawn table"};

}  // namespace

std::string valu_tabella(tipo_posizione* P, const tipo_valu_traccia& T, int32_t valu) {
    std::string s;
    riga(s, "term", "White", "Black", "net");
    s += "|--------------------------|---------|---------|---------|\n";

    // Rows summed before the scale steps: material and the positional terms.
    int32_t somma = 0;
    riga(s, "material", pedoni(T.materiale[BIANCO], false), pedoni(T.materiale[NERO], false),
         T.materiale[BIANCO] - T.materiale[NERO]);
    somma += T.materiale[BIANCO] - T.materiale[NERO];
    for (int k = 0; k < VT_NUMERO; k++) {
        const int32_t b = miscelata(T.termine[k][BIANCO], T.fase), n = miscelata(T.termine[k][NERO], T.fase);
        riga(s, NOMI_TERMINE[k], pedoni(b, false), pedoni(n, false), b - n);
        somma += b - n;
    }

    // Whole-score rows, shown when they change something.
    auto aggiusta = [&](const char* nome, int32_t netto) {
        if (netto) riga(s, nome, "", "", netto);
    };
    // Whatever the rows miss of the evaluation's positional sum or of its
    // score (a term added without its row): none, as the tests check.
    const int32_t bianco = P->bianco_en_mossa ? valu : -valu;
    uint32_t righe = 0;
    for (int k = 0; k < VT_NUMERO; k++) righe += (uint32_t)T.termine[k][BIANCO] - (uint32_t)T.termine[k][NERO];
    const int32_t mancante = miscelata((int32_t)((uint32_t)T.posizionale - righe), T.fase);
    // The evaluation blends the sum of the terms, not each term, and the
    // material table blends the balance, not each side: the rows' own
    // roundings differ from the sum's by a few hundredths.
    aggiusta("rounding", T.miscela + T.materiale_bilancio - somma - mancante);
    aggiusta("unaccounted", mancante + bianco - T.totale);
    aggiusta("material draw scale", T.materiale_valu - T.materiale_bilancio);
    char scala[40];
    snprintf(scala, sizeof scala, "ending scale %d/128", T.segno);
    aggiusta(scala, T.passo[VP_SCALA]);
    for (int k = VP_SCALA + 1; k < VP_NUMERO; k++) aggiusta(NOMI_PASSO[k], T.passo[k]);

    char t[160];
    snprintf(t, sizeof t, "Phase: %d of 32 (terms blended %d/32 opening, %d/32 endgame)\n", T.fase, T.fase,
             32 - T.fase);
    s += t;
    snprintf(t, sizeof t, "Side to move: %s (its score: %s)\n", P->bianco_en_mossa ? "White" : "Black",
             pedoni(valu, true).c_str());
    s += t;
    snprintf(t, sizeof t, "Total evaluation: %s (White's view)\n", pedoni(bianco, true).c_str());
    s += t;
    return s;
}
