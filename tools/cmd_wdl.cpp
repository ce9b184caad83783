// zolvane-tool wdlfit and wdlcheck: the win/draw/loss model of UCI_ShowWDL
// (frontend/wdl.h), fitted on the engine's games and checked on others.
//
// Each move of a PGN file whose comment starts with the mover's score, as
// the match runner writes it ("+0.31/14 0.82s", pawns from the mover's
// side), gives one sample: that score, the material before the move, and
// the game's result for the mover. Mate scores, scores beyond any
// evaluation, moves without a score and unfinished games give none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "frontend/ingresso.h"
#include "frontend/wdl.h"
#include "movegen/mossa_san.h"
#include "tool.h"

namespace {

// Beyond this (centipawns) a score is a table or mate result, not an evaluation.
constexpr int PUNTEGGIO_MASSIMO = 10000;

struct tipo_campione {
    double s;       // centipawns, mover's side
    int materiale;  // before the move
    int esito;      // for the mover: 0 win, 1 draw, 2 loss
};

// Shared by every file of one run, so the counters are totals. Games outside the chosen rounds are
// not counted; unfinished and damaged ones count in partite as well as in their own counter, so
// the three do not add up to a total.
struct tipo_raccolta {
    std::vector<tipo_campione> campioni;
    int partite = 0, senza_risultato = 0, guaste = 0;
    // Only games whose Round tag lies in [turno_da, turno_a] (--rounds).
    long turno_da = 0, turno_a = -1;
};

// The mover's score at the start of a move comment, in centipawns; false
// for a mate or no score.
bool punteggio_commento(const std::string& c, double* s) {
    // For "+0.31/14 0.82s" the number read is 0.31, it must be followed directly by the slash, and
    // the result is 31. A mate text such as "+M5/20" fails because strtod finds no number there.
    size_t i = 0;
    while (i < c.size() && c[i] == ' ') i++;
    const char* p = c.c_str() + i;
    char* fine = nullptr;
    const double pedoni = strtod(p, &fine);
    if (fine == p || *fine != '/' || !(*p == '+' || *p == '-' || (*p >= '0' && *p <= '9'))) return false;
    *s = std::round(pedoni * 100);
    // The value is stored in s before this range test, so a caller may use it only when the result
    // is true.
    return std::fabs(*s) <= PUNTEGGIO_MASSIMO;
}

// A move waits here until its game closes: the score comes from a comment read after the move, and
// the result may come only with the end of the movetext.
struct tipo_mossa_letta {
    int materiale;
    bool bianco;
    bool con_punteggio;
    double s;
};

// Reads every game of the file into R. A move that is not legal in its
// position ends that game's samples (the game is counted as damaged).
bool leggi_pgn(const char* nome, tipo_raccolta* R) {
    FILE* f = fopen(nome, "rb");
    if (!f) {
        fprintf(stderr, "cannot read %s\n", nome);
        return false;
    }
    std::string testo;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) testo.append(buf, n);
    fclose(f);

    // Static storage keeps these arrays off the stack. They are reused for each game and each
    // file, so nuova() has to reset the position before the first move of a game.
    static tipo_dinamico din[DINAMICO_SIZE];
    static tipo_posizione P;
    std::string fen = FEN_INIZIALE, risultato;
    long turno = 0;
    int numero = 0;  // of the game in the file
    std::vector<tipo_mossa_letta> mosse;
    bool in_partita = false, guasta = false;
    // The memset also clears the two pointers into din, so they are set after it and before
    // legge_fen.
    auto nuova = [&]() {
        memset((void*)&P, 0, sizeof P);
        P.din_iniz = P.DIN = din;
        legge_fen(&P, fen.c_str());
    };
    // Turns the moves collected for one game into samples and resets the per-game state. It does
    // nothing when no tag or move has been seen since the last call.
    auto chiudi = [&]() {
        if (!in_partita) return;
        numero++;
        // The default range 0 to -1 is empty and means that no --rounds was given, so each game is
        // taken. With 5-9, a Round tag of "7.2" counts as 7 because atol stops at the dot.
        const bool scelta = R->turno_a < R->turno_da || (turno >= R->turno_da && turno <= R->turno_a);
        // The moves of a game outside the range must be dropped here: the branch below that stores
        // samples also runs for such a game, with bianco at -1. The loop then finds nothing to
        // store.
        if (!scelta) mosse.clear(), guasta = false, risultato = "*";
        else R->partite++;
        // The result is coded from White's side as 0 win, 1 draw, 2 loss. For a black move 2 -
        // bianco turns it round: a white win (0) becomes a loss (2), and a draw stays 1.
        const int bianco = risultato == "1-0" ? 0 : risultato == "1/2-1/2" ? 1 : risultato == "0-1" ? 2 : -1;
        // A damaged game still gives the samples of the moves read before the bad one, provided
        // its result is known.
        if (guasta) R->guaste++;
        if (bianco < 0 && scelta) R->senza_risultato++;
        else
            for (const tipo_mossa_letta& m : mosse)
                if (m.con_punteggio) R->campioni.push_back({m.s, m.materiale, m.bianco ? bianco : 2 - bianco});
        mosse.clear();
        fen = FEN_INIZIALE;
        risultato.clear();
        turno = 0;
        in_partita = guasta = false;
    };

    size_t i = 0;
    int variante = 0;
    bool posizione_pronta = false;
    while (i < testo.size()) {
        const char c = testo[i];
        // Only a bracket at the start of a line opens a tag. Brackets inside a move comment do not
        // get here, since the brace branch jumps over the whole comment.
        if (c == '[' && (i == 0 || testo[i - 1] == '\n')) {
            // A tag pair; the first after movetext starts the next game.
            if (posizione_pronta) chiudi(), posizione_pronta = false;
            in_partita = true;
            const size_t fine = testo.find('\n', i);
            const std::string riga = testo.substr(i, fine == std::string::npos ? std::string::npos : fine - i);
            const size_t v = riga.find('"'), w = riga.rfind('"');
            if (v != std::string::npos && w > v) {
                // For [Result "1-0"] the first blank is at index 7, so six characters are taken
                // from index 1 and the key is "Result". The value is what stands between the first
                // and the last quote.
                const std::string chiave = riga.substr(1, riga.find_first_of(" \t") - 1);
                const std::string valore = riga.substr(v + 1, w - v - 1);
                if (chiave == "FEN") fen = valore;
                if (chiave == "Result") risultato = valore;
                if (chiave == "Round") turno = atol(valore.c_str());
            }
            i = fine == std::string::npos ? testo.size() : fine + 1;
            continue;
        }
        if (c == '{') {
            const size_t fine = testo.find('}', i);
            const std::string commento = testo.substr(i + 1, fine == std::string::npos ? std::string::npos : fine - i - 1);
            double s;
            // A score belongs to the last main-line move, and the first comment that parses as a
            // score wins. The call stands last in the condition, so s is read only after it has
            // been set.
            if (!variante && !mosse.empty() && !mosse.back().con_punteggio && punteggio_commento(commento, &s)) {
                mosse.back().con_punteggio = true;
                mosse.back().s = s;
            }
            i = fine == std::string::npos ? testo.size() : fine + 1;
            continue;
        }
        if (c == ';') {
            const size_t fine = testo.find('\n', i);
            i = fine == std::string::npos ? testo.size() : fine + 1;
            continue;
        }
        if (c == '(' || c == ')') {
            // Nesting depth of side lines. While it is not zero, words and scores are skipped,
            // because those moves were not played in the game.
            variante += c == '(' ? 1 : -1;
            i++;
            continue;
        }
        if (isspace((unsigned char)c)) {
            i++;
            continue;
        }
        size_t j = i;
        while (j < testo.size() && !isspace((unsigned char)testo[j]) && !strchr("{}();", testo[j])) j++;
        std::string parola = testo.substr(i, j - i);
        i = j;
        if (variante || parola[0] == '$') continue;
        if (parola == "1-0" || parola == "0-1" || parola == "1/2-1/2" || parola == "*") {
            // The Result tag takes precedence; the marker at the end of the movetext serves only
            // when no tag gave a result.
            if (risultato.empty()) risultato = parola;
            continue;
        }
        // Move numbers, also run together with the move ("12.e4").
        size_t k = 0;
        while (k < parola.size() && (isdigit((unsigned char)parola[k]) || parola[k] == '.')) k++;
        // "12.e4" becomes "e4", and "12." or "12..." becomes empty and is skipped below. Requiring
        // a dot keeps a word that merely starts with a digit, such as "0-0", whole.
        if (k && parola.find('.') != std::string::npos) parola = parola.substr(k);
        if (parola.empty()) continue;
        // The board is set up at the first move word rather than at the tags, so that a FEN tag
        // anywhere in the tag section has been read by then. The flag also tells the tag branch
        // that movetext has begun and the next tag opens a new game.
        if (!posizione_pronta) {
            in_partita = true;
            nuova();
            posizione_pronta = true;
        }
        // After a move that could not be read the board no longer follows the game, so the
        // remaining moves are passed over until the next game resets the flag.
        if (guasta) continue;
        const uint32_t m = mossa_da_san(&P, parola);
        if (!m) {
            fprintf(stderr, "%s: game %d: no legal move %s\n", nome, numero + 1, parola.c_str());
            guasta = true;
            continue;
        }
        // Material and side to move must be taken before fare() changes the position, since the
        // score in the comment is the mover's judgement of the position he moved in.
        mosse.push_back({wdl_materiale(&P), P.bianco_en_mossa != 0, false, 0});
        fare(&P, m);
    }
    // No tag follows the last game of the file, so it is closed here.
    chiudi();
    return true;
}

// Stops at the first file that cannot be opened. It also fails when no sample was found, so the
// fit, which divides by the number of samples, does not run on an empty set.
bool leggi_file(const std::vector<const char*>& nomi, tipo_raccolta* R) {
    for (const char* nome : nomi)
        if (!leggi_pgn(nome, R)) return false;
    fprintf(stderr, "%d games (%d unfinished, %d with an unreadable move), %zu positions\n", R->partite,
            R->senza_risultato, R->guaste, R->campioni.size());
    return !R->campioni.empty();
}

// ------------------------------------------------------------------ fit

constexpr int K = 8;  // a[0..3] then b[0..3]

// t holds a in 0..3 and b in 4..7, the order that perdita, minimizza and the --model option share.
tipo_wdl_modello modello(const double* t) {
    tipo_wdl_modello M;
    for (int k = 0; k < 4; k++) M.a[k] = t[k], M.b[k] = t[4 + k];
    return M;
}

// A model is usable where b > 0 and a >= 0 (else the draw rate would be
// negative) over the whole material range, not only where the games went.
bool ammissibile(const double* t) {
    for (int m = WDL_MATERIALE_MINIMO; m <= WDL_MATERIALE_MASSIMO; m++) {
        const double x = wdl_x(m);
        if (wdl_polinomio(t + 4, x) <= 0 || wdl_polinomio(t, x) < 0) return false;
    }
    return true;
}

// Mean negative log-likelihood of the samples, and its gradient in g.
double perdita(const std::vector<tipo_campione>& C, const double* t, double* g) {
    // Infinity marks a model that cannot be used, and g is then left unwritten. Callers must look
    // at the value before they read the gradient.
    if (!ammissibile(t)) return INFINITY;
    double L = 0, G[K] = {};
    for (const tipo_campione& c : C) {
        const double x = wdl_x(c.materiale);
        const double a = wdl_polinomio(t, x), b = wdl_polinomio(t + 4, x);
        // The win and loss rates are logistic curves in the score, and the draw rate is what they
        // leave. With a = 100, b = 50 and a score of 100, u = 0 gives a win rate of 0.5, v = -4
        // gives a loss rate of about 0.018, and 0.482 remains for the draw.
        const double u = (c.s - a) / b, v = (-c.s - a) / b;
        const double pw = 1 / (1 + std::exp(-u)), pl = 1 / (1 + std::exp(-v));
        const double pd = 1 - pw - pl;
        // Derivatives of the two rates by a and b. Since u = (s - a) / b, its derivative by a is
        // -1/b and by b is -u/b, which is why the second is the first times u; v works the same
        // way for the loss rate.
        const double dw_a = -pw * (1 - pw) / b, dw_b = dw_a * u;
        const double dl_a = -pl * (1 - pl) / b, dl_b = dl_a * v;
        double p, dp_a, dp_b;
        if (c.esito == 0) p = pw, dp_a = dw_a, dp_b = dw_b;
        else if (c.esito == 2) p = pl, dp_a = dl_a, dp_b = dl_b;
        else p = pd, dp_a = -dw_a - dl_a, dp_b = -dw_b - dl_b;
        // Written as a negated comparison so that NaN is caught too. It must come before the
        // logarithm and the divisions by p.
        if (!(p > 1e-300)) return INFINITY;
        L -= std::log(p);
        const double ga = -dp_a / p, gb = -dp_b / p;
        // Chain rule from a and b to their coefficients: index 3 is the constant term and index 0
        // the factor of x cubed, so the loop runs downwards while the power grows. This order must
        // agree with wdl_polinomio.
        double potenza = 1;
        for (int k = 3; k >= 0; k--) {
            G[k] += ga * potenza;
            G[4 + k] += gb * potenza;
            potenza *= x;
        }
    }
    const double n = (double)C.size();
    if (g)
        for (int k = 0; k < K; k++) g[k] = G[k] / n;
    return L / n;
}

// Solves A d = r (Gaussian elimination with pivoting); false when singular.
bool risolvi(double A[K][K], double* r, double* d, int n) {
    // Works in place and destroys A and r, so the caller has to rebuild both for each attempt.
    // Only the first n rows and columns are used, though the rows are K wide.
    for (int c = 0; c < n; c++) {
        int p = c;
        for (int i = c + 1; i < n; i++)
            if (std::fabs(A[i][c]) > std::fabs(A[p][c])) p = i;
        if (std::fabs(A[p][c]) < 1e-300) return false;
        std::swap(A[p], A[c]);
        std::swap(r[p], r[c]);
        for (int i = c + 1; i < n; i++) {
            const double f = A[i][c] / A[c][c];
            for (int j = c; j < n; j++) A[i][j] -= f * A[c][j];
            r[i] -= f * r[c];
        }
    }
    // Back substitution: row i needs the unknowns after it, so the last one is solved first.
    for (int i = n - 1; i >= 0; i--) {
        double s = r[i];
        for (int j = i + 1; j < n; j++) s -= A[i][j] * d[j];
        d[i] = s / A[i][i];
    }
    return true;
}

// Damped Newton steps on the parameters marked in `attivi`, the Hessian
// from differences of the gradient.
void minimizza(const std::vector<tipo_campione>& C, double* t, const bool* attivi) {
    // Maps the compact indices 0..n-1 of the linear system to positions in t. Parameters that are
    // not marked keep their value.
    int indice[K], n = 0;
    for (int k = 0; k < K; k++)
        if (attivi[k]) indice[n++] = k;
    double g[K];
    // L and g always describe the current t; the three are replaced together when a step is
    // accepted.
    double L = perdita(C, t, g);
    double smorzamento = 1e-6;
    for (int passo = 0; passo < 200; passo++) {
        double H[K][K], gp[K], gm[K];
        for (int j = 0; j < n; j++) {
            const int k = indice[j];
            // The step grows with the parameter, so that it does not vanish in rounding: 1e-3 for
            // a value of 100, 1e-5 for values up to 1 in size.
            const double h = 1e-5 * std::max(1.0, std::fabs(t[k]));
            double tp[K], tm[K];
            std::copy(t, t + K, tp);
            std::copy(t, t + K, tm);
            tp[k] += h;
            tm[k] -= h;
            // Where a difference leaves the usable models, one side serves.
            const bool su = std::isfinite(perdita(C, tp, gp)), giu = std::isfinite(perdita(C, tm, gm));
            for (int i = 0; i < n; i++) {
                const int q = indice[i];
                // Column j is the change of each active gradient entry with parameter j. With both
                // sides usable it is a central difference over 2h, otherwise a one-sided one
                // against the gradient at t.
                H[i][j] = su && giu ? (gp[q] - gm[q]) / (2 * h) : su ? (gp[q] - g[q]) / h : (g[q] - gm[q]) / h;
            }
        }
        // The differences carry small errors that make H slightly asymmetric, so each mirrored
        // pair is replaced by its mean.
        for (int i = 0; i < n; i++)
            for (int j = 0; j < i; j++) H[i][j] = H[j][i] = (H[i][j] + H[j][i]) / 2;
        bool migliorato = false;
        // The tries of one step share the same H and differ only in the damping, which grows
        // tenfold after each failure. The loop ends with the first step that does not raise the
        // loss.
        for (int prova = 0; prova < 60 && !migliorato; prova++) {
            double A[K][K], r[K], d[K];
            for (int i = 0; i < n; i++) {
                for (int j = 0; j < n; j++) A[i][j] = H[i][j];
                // The damping scales with each diagonal entry, so parameters of very different
                // size are treated alike: an entry of 4 with damping 1e-6 gains 4e-6. The small
                // constant still gives a zero entry some weight. Strong damping shortens the step
                // and turns it downhill along the gradient.
                A[i][i] += smorzamento * (std::fabs(H[i][i]) + 1e-12);
                r[i] = -g[indice[i]];
            }
            if (risolvi(A, r, d, n)) {
                double tn[K], gn[K];
                std::copy(t, t + K, tn);
                for (int i = 0; i < n; i++) tn[indice[i]] += d[i];
                const double Ln = perdita(C, tn, gn);
                // A step into unusable models yields infinity and is refused against a finite L.
                // An equal loss is accepted, and the gain of 0 then ends the search below.
                if (Ln <= L) {
                    const double guadagno = L - Ln;
                    std::copy(tn, tn + K, t);
                    std::copy(gn, gn + K, g);
                    L = Ln;
                    migliorato = true;
                    smorzamento = std::max(1e-9, smorzamento / 10);
                    if (guadagno < 1e-13) return;
                    // Skips the tenfold increase at the end of the loop body, which is meant for
                    // failed tries only; the loop condition then ends the tries.
                    continue;
                }
            }
            smorzamento *= 10;
        }
        if (!migliorato) return;
    }
}

// The table for frontend/wdl.h, and the same as wdlcheck's --model value.
void stampa_modello(const tipo_wdl_modello& M) {
    printf("model %.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g\n", M.a[0], M.a[1], M.a[2], M.a[3], M.b[0], M.b[1], M.b[2],
           M.b[3]);
    printf("constexpr tipo_wdl_modello WDL_MODELLO = {{%.9g, %.9g, %.9g, %.9g}, {%.9g, %.9g, %.9g, %.9g}};\n", M.a[0],
           M.a[1], M.a[2], M.a[3], M.b[0], M.b[1], M.b[2], M.b[3]);
}

// ------------------------------------------------------------------ check

struct tipo_misura {
    // Both Brier values are summed over the three outcomes, so they range from 0 to 2. The
    // constant one uses the result frequencies of the same samples as its forecast and is the mark
    // the model has to beat.
    double brier = 0, brier_costante = 0, logaritmo = 0;
    double frequenza[3] = {};
    size_t n = 0;
};

tipo_misura misura(const std::vector<tipo_campione>& C, const tipo_wdl_modello& M) {
    tipo_misura r;
    r.n = C.size();
    // A material group may hold no samples; returning the zeros here avoids dividing by zero.
    if (C.empty()) return r;
    // The frequencies need a complete pass of their own, because the constant forecast in the next
    // loop uses their final values.
    for (const tipo_campione& c : C) r.frequenza[c.esito] += 1.0 / (double)C.size();
    for (const tipo_campione& c : C) {
        const tipo_wdl_probabilita p = wdl_probabilita(M, c.s, c.materiale);
        const double q[3] = {p.vinta, p.patta, p.persa};
        for (int k = 0; k < 3; k++) {
            const double o = c.esito == k ? 1 : 0;
            // A forecast of 0.5, 0.3, 0.2 for a game that was won adds 0.25 + 0.09 + 0.04 = 0.38.
            r.brier += (q[k] - o) * (q[k] - o);
            r.brier_costante += (r.frequenza[k] - o) * (r.frequenza[k] - o);
        }
        // The floor bounds what a single sample can add to about 27.6, so an outcome forecast at
        // zero does not make the mean infinite.
        r.logaritmo -= std::log(std::max(q[c.esito], 1e-12));
    }
    r.brier /= (double)C.size();
    r.brier_costante /= (double)C.size();
    r.logaritmo /= (double)C.size();
    return r;
}

void stampa_misura(const char* nome, const tipo_misura& r) {
    // Skill is the share of the constant forecast's error that the model removes: 0.30 against
    // 0.60 gives 0.5, and a model worse than the constant gives a negative value. When all results
    // are equal the constant error is 0, and 0 is printed.
    printf("%-18s positions %7zu  Brier %.4f  constant forecast (W %.3f D %.3f L %.3f) %.4f  skill %.3f  "
           "log-loss %.4f\n",
           nome, r.n, r.brier, r.frequenza[0], r.frequenza[1], r.frequenza[2], r.brier_costante,
           r.brier_costante > 0 ? 1 - r.brier / r.brier_costante : 0, r.logaritmo);
}

// Score bins of the picture and the table, in centipawns.
constexpr int BIN = 50, BIN_MASSIMO = 600;
// 25 bins, centred on the multiples of 50 from -600 to 600.
constexpr int BIN_NUMERO = 2 * BIN_MASSIMO / BIN + 1;
constexpr int BIN_MINIMO_CAMPIONI = 40;

// Holds sums, not rates; the readers divide by n.
struct tipo_bin {
    double n = 0, osservato[3] = {}, previsto[3] = {};
};

// Adds to B without clearing it, so the caller passes fresh bins. Both material limits are
// inclusive.
void riempi(const std::vector<tipo_campione>& C, const tipo_wdl_modello& M, int m_da, int m_a, tipo_bin* B) {
    for (const tipo_campione& c : C) {
        if (c.materiale < m_da || c.materiale > m_a) continue;
        // Half a bin is added so that each bin is centred on its label: a score of 31 gives 656 /
        // 50, bin 13, centre 50. floor matters below the range, where -630 gives -0.1 and so bin
        // -1, which is dropped; a plain cast would put it in bin 0.
        const int k = (int)std::floor((c.s + BIN_MASSIMO + BIN / 2.0) / BIN);
        if (k < 0 || k >= BIN_NUMERO) continue;
        const tipo_wdl_probabilita p = wdl_probabilita(M, c.s, c.materiale);
        B[k].n++;
        B[k].osservato[c.esito]++;
        // Each sample is forecast with its own score and material, so the bin holds the mean over
        // its samples rather than the model's value at the bin centre.
        B[k].previsto[0] += p.vinta;
        B[k].previsto[1] += p.patta;
        B[k].previsto[2] += p.persa;
    }
}

struct tipo_gruppo {
    const char* nome;
    int m_da, m_a;
};
// scrivi_svg picks its panels from this table by index: the first entry is the expected points
// panel, the next two the rate panels. Reordering the entries changes the picture.
constexpr tipo_gruppo GRUPPI[] = {{"material 0-78 (all)", 0, 78}, {"material 41-78", 41, 78}, {"material 0-40", 0, 40}};

void stampa_bins(const std::vector<tipo_campione>& C, const tipo_wdl_modello& M) {
    for (const tipo_gruppo& g : GRUPPI) {
        tipo_bin B[BIN_NUMERO];
        riempi(C, M, g.m_da, g.m_a, B);
        printf("\n%s\n   score      n   obs W   D     L   pred W   D     L\n", g.nome);
        for (int k = 0; k < BIN_NUMERO; k++) {
            if (B[k].n < BIN_MINIMO_CAMPIONI) continue;
            const double n = B[k].n;
            printf("%+8.2f %6.0f  %.3f %.3f %.3f  %.3f %.3f %.3f\n", (k * BIN - BIN_MASSIMO) / 100.0, n,
                   B[k].osservato[0] / n, B[k].osservato[1] / n, B[k].osservato[2] / n, B[k].previsto[0] / n,
                   B[k].previsto[1] / n, B[k].previsto[2] / n);
        }
    }
}

// The picture: the expected points (win 1, draw 1/2) over all positions,
// then win, draw and loss rates for the two material halves; per score bin
// the model's mean as a line, what the games gave as dots.
bool scrivi_svg(const char* nome, const char* titolo, const std::vector<tipo_campione>& C,
                const tipo_wdl_modello& M, const tipo_misura& r) {
    FILE* f = fopen(nome, "w");
    if (!f) {
        fprintf(stderr, "cannot write %s\n", nome);
        return false;
    }
    constexpr int PW = 300, PH = 260, ML = 50, MT = 72, GAP = 40, PANNELLI = 3;
    const int W = ML + PANNELLI * (PW + GAP), H = MT + PH + 80;
    fprintf(f,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" "
            "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
            W, H, W, H);
    fprintf(f, "<text x=\"%d\" y=\"20\" font-size=\"14\">%s</text>\n", ML, titolo);
    fprintf(f,
            "<text x=\"%d\" y=\"38\">%zu positions; Brier %.4f, constant forecast %.4f (skill %.3f). Lines: "
            "model, dots: observed, per %d cp bin of at least %d positions</text>\n",
            ML, r.n, r.brier, r.brier_costante, r.brier_costante > 0 ? 1 - r.brier / r.brier_costante : 0, BIN,
            BIN_MINIMO_CAMPIONI);
    static const char* colore[4] = {"#1a9850", "#7f7f7f", "#d73027", "#2b5fad"};
    static const char* parola[4] = {"win", "draw", "loss", "points"};
    for (int pi = 0; pi < PANNELLI; pi++) {
        const tipo_gruppo& g = GRUPPI[pi == 0 ? 0 : pi];
        const int x0 = ML + pi * (PW + GAP), y0 = MT;
        auto X = [&](double cp) { return x0 + (cp + BIN_MASSIMO) / (2.0 * BIN_MASSIMO) * PW; };
        // SVG's y axis points down, so a rate of 1 lies at the top edge y0 and 0 at y0 + PH.
        auto Y = [&](double p) { return y0 + (1 - p) * PH; };
        fprintf(f, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"black\"/>\n", x0, y0,
                PW, PH);
        fprintf(f, "<text x=\"%d\" y=\"%d\">%s%s</text>\n", x0 + 4, y0 - 6, pi == 0 ? "expected points, " : "",
                g.nome);
        for (int q = 0; q <= 4; q++)
            fprintf(f,
                    "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#ddd\"/><text x=\"%d\" y=\"%.1f\" "
                    "text-anchor=\"end\">%.2f</text>\n",
                    x0, Y(q / 4.0), x0 + PW, Y(q / 4.0), x0 - 4, Y(q / 4.0) + 4, q / 4.0);
        // Steps of 200 land on whole pawns, so the integer division for the label loses nothing.
        for (int cp = -BIN_MASSIMO; cp <= BIN_MASSIMO; cp += 200)
            fprintf(f,
                    "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#ddd\"/><text x=\"%.1f\" y=\"%d\" "
                    "text-anchor=\"middle\">%+d</text>\n",
                    X(cp), y0, X(cp), y0 + PH, X(cp), y0 + PH + 16, cp / 100);
        fprintf(f, "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">score (pawns, side to move)</text>\n",
                x0 + PW / 2.0, y0 + PH + 34);
        tipo_bin B[BIN_NUMERO];
        riempi(C, M, g.m_da, g.m_a, B);
        // Series 0-2 are the rates, 3 the points.
        auto valore = [](const double* v, int e) { return e < 3 ? v[e] : v[0] + v[1] / 2; };
        // The first panel draws only series 3, the others series 0 to 2. Bins with too few samples
        // are left out of both line and dots, and the line runs straight across the gap.
        for (int e = pi == 0 ? 3 : 0; e < (pi == 0 ? 4 : 3); e++) {
            fprintf(f, "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" points=\"", colore[e]);
            for (int k = 0; k < BIN_NUMERO; k++)
                if (B[k].n >= BIN_MINIMO_CAMPIONI)
                    fprintf(f, "%.1f,%.1f ", X(k * BIN - BIN_MASSIMO), Y(valore(B[k].previsto, e) / B[k].n));
            fprintf(f, "\"/>\n");
            for (int k = 0; k < BIN_NUMERO; k++)
                if (B[k].n >= BIN_MINIMO_CAMPIONI)
                    fprintf(f, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", X(k * BIN - BIN_MASSIMO),
                            Y(valore(B[k].osservato, e) / B[k].n), colore[e]);
        }
    }
    for (int e = 0; e < 4; e++)
        fprintf(f, "<circle cx=\"%d\" cy=\"%d\" r=\"4\" fill=\"%s\"/><text x=\"%d\" y=\"%d\">%s</text>\n",
                ML + 8 + 80 * e, H - 14, colore[e], ML + 16 + 80 * e, H - 10, parola[e]);
    fprintf(f, "</svg>\n");
    fclose(f);
    return true;
}

// ------------------------------------------------------------------ commands

struct tipo_argomenti {
    // The names, like svg and titolo when given, point into argv and are not copied.
    std::vector<const char*> nomi;
    tipo_raccolta R;
    const char* svg = nullptr;
    const char* titolo = "WDL calibration";
    tipo_wdl_modello M = WDL_MODELLO;
};

// The files and flags of both commands; `controllo`: wdlcheck's flags too.
// False after a usage message.
bool argomenti(int argc, char** argv, bool controllo, tipo_argomenti* A) {
    for (int i = 1; i < argc; i++) {
        // A flag given last, without its value, fails each test that needs one and ends in the '-'
        // branch below, which leads to the usage message.
        const bool valore = i + 1 < argc;
        if (!strcmp(argv[i], "--rounds") && valore) {
            const std::string t = argv[++i];
            const size_t d = t.find('-');
            // The first bound is stored before it serves as the minimum for the second, so "9-5"
            // is refused and an accepted range is not mistaken for the empty default.
            if (d == std::string::npos || !numero_argomento(t.substr(0, d).c_str(), 0, 1L << 40, &A->R.turno_da) ||
                !numero_argomento(t.substr(d + 1).c_str(), A->R.turno_da, 1L << 40, &A->R.turno_a))
                return false;
        } else if (controllo && !strcmp(argv[i], "--svg") && valore) {
            A->svg = argv[++i];
        } else if (controllo && !strcmp(argv[i], "--title") && valore) {
            A->titolo = argv[++i];
        } else if (controllo && !strcmp(argv[i], "--model") && valore) {
            double t[K];
            if (sscanf(argv[++i], "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6],
                       &t[7]) != K)
                return false;
            A->M = modello(t);
        } else if (argv[i][0] == '-') {
            return false;
        } else {
            A->nomi.push_back(argv[i]);
        }
    }
    return !A->nomi.empty();
}

int esegui_wdlfit(int argc, char** argv) {
    tipo_argomenti A;
    if (!argomenti(argc, argv, false, &A)) {
        fprintf(stderr, "usage: zolvane-tool wdlfit [--rounds A-B] FILE.pgn...\n");
        return 2;
    }
    tavole_inizializzazione();
    tipo_raccolta& R = A.R;
    if (!leggi_file(A.nomi, &R)) return 1;
    // First a and b alone, then their whole polynomials from there.
    double t[K] = {0, 0, 0, 100, 0, 0, 0, 100};
    // Indices 3 and 7 are the constant terms. With the other six held at 0 the first fit gives one
    // a and one b for all material, a plain starting point for the full fit.
    bool costanti[K] = {false, false, false, true, false, false, false, true};
    minimizza(R.campioni, t, costanti);
    bool tutti[K];
    std::fill(tutti, tutti + K, true);
    minimizza(R.campioni, t, tutti);
    const tipo_wdl_modello M = modello(t);
    stampa_misura("fit games", misura(R.campioni, M));
    printf("material    a      b   (wdl at +1.00)\n");
    for (int m = WDL_MATERIALE_MINIMO; m <= WDL_MATERIALE_MASSIMO; m += 4) {
        // The 100 is a score of one pawn in centipawns.
        const tipo_wdl w = wdl_per_mille(M, 100, m);
        printf("%6d %7.1f %6.1f   %d %d %d\n", m, wdl_polinomio(M.a, wdl_x(m)), wdl_polinomio(M.b, wdl_x(m)), w.vinta,
               w.patta, w.persa);
    }
    stampa_modello(M);
    return 0;
}

int esegui_wdlcheck(int argc, char** argv) {
    tipo_argomenti A;
    if (!argomenti(argc, argv, true, &A)) {
        fprintf(stderr,
                "usage: zolvane-tool wdlcheck [--rounds A-B] [--model a0,a1,a2,a3,b0,b1,b2,b3] [--svg FILE] "
                "[--title TEXT] FILE.pgn...\n");
        return 2;
    }
    tavole_inizializzazione();
    tipo_raccolta& R = A.R;
    if (!leggi_file(A.nomi, &R)) return 1;
    // Measured over all samples for the caption of the picture; the loop below measures each
    // material group on a copy of its samples.
    const tipo_misura r = misura(R.campioni, A.M);
    for (const tipo_gruppo& g : GRUPPI) {
        std::vector<tipo_campione> parte;
        for (const tipo_campione& c : R.campioni)
            if (c.materiale >= g.m_da && c.materiale <= g.m_a) parte.push_back(c);
        stampa_misura(g.nome, misura(parte, A.M));
    }
    stampa_bins(R.campioni, A.M);
    // The picture comes last, so when its file cannot be written the text report has already been
    // printed and only the exit code tells of the failure.
    if (A.svg && !scrivi_svg(A.svg, A.titolo, R.campioni, A.M, r)) return 1;
    return 0;
}

ComandoTool cmd_fit("wdlfit",
                    "[--rounds A-B] FILE.pgn...: fits the UCI_ShowWDL model on the scores and results of the games; prints "
                    "its table",
                    esegui_wdlfit);
ComandoTool cmd_check("wdlcheck",
                      "[--rounds A-B] [--model ..] [--svg FILE] FILE.pgn...: Brier score of the model on the games against a "
                      "constant forecast, rates per score bin, a picture",
                      esegui_wdlcheck);

}  // namespace
