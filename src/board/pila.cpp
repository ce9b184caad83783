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

// Turns files into runs of eight consecutive bits, eighth rank first: a8 goes to 0, a1 to 7, h1 to
// 63.
constexpr uint8_t calcola_sinistro90(int q) { return (uint8_t)(8 * COLONNA(q) + 7 - TRAVERSA(q)); }
// The sum d of file and rank names the anti-diagonal, and the subtraction gives the place on it,
// since those beyond the longest start at file d - 7. e4 has d = 7 and goes to 28 + 4 = 32; h2 has
// d = 8 and goes to 36 + 7 - 1 = 42.
constexpr uint8_t calcola_sinistro45(int q) {
    int f = COLONNA(q), d = COLONNA(q) + TRAVERSA(q);
    return (uint8_t)(inizio_diagonale[d] + f - massimo(0, d - 7));
}
// Same packing for the other diagonals, numbered from h1 (0) to a8 (14). e4 has e = 6, whose first
// square is b1, so it goes to 21 + 4 - 1 = 24.
constexpr uint8_t calcola_retto45(int q) {
    int f = COLONNA(q), e = 7 - COLONNA(q) + TRAVERSA(q);
    return (uint8_t)(inizio_diagonale[e] + f - massimo(0, 7 - e));
}
// Finds the diagonal that holds packed index i and returns the shift that drops its first square,
// leaving the inner squares from bit 0. Index 32 lies on the diagonal starting at 28, so the
// result is 29.
constexpr int32_t calcola_turno(int i) {
    int d = 14;
    while (inizio_diagonale[d] > i) d--;
    return inizio_diagonale[d] + 1;
}

}  // namespace

// Expands to 64 constant calls, so the four tables below are ready before any start-up code runs.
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
uint64_t sinistro90_fisso[64];
uint64_t sinistro90_reset[64];

uint64_t attaco_cavallo[64];
uint64_t attaco_re[64];
uint64_t attaco_pedone_bianco[64];
uint64_t attaco_pedone_nero[64];

tipo_magia magia_alfiere[64];
uint64_t diagonale_linea[2][64];
int32_t linea_turno[4][64];
// Indexed by direction, square and the six occupancy bits of the line's inner squares. Directions
// are 0 anti-diagonal, 1 diagonal, 2 rank, 3 file, as in linea_turno and indice_linea.
uint64_t linea_obscura[4][64][64];
int8_t indice_linea[64][64];
// From a, excluded, to b, included; for squares not on a common line it holds b alone.
uint64_t INTERPOSIZIONE[64][64];
// King steps from a that leave the line of a slider on b, or capture it when it is adjacent.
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

// Generator state, advanced by every random16bits call.
uint64_t rand0 = 1;
uint64_t zobrist_mossa_bianca;
uint64_t zobrist_oo[16];
uint64_t zobrist_ep[8];
uint64_t ZOBRIST[16][64];

namespace {

// True for every square of the board, not only those on its edge.
bool sul_bordo(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

// Bit of (f, r), or nothing off the board.
uint64_t bit_fr(int f, int r) { return sul_bordo(f, r) ? 1ULL << QUADRETTO(f, r) : 0; }

// Number of steps a king needs on an empty board: a1 to c4 is max(2, 3) = 3.
int cheb(int a, int b) {
    return massimo(assoluto(COLONNA(a) - COLONNA(b)), assoluto(TRAVERSA(a) - TRAVERSA(b)));
}

// Ranks lo..hi (clipped) of the given files.
uint64_t traverse(int lo, int hi) {
    // A range wholly off the board, such as traverse(8, 7), gives the empty set, so callers need
    // no test for the first or last rank.
    uint64_t b = 0;
    for (int r = massimo(lo, 0); r <= minimo(hi, 7); r++) b |= 0xffULL << (8 * r);
    return b;
}
// Files -1 and 8 give the empty set, which lets callers ask for both neighbours of an edge file.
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
    // Returns the number of squares, at most 8, so the caller's array needs eight places.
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

// Multipliers that send every occupancy of a square's bishop mask to a slot
// of its own (or to one shared with an equal attack set): found once by a
// search over sparse random numbers and fixed here, so that start-up only
// fills the table.
constexpr uint64_t magico_alfiere[64] = {
0xa010041108003100ULL, 0x006082020a002900ULL, 0x6810010619200000ULL, 0x08281a0520000408ULL,
0x0001104001000400ULL, 0x0018901008048400ULL, 0x00040a0210245280ULL, 0x000200210808a402ULL,
0x9140048410821200ULL, 0x0800091010820041ULL, 0x20504804832202c0ULL, 0x0100091401081000ULL,
0x8021011140000012ULL, 0x0810020804450400ULL, 0x208b0542109008a2ULL, 0x0080084a08040204ULL,
0x0040e2a80811244cULL, 0x2505022008008108ULL, 0x0430220100420040ULL, 0x010a040420220040ULL,
0x1105000290400000ULL, 0x0093001200822120ULL, 0x4000a62048043004ULL, 0x280120048a015004ULL,
0x006090002a020814ULL, 0x44042000240800d0ULL, 0x01102800040a4400ULL, 0x1004080080220040ULL,
0x0001001011004024ULL, 0x0010044000805040ULL, 0x0914041200820100ULL, 0x0004821012821480ULL,
0x0024040500c05021ULL, 0x0088611002080200ULL, 0x0116080a00040020ULL, 0x4000020080080080ULL,
0x2450450140840040ULL, 0x0000880201484100ULL, 0x0222020404020092ULL, 0x8081110600002e00ULL,
0x2842101105000801ULL, 0x1100809008001025ULL, 0x00020202221c0400ULL, 0x0422014022009020ULL,
0x0210046102100c00ULL, 0xc004008082029102ULL, 0x00aa461801101200ULL, 0x0404080080201108ULL,
0x020542108c205002ULL, 0x0410544804100100ULL, 0x0040910841100000ULL, 0x0400200042021100ULL,
0x00004204850400c0ULL, 0x0200100410a42102ULL, 0x1040020801210102ULL, 0x0805040410420000ULL,
0x2884804130100200ULL, 0x800c262201242000ULL, 0x1058000194108800ULL, 0x0014221054420204ULL,
0x0104000012a02200ULL, 0x0200881003300100ULL, 0x0140400202840100ULL, 0x0402020801010201ULL,};

// 5248 slots: 2 to the number of mask squares, summed over the squares.
uint64_t alfiere_tavola[5248];

// Squares along the diagonal steps from q up to and including the first
// occupied one.
uint64_t raggi_diagonali(int q, uint64_t occ) {
    static const int passi[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    uint64_t b = 0;
    for (auto& p : passi)
        for (int f = COLONNA(q) + p[0], r = TRAVERSA(q) + p[1]; f >= 0 && f < 8 && r >= 0 && r < 8;
             f += p[0], r += p[1]) {
            // The blocker is added before the loop stops, so the set includes it whichever side it
            // belongs to.
            b |= 1ULL << QUADRETTO(f, r);
            if ((occ >> QUADRETTO(f, r)) & 1) break;
        }
    return b;
}

// A man on the last square of a ray changes nothing, so the mask leaves out
// the board's edge.
void iniz_alfieri() {
    constexpr uint64_t BORDO = 0xff818181818181ffULL;
    uint64_t* t = alfiere_tavola;
    for (int q = 0; q < 64; q++) {
        tipo_magia& M = magia_alfiere[q];
        M.maschera = raggi_diagonali(q, 0) & ~BORDO;
        M.magico = magico_alfiere[q];
        // Keeps as many top bits of the product as the mask has squares: a1 has the six squares b2
        // to g7, so the shift is 58 and the square owns 64 slots.
        M.sposta = (uint32_t)(64 - POPCNT(M.maschera));
        M.tavola = t;
        uint64_t b = 0;
        // Visits each subset of the mask once. The subtraction carries through the bits outside
        // it: mask 101 gives 000, 001, 100, 101, then 000 again. The test comes last because the
        // empty set is both the first subset and the end mark.
        do {
            t[(b * M.magico) >> M.sposta] = raggi_diagonali(q, b);
            b = (b - M.maschera) & M.maschera;
        } while (b);
        // The squares' slots follow one another without gaps, which is why the table size is the
        // exact sum.
        t += 1ULL << (64 - M.sposta);
        // Each diagonal's squares: its line's attack set over an empty board.
        for (int d = 0; d < 2; d++) diagonale_linea[d][q] = linea_obscura[d][q][0];
    }
}

void iniz_linee() {
    for (int q = 0; q < 64; q++) {
        // The single-square diagonals would need a shift of 64; any shift
        // works there because every entry of their table is empty.
        linea_turno[0][q] = minimo(TURNO[sinistro45[q]], 63);
        linea_turno[1][q] = minimo(TURNO[retto45[q]], 63);
        // The extra 1 skips the a-file square, so the inner squares b to g become bits 0 to 5.
        linea_turno[2][q] = 8 * TRAVERSA(q) + 1;
        // Used on the rotated occupancy, where a file is one run of eight bits; the extra 1 skips
        // the eighth rank.
        linea_turno[3][q] = 8 * COLONNA(q) + 1;
    }
    for (int d = 0; d < 4; d++)
        for (int q = 0; q < 64; q++) {
            int sq[8];
            int L = linea(d, q, sq), p = 0;
            while (sq[p] != q) p++;
            for (int k = 0; k < 64; k++) {
                // Bit pos - 1 of k stands for place pos. The end squares never block, as nothing
                // lies beyond them. On a line of four squares only bits 0 and 1 count, so entries
                // that differ in higher bits are equal and stray neighbouring bits do no harm.
                auto bloccato = [&](int pos) { return pos >= 1 && pos <= L - 2 && (k >> (pos - 1)) & 1; };
                uint64_t b = 0;
                // Walks outwards from q, first towards the start of the line and then towards its
                // end, keeping the first blocker on each side.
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
                // No square can be stepped into between unaligned squares, as with a knight's
                // check, so capturing on b is all that remains.
                INTERPOSIZIONE[a][b] = bit_b;
                EVASIONE[a][b] = a == b ? 0 : attaco_re[a];
                continue;
            }
            // Unit step from a towards b; the squares share a line, so the walk below always
            // arrives at b.
            int df = segno(fb - fa), dr = segno(rb - ra);
            uint64_t tra = bit_b;
            for (int f = fa + df, r = ra + dr; QUADRETTO(f, r) != b; f += df, r += dr) tra |= bit_fr(f, r);
            INTERPOSIZIONE[a][b] = tra;

            // The square behind the king stays on the slider's ray once the king has moved, so it
            // is no escape. bit_fr yields nothing if it is off the board.
            uint64_t e = attaco_re[a] & ~bit_fr(fa - df, ra - dr);
            uint64_t verso = bit_fr(fa + df, ra + dr);
            // An adjacent b stays in the set because the king may capture there. King e1 and
            // checker e8 leave d1, f1, d2 and f2; king e4 and checker e5 lose only e3.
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
        sinistro90_reset[q] = ~sinistro90_fisso[q];

        static const int salti[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        uint64_t c = 0, k = 0;
        // Working with file and rank lets bit_fr discard jumps off the board, which square offsets
        // would wrap to the other side.
        for (auto& s : salti) c |= bit_fr(f + s[0], r + s[1]);
        for (int df = -1; df <= 1; df++)
            for (int dr = -1; dr <= 1; dr++)
                if (df || dr) k |= bit_fr(f + df, r + dr);
        attaco_cavallo[q] = c;
        attaco_re[q] = k;
        // Seen from the target: the squares from which a white pawn attacks q, so e4 gives d3 and
        // f3. The black table gives d5 and f5.
        attaco_pedone_bianco[q] = bit_fr(f - 1, r - 1) | bit_fr(f + 1, r - 1);
        attaco_pedone_nero[q] = bit_fr(f - 1, r + 1) | bit_fr(f + 1, r + 1);

        uint64_t ne = raggio(f, r, 1, 1), se = raggio(f, r, 1, -1);
        uint64_t no = raggio(f, r, -1, 1), so = raggio(f, r, -1, -1);
        diagonale[q] = ne | se | no | so;
        ortogonale[q] = (traverse(r, r) | colonna(f)) & ~(1ULL << q);
        non_diagonale[q] = ~diagonale[q];
        non_ortogonale[q] = ~ortogonale[q];
        // Keeps the two diagonal rays towards the farther side edge: rightwards from files a to d,
        // leftwards from e to h.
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
        // Ranks strictly ahead of rank i for each colour; empty for White at i = 7 and for Black
        // at i = 0.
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
        // Squares where an enemy pawn could block or capture this one on its way: for e4, files d
        // to f on ranks 5 to 8.
        pedone_libero_bianco[q] = tre & traverse(r + 1, 7);
        pedone_libero_nero[q] = tre & traverse(0, r - 1);
        // Neighbouring files, from the pawn's own rank back to its own side's first rank.
        pedone_protetto_bianco[q] = lati & traverse(0, r);
        pedone_protetto_nero[q] = lati & traverse(r, 7);
        // Neighbouring files within two ranks either way, clipped at the board's edge.
        pedone_connesso[q] = lati & traverse(r - 2, r + 2);
        // Without the file test a2 (8) would wrap to g1 (6).
        ovest2[q] = f >= 2 ? 1ULL << (q - 2) : 0;

        // Files the king must stand on to escort the pawn home.
        uint64_t guida = f == 0 ? colonna(1) : f == 7 ? colonna(6) : tre;
        // A pawn on e5 gets d7, e7 and f7; from the sixth rank on, the eighth rank counts too. A
        // rook pawn has only the file beside it, so a6 gives b7 and b8. Earlier ranks get the
        // empty set.
        bianco_guido[q] = r == 4 ? guida & traverse(6, 6) : r >= 5 ? guida & traverse(6, 7) : 0;
        nero_guido[q] = r == 3 ? guida & traverse(1, 1) : r <= 2 ? guida & traverse(0, 1) : 0;

        // Pawn race: squares from which the defending king is too late.
        int s_bianco = r == 1 ? q + 8 : q, s_nero = r == 6 ? q - 8 : q;
        int Q_bianco = QUADRETTO(f, 7), Q_nero = QUADRETTO(f, 0);
        // Pawn moves left to promotion. A pawn on its starting rank is counted from one square
        // further on, as its double step saves a move: from a2 it takes 5.
        int n_bianco = cheb(s_bianco, Q_bianco), n_nero = cheb(s_nero, Q_nero);
        uint64_t a = 0, b = 0, c = 0, d = 0;
        for (int t = 0; t < 64; t++) {
            uint64_t bit = 1ULL << t;
            // With the pawn's side to move, the king catches it from n steps away or fewer. With
            // the king's side to move it gains a step, hence n + 1: against a pawn on e5, n is 3,
            // so the king is late from distance 4 or 5 respectively.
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

// Joins four 16-bit draws into one key, the first draw ending in the top bits.
uint64_t chiave() {
    uint64_t k = 0;
    for (int i = 0; i < 4; i++) k = (k << 16) | random16bits();
    return k;
}

}  // namespace

uint16_t random16bits() {
    // The product wraps modulo 2^64 by design. Bits 32 to 47 are returned because the lowest bits
    // of such a generator repeat with short periods.
    rand0 = rand0 * 0x79a51220a173d66dULL + 0x499602d3ULL;
    return (uint16_t)((rand0 >> 32) & 0xffff);
}

// The order of the draws decides every key, so adding or moving one changes all the keys drawn
// after it.
void zob_iniz() {
    rand0 = 1;  // same keys on every call
    zobrist_mossa_bianca = chiave();
    // No rights add nothing to a key, so xoring with the entry for an empty change leaves it as it
    // was.
    zobrist_oo[0] = 0;
    for (int i = 1; i < 16; i <<= 1) zobrist_oo[i] = chiave();
    // A set's key is the xor of its single rights' keys: entry 6 is entry 4 ^ entry 2. Ascending
    // order matters, since the set without its lowest bit must already be filled.
    for (int i = 1; i < 16; i++)
        if (i & (i - 1)) zobrist_oo[i] = zobrist_oo[i & (i - 1)] ^ zobrist_oo[i & -i];
    for (int c = 0; c < 16; c++)
        for (int q = 0; q < 64; q++) ZOBRIST[c][q] = chiave();
    for (int i = 0; i < 8; i++) zobrist_ep[i] = chiave();
}

// Must run before arrocco_schema, which reads the square masks and the castling and piece keys
// filled here.
void pila_inizializzazione() {
    iniz_quadrati();
    iniz_linee();
    iniz_alfieri();  // reads linea_obscura
    iniz_coppie();  // reads attaco_re
    iniz_pedoni();
    zob_iniz();
}
