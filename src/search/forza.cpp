#include "search/forza.h"

#include <chrono>
#include <cmath>
#include <random>
#include <unistd.h>

#include "board/mossa_fare.h"
#include "search/guida.h"
#include "search/tempo.h"

uint8_t FORZA_LIMITE = 0;

namespace {

bool limita = false;
int elo_scelto = 1350;
int abilita = FORZA_ABILITA_PIENA;

int entro(int n, int minimo, int massimo) { return n < minimo ? minimo : n > massimo ? massimo : n; }

void aggiorna() { FORZA_LIMITE = limita || abilita < FORZA_ABILITA_PIENA; }

// The measured rows, weakest first (docs/strength.md has the matches that
// fitted them). Between two rows the node cap goes geometrically, the rest
// linearly.
constexpr uint64_t FORZA_NODI_PIENI = 50000000;
struct tipo_riga {
    int elo;
    tipo_forza f;
};
constexpr tipo_riga RIGHE[] = {
    {950, {2700, 5, 170, 500}},
    {1150, {5089, 5, 143, 400}},
    {1350, {7000, 4, 130, 300}},
    {1800, {120000, 4, 55, 200}},
    // Full strength: one line, no error; the cap lies beyond what a move
    // gets at ordinary time controls. At 10+0.1 full strength scores even
    // with the reference's 2300 and stays below its higher levels.
    {2300, {FORZA_NODI_PIENI, 1, 0, 0}},
    {2850, {FORZA_NODI_PIENI, 1, 0, 0}},
};
constexpr int N_RIGHE = (int)(sizeof RIGHE / sizeof *RIGHE);
static_assert(RIGHE[0].elo == FORZA_ELO_MINIMO && RIGHE[N_RIGHE - 1].elo == FORZA_ELO_MASSIMO,
              "the rows span the scale");

int lineare(int a, int b, double t) { return (int)std::lround(a + (b - a) * t); }

// splitmix64: small, fast and good enough for choosing moves.
uint64_t stato = 0;

uint64_t seme_sistema() {
    std::random_device r;
    const uint64_t t = (uint64_t)std::chrono::steady_clock::now().time_since_epoch().count();
    return ((uint64_t)r() << 32 ^ r()) ^ t ^ (uint64_t)getpid() << 48;
}

// Seeded once when the process starts: the only source of the levels'
// variation from game to game (full strength never reads it).
struct Semina {
    Semina() { stato = seme_sistema(); }
} semina_avvio;

// A standard normal number (Box-Muller).
double normale() {
    const double u = ((double)(forza_caso() >> 11) + 0.5) / 9007199254740992.0;
    const double v = (double)(forza_caso() >> 11) / 9007199254740992.0;
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

}  // namespace

void forza_limita(bool si) {
    limita = si;
    aggiorna();
}
void forza_elo_imposta(int elo) {
    elo_scelto = entro(elo, FORZA_ELO_MINIMO, FORZA_ELO_MASSIMO);
    aggiorna();
}
void forza_abilita(int livello) {
    abilita = entro(livello, 0, FORZA_ABILITA_PIENA);
    aggiorna();
}

int forza_elo_abilita(int s) {
    return FORZA_ELO_MINIMO + s * (FORZA_ELO_MASSIMO - FORZA_ELO_MINIMO) / (FORZA_ABILITA_PIENA - 1);
}

int forza_elo() { return limita ? elo_scelto : forza_elo_abilita(abilita); }

tipo_forza forza_parametri(int elo) {
    elo = entro(elo, FORZA_ELO_MINIMO, FORZA_ELO_MASSIMO);
    int i = 0;
    while (i < N_RIGHE - 2 && elo > RIGHE[i + 1].elo) i++;
    const tipo_riga &a = RIGHE[i], &b = RIGHE[i + 1];
    const double t = (double)(elo - a.elo) / (b.elo - a.elo);
    tipo_forza f;
    f.nodi = (uint64_t)std::llround((double)a.f.nodi * std::pow((double)b.f.nodi / (double)a.f.nodi, t));
    f.linee = lineare(a.f.linee, b.f.linee, t);
    f.errore = lineare(a.f.errore, b.f.errore, t);
    f.margine = lineare(a.f.margine, b.f.margine, t);
    return f;
}

void forza_ricerca() {
    const tipo_forza f = forza_parametri(forza_elo());
    // Full strength has no cap; nor has "go infinite", which must run
    // until "stop" (the level still chooses the move then).
    if (f.nodi >= FORZA_NODI_PIENI || LIMITI.infinito) return;
    if (!LIMITI.nodi || LIMITI.nodi > f.nodi) LIMITI.nodi = f.nodi;
    // The node limit is tested at the periodic clock poll: every 256 White
    // moves keeps the smallest caps within a few hundred nodes.
    NODE_CHECK_MASCHERA = 255;
}

int forza_linee(int multi_pv) {
    const int k = forza_parametri(forza_elo()).linee;
    return multi_pv > k ? multi_pv : k;
}

int forza_scegli(const int32_t* valu, int n, int errore, int margine) {
    // Mate scores count as a big but finite advantage, so that a weak level
    // may miss a mate as people do.
    auto misura = [](int v) { return v > 2000 ? 2000 : v < -2000 ? -2000 : v; };
    const int migliore = misura(valu[0]);
    int scelta = 0;
    double massimo = -1e9;
    for (int i = 0; i < n; i++) {
        const int v = misura(valu[i]);
        if (v < migliore - margine) continue;
        const double x = v + errore * normale();
        if (x > massimo) {
            massimo = x;
            scelta = i;
        }
    }
    return scelta;
}

int forza_linea() {
    const tipo_forza f = forza_parametri(forza_elo());
    int32_t valu[256];
    for (int i = 0; i < LINEE_NUMERO; i++) valu[i] = LINEE[i].valu;
    return forza_scegli(valu, LINEE_NUMERO, f.errore, f.margine);
}

uint64_t forza_caso() {
    uint64_t z = (stato += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

void forza_semina(uint64_t seme) { stato = seme; }
