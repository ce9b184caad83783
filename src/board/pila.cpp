// Geometric tables (attacks, lines, pawn masks) and the hash keys, built once
// at start-up and read-only afterwards.
#include "board/pila.h"

#include "motore.h"

namespace {

// First rotated index of each diagonal when the 15 diagonals are packed one
// after another (lengths 1, 2, ..., 8, ..., 2, 1).
constexpr int inizio_diagonale[15] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 43, 49, 54, 58, 61, 63};

constexpr int massimo(int a, int b) { return a > b ? a : b; }
constexpr int minimo(int a, int b) { return a < b ? a : b; }
constexpr int assoluto(int a) { return a < 0 ? -a : a; }
constexpr int segno(int a) { return (a > 0) - (a < 0); }

constexpr uint8_t calcola_sinistro90(int q) { return (uint8_t)(8 * COLONNA(q) + 7 - TRAVERSA(q)); }
constexpr uint8_t calcola_sinistro45(int q) {
    int f = COLONNA(q), d = COLONNA(q) + TRAVERSA(q);
    return (uint8_t)(inizio_diagonale[d] + f - massimo(0, d - 7));
}
constexpr uint8_t calcola_retto45(int q) {
    int f = COLONNA(q), e = 7 - COLONNA(q) + TRAVERSA(q);
    return (uint8_t)(inizio_diagonale[e] + f - massimo(0, 7 - e));
}
constexpr int32_t calcola_turno(int i) {
    int d = 14;
    while (inizio_diagonale[d] > i) d--;
    return inizio_diagonale[d] + 1;
}

}  // namespace

#define PILA_Q8(fn, b) fn(b + 0), fn(b + 1), fn(b + 2), fn(b + 3), fn(b + 4), fn(b + 5), fn(b + 6), fn(b + 7)
#define PILA_Q64(fn) \
    PILA_Q8(fn, 0), PILA_Q8(fn, 8), PILA_Q8(fn, 16), PILA_Q8(fn, 24), \
    PILA_Q8(fn, 32), PILA_Q8(fn, 40), PILA_Q8(fn, 48), PILA_Q8(fn, 56)

const uint8_t sinistro90[64] = {PILA_Q64(calcola_sinistro90)};
const uint8_t sinistro45[64] = {PILA_Q64(calcola_sinistro45)};
const uint8_t retto45[64] = {PILA_Q64(calcola_retto45)};
const int32_t TURNO[64] = {PILA_Q64(calcola_turno)};

#undef PILA_Q64
#undef PILA_Q8

uint64_t pila_traversa[8];
uint64_t pila_colonna[8];

uint64_t quadretto_fisso[64];
uint64_t quadretto_libero[64];
uint64_t sinistro90_fisso[64], sinistro45_fisso[64], retto45_fisso[64];
uint64_t sinistro90_reset[64], sinistro45_reset[64], retto45_reset[64];

uint64_t attaco_cavallo[64];
uint64_t attaco_re[64];
uint64_t attaco_pedone_bianco[64];
uint64_t attaco_pedone_nero[64];

int32_t linea_turno[4][64];
uint64_t linea_obscura[4][64][64];
int8_t indice_linea[64][64];
uint64_t INTERPOSIZIONE[64][64];
uint64_t EVASIONE[64][64];
uint64_t diagonale[64];
uint64_t ortogonale[64];
uint64_t non_diagonale[64];
uint64_t non_ortogonale[64];
uint64_t diagonale_lungo[64];

uint64_t DOPPIO[64];
uint64_t colonna_aperta_bianca[64];
uint64_t colonna_aperta_nera[64];
uint64_t pedone_libero_bianco[64];
uint64_t pedone_libero_nero[64];
uint64_t pedone_protetto_bianco[64];
uint64_t pedone_protetto_nero[64];
uint64_t pedone_connesso[64];
uint64_t ovest2[64];
uint64_t colonna_isolata[8];
uint64_t colonnas_sinistras[8];
uint64_t colonnas_rettas[8];
uint64_t anteriore_bianco[8];
uint64_t anteriore_nero[8];
uint64_t non_anteriore_bianco[8];
uint64_t non_anteriore_nero[8];
uint64_t bianco_guido[64];
uint64_t nero_guido[64];
uint64_t quadrante_nero_mossa_bianca[64];
uint64_t quadrante_nero_mossa_nera[64];
uint64_t quadrante_bianco_mossa_nera[64];
uint64_t quadrante_bianco_mossa_bianca[64];

uint64_t rand0 = 1;
uint64_t zobrist_mossa_bianca;
uint64_t zobrist_oo[16];
uint64_t zobrist_ep[8];
uint64_t ZOBRIST[16][64];

namespace {

bool sul_bordo(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

// Bit of (f, r), or nothing off the board.
uint64_t bit_fr(int f, int r) { return sul_bordo(f, r) ? 1ULL << QUADRETTO(f, r) : 0; }

int cheb(int a, int b) {
    return massimo(assoluto(COLONNA(a) - COLONNA(b)), assoluto(TRAVERSA(a) - TRAVERSA(b)));
}

// Ranks lo..hi (clipped) of the given files.
uint64_t traverse(int lo, int hi) {
    uint64_t b = 0;
    for (int r = massimo(lo, 0); r <= minimo(hi, 7); r++) b |= 0xffULL << (8 * r);
    return b;
}
uint64_t colonna(int f) { return f >= 0 && f < 8 ? 0x0101010101010101ULL << f : 0; }

// Squares along a ray from (f, r), excluding the start.
uint64_t raggio(int f, int r, int df, int dr) {
    uint64_t b = 0;
    for (f += df, r += dr; sul_bordo(f, r); f += df, r += dr) b |= bit_fr(f, r);
    return b;
}

// The squares of the line through q in direction d, in the order that the
// rotated occupancy stores them.
int linea(int d, int q, int* quadretti) {
    int f = COLONNA(q), r = TRAVERSA(q), n = 0;
    for (int i = 0; i < 64; i++) {
        int fi = COLONNA(i), ri = TRAVERSA(i);
        bool sulla = d == 0 ? fi + ri == f + r : d == 1 ? fi - ri == f - r : d == 2 ? ri == r : fi == f;
        if (sulla) quadretti[n++] = i;
    }
    // Square order runs up the ranks; the anti-diagonal is stored file
    // ascending (rank descending) and the file eighth rank first.
    if (d == 0 || d == 3)
        for (int a = 0, b = n - 1; a < b; a++, b--) {
            int t = quadretti[a];
            quadretti[a] = quadretti[b];
            quadretti[b] = t;
        }
    return n;
}

void iniz_linee() {
    for (int q = 0; q < 64; q++) {
        // The single-square diagonals would need a shift of 64; any shift
        // works there because every entry of their table is empty.
        linea_turno[0][q] = minimo(TURNO[sinistro45[q]], 63);
        linea_turno[1][q] = minimo(TURNO[retto45[q]], 63);
        linea_turno[2][q] = 8 * TRAVERSA(q) + 1;
        linea_turno[3][q] = 8 * COLONNA(q) + 1;
    }
    for (int d = 0; d < 4; d++)
        for (int q = 0; q < 64; q++) {
            int sq[8];
            int L = linea(d, q, sq), p = 0;
            while (sq[p] != q) p++;
            for (int k = 0; k < 64; k++) {
                auto bloccato = [&](int pos) { return pos >= 1 && pos <= L - 2 && (k >> (pos - 1)) & 1; };
                uint64_t b = 0;
                for (int i = p - 1; i >= 0; i--) {
                    b |= 1ULL << sq[i];
                    if (bloccato(i)) break;
                }
                for (int i = p + 1; i < L; i++) {
                    b |= 1ULL << sq[i];
                    if (bloccato(i)) break;
                }
                linea_obscura[d][q][k] = b;
            }
        }
}

void iniz_coppie() {
    for (int a = 0; a < 64; a++)
        for (int b = 0; b < 64; b++) {
            int fa = COLONNA(a), ra = TRAVERSA(a), fb = COLONNA(b), rb = TRAVERSA(b);
            int dir = LINEA_NESSUNA;
            if (a != b) {
                if (fa + ra == fb + rb) dir = 0;
                else if (fa - ra == fb - rb) dir = 1;
                else if (ra == rb) dir = 2;
                else if (fa == fb) dir = 3;
            }
            indice_linea[a][b] = (int8_t)dir;

            uint64_t bit_b = 1ULL << b;
            if (dir == LINEA_NESSUNA) {
                INTERPOSIZIONE[a][b] = bit_b;
                EVASIONE[a][b] = a == b ? 0 : attaco_re[a];
                continue;
            }
            int df = segno(fb - fa), dr = segno(rb - ra);
            uint64_t tra = bit_b;
            for (int f = fa + df, r = ra + dr; QUADRETTO(f, r) != b; f += df, r += dr) tra |= bit_fr(f, r);
            INTERPOSIZIONE[a][b] = tra;

            uint64_t e = attaco_re[a] & ~bit_fr(fa - df, ra - dr);
            uint64_t verso = bit_fr(fa + df, ra + dr);
            if (verso != bit_b) e &= ~verso;
            EVASIONE[a][b] = e;
        }
}

void iniz_quadrati() {
    for (int q = 0; q < 64; q++) {
        int f = COLONNA(q), r = TRAVERSA(q);
        quadretto_fisso[q] = 1ULL << q;
        quadretto_libero[q] = ~quadretto_fisso[q];
        sinistro90_fisso[q] = 1ULL << sinistro90[q];
        sinistro45_fisso[q] = 1ULL << sinistro45[q];
        retto45_fisso[q] = 1ULL << retto45[q];
        sinistro90_reset[q] = ~sinistro90_fisso[q];
        sinistro45_reset[q] = ~sinistro45_fisso[q];
        retto45_reset[q] = ~retto45_fisso[q];

        static const int salti[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        uint64_t c = 0, k = 0;
        for (auto& s : salti) c |= bit_fr(f + s[0], r + s[1]);
        for (int df = -1; df <= 1; df++)
            for (int dr = -1; dr <= 1; dr++)
                if (df || dr) k |= bit_fr(f + df, r + dr);
        attaco_cavallo[q] = c;
        attaco_re[q] = k;
        attaco_pedone_bianco[q] = bit_fr(f - 1, r - 1) | bit_fr(f + 1, r - 1);
        attaco_pedone_nero[q] = bit_fr(f - 1, r + 1) | bit_fr(f + 1, r + 1);

        uint64_t ne = raggio(f, r, 1, 1), se = raggio(f, r, 1, -1);
        uint64_t no = raggio(f, r, -1, 1), so = raggio(f, r, -1, -1);
        diagonale[q] = ne | se | no | so;
        ortogonale[q] = (traverse(r, r) | colonna(f)) & ~(1ULL << q);
        non_diagonale[q] = ~diagonale[q];
        non_ortogonale[q] = ~ortogonale[q];
        diagonale_lungo[q] = f <= 3 ? ne | se : no | so;
    }
}

void iniz_pedoni() {
    for (int i = 0; i < 8; i++) {
        pila_traversa[i] = 0xffULL << (8 * i);
        pila_colonna[i] = colonna(i);
        colonna_isolata[i] = colonna(i - 1) | colonna(i + 1);
        colonnas_sinistras[i] = colonnas_rettas[i] = 0;
        for (int f = 0; f < i; f++) colonnas_sinistras[i] |= colonna(f);
        for (int f = i + 1; f < 8; f++) colonnas_rettas[i] |= colonna(f);
        anteriore_bianco[i] = traverse(i + 1, 7);
        anteriore_nero[i] = traverse(0, i - 1);
        non_anteriore_bianco[i] = ~anteriore_bianco[i];
        non_anteriore_nero[i] = ~anteriore_nero[i];
    }
    for (int q = 0; q < 64; q++) {
        int f = COLONNA(q), r = TRAVERSA(q);
        uint64_t tre = colonna(f - 1) | colonna(f) | colonna(f + 1);
        uint64_t lati = colonna(f - 1) | colonna(f + 1);
        DOPPIO[q] = colonna(f) & ~(1ULL << q);
        colonna_aperta_bianca[q] = colonna(f) & traverse(r + 1, 7);
        colonna_aperta_nera[q] = colonna(f) & traverse(0, r - 1);
        pedone_libero_bianco[q] = tre & traverse(r + 1, 7);
        pedone_libero_nero[q] = tre & traverse(0, r - 1);
        pedone_protetto_bianco[q] = lati & traverse(0, r);
        pedone_protetto_nero[q] = lati & traverse(r, 7);
        pedone_connesso[q] = lati & traverse(r - 2, r + 2);
        ovest2[q] = f >= 2 ? 1ULL << (q - 2) : 0;

        // Files the king must stand on to escort the pawn home.
        uint64_t guida = f == 0 ? colonna(1) : f == 7 ? colonna(6) : tre;
        bianco_guido[q] = r == 4 ? guida & traverse(6, 6) : r >= 5 ? guida & traverse(6, 7) : 0;
        nero_guido[q] = r == 3 ? guida & traverse(1, 1) : r <= 2 ? guida & traverse(0, 1) : 0;

        // Pawn race: squares from which the defending king is too late.
        int s_bianco = r == 1 ? q + 8 : q, s_nero = r == 6 ? q - 8 : q;
        int Q_bianco = QUADRETTO(f, 7), Q_nero = QUADRETTO(f, 0);
        int n_bianco = cheb(s_bianco, Q_bianco), n_nero = cheb(s_nero, Q_nero);
        uint64_t a = 0, b = 0, c = 0, d = 0;
        for (int t = 0; t < 64; t++) {
            uint64_t bit = 1ULL << t;
            if (cheb(t, Q_bianco) > n_bianco) a |= bit;
            if (cheb(t, Q_bianco) > n_bianco + 1) b |= bit;
            if (cheb(t, Q_nero) > n_nero) c |= bit;
            if (cheb(t, Q_nero) > n_nero + 1) d |= bit;
        }
        quadrante_nero_mossa_bianca[q] = a;
        quadrante_nero_mossa_nera[q] = b;
        quadrante_bianco_mossa_nera[q] = c;
        quadrante_bianco_mossa_bianca[q] = d;
    }
}

uint64_t chiave() {
    uint64_t k = 0;
    for (int i = 0; i < 4; i++) k = (k << 16) | random16bits();
    return k;
}

}  // namespace

uint16_t random16bits() {
    rand0 = rand0 * 0x79a51220a173d66dULL + 0x499602d3ULL;
    return (uint16_t)((rand0 >> 32) & 0xffff);
}

void zob_iniz() {
    rand0 = 1;  // same keys on every call
    zobrist_mossa_bianca = chiave();
    zobrist_oo[0] = 0;
    for (int i = 1; i < 16; i <<= 1) zobrist_oo[i] = chiave();
    for (int i = 1; i < 16; i++)
        if (i & (i - 1)) zobrist_oo[i] = zobrist_oo[i & (i - 1)] ^ zobrist_oo[i & -i];
    for (int c = 0; c < 16; c++)
        for (int q = 0; q < 64; q++) ZOBRIST[c][q] = chiave();
    for (int i = 0; i < 8; i++) zobrist_ep[i] = chiave();
}

void pila_inizializzazione() {
    iniz_quadrati();
    iniz_linee();
    iniz_coppie();  // reads attaco_re
    iniz_pedoni();
    zob_iniz();
}
