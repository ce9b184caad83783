// Core vocabulary of the engine: squares, pieces, moves, the position record
// and its per-ply records, score conventions, and the global geometric tables
// and hash keys that every subsystem reads.
#pragma once
#include <atomic>
#include <cstdint>
#include <pthread.h>

#include "bits.h"

// ---------------------------------------------------------------- squares
enum conto_quadrettos : int {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8
};
enum conto_colonnas : int { CA, CB, CC, CD, CE, CF, CG, CH };
enum conto_traversas : int { T1, T2, T3, T4, T5, T6, T7, T8 };

constexpr int COLONNA(int q) { return q & 7; }
constexpr int TRAVERSA(int q) { return q >> 3; }
constexpr int QUADRETTO(int f, int r) { return 8 * r + f; }

// A1 is dark.
constexpr uint64_t QUADRETTI_SCURI = 0xaa55aa55aa55aa55ULL;
constexpr uint64_t QUADRETTI_CHIARI = ~QUADRETTI_SCURI;

// ---------------------------------------------------------------- pieces
// Index 0 and 8 double as "all pieces of that colour" for the bitboards;
// in the board array 0 is an empty square and 8 never appears.
enum conto_pezzos : int {
    conto_occupato_bianco = 0,
    conto_pedone_bianco = 1,
    conto_cavallo_bianco = 2,
    conto_re_bianco = 3,
    conto_chiaro_bianco = 4,
    conto_scuro_bianco = 5,
    conto_torre_bianco = 6,
    conto_donna_bianca = 7,
    conto_occupato_nero = 8,
    conto_pedone_nero = 9,
    conto_cavallo_nero = 10,
    conto_re_nero = 11,
    conto_chiaro_nero = 12,
    conto_scuro_nero = 13,
    conto_torre_nero = 14,
    conto_donna_nera = 15
};
// Short names used throughout the engine.
constexpr int occupato_bianco = conto_occupato_bianco;
constexpr int pedone_bianco = conto_pedone_bianco;
constexpr int cavallo_bianco = conto_cavallo_bianco;
constexpr int re_bianco = conto_re_bianco;
constexpr int chiaro_bianco = conto_chiaro_bianco;
constexpr int scuro_bianco = conto_scuro_bianco;
constexpr int torre_bianco = conto_torre_bianco;
constexpr int donna_bianca = conto_donna_bianca;
constexpr int occupato_nero = conto_occupato_nero;
constexpr int pedone_nero = conto_pedone_nero;
constexpr int cavallo_nero = conto_cavallo_nero;
constexpr int re_nero = conto_re_nero;
constexpr int chiaro_nero = conto_chiaro_nero;
constexpr int scuro_nero = conto_scuro_nero;
constexpr int torre_nero = conto_torre_nero;
constexpr int donna_nera = conto_donna_nera;

// ---------------------------------------------------------------- moves
// 16 bits: target 0-5, origin 6-11, special code 12-14, marker bit 15.
constexpr uint32_t flag_arrocco = 0x1000;
// Castling of a right whose king or rook does not start on the usual square
// (Chess960): the king takes its own rook, target = the rook's square.
constexpr uint32_t flag_arrocco960 = 0x2000;
constexpr uint32_t flag_en_passant = 0x3000;
constexpr uint32_t flag_promozione_cavallo = 0x4000;
constexpr uint32_t flag_promozione_alfiere = 0x5000;
constexpr uint32_t flag_promozione_torre = 0x6000;
constexpr uint32_t flag_promozione_donna = 0x7000;

constexpr int MOSSA_A(uint32_t m) { return m & 63; }
constexpr int MOSSA_DA(uint32_t m) { return (m >> 6) & 63; }
constexpr uint32_t MOSSA_SPECIALE(uint32_t m) { return m & 0x7000; }
constexpr bool MOSSA_PROMOZIONE(uint32_t m) { return (m & 0x7000) > 0x3fff; }
constexpr bool MOSSA_ARROCCO(uint32_t m) { return (m & 0x7000) == flag_arrocco; }
constexpr bool MOSSA_ARROCCO960(uint32_t m) { return (m & 0x7000) == flag_arrocco960; }
constexpr bool MOSSA_EP(uint32_t m) { return (m & 0x7000) == flag_en_passant; }

// A list entry: move in the low 16 bits, ordering key in the high 16 bits.
// Lists end with an entry equal to 0.
struct tipo_lista_mossa {
    uint32_t mossa;
};

// Castling rights. Right number i (bit 1 << i) belongs to colour i >> 1 and
// castles long when i is odd.
enum conto_arrocco : uint8_t { ooK = 1, ooQ = 2, ook = 4, ooq = 8 };

// The castling layout of a game, fixed when the position is set up. For the
// usual array (king on e1/e8, rooks in the corners) it holds the constants
// standard chess always used; a right whose king or rook starts elsewhere
// (Chess960) castles with flag_arrocco960. The king always lands on g1 or c1
// and the rook on f1 or d1 (g8, c8, f8, d8 for Black).
struct tipo_arrocco_schema {
    uint8_t conserva[64];   // rights kept when a move touches the square
    uint64_t chiave[16];    // key of each set of rights
    uint64_t vuoto[4];      // per right: squares that must be empty
    uint64_t sicuro[4];     // per right: squares the enemy may not attack
    uint16_t mossa[4];      // per right: the castling move (no key)
    uint8_t torre[4];       // per right: the rook's square
    uint8_t standard;       // rights that castle as the king's two-square move
};

// ---------------------------------------------------------------- material
// Per-piece contribution to the material key (index in bits 8-30, phase in
// bits 0-7); kings and the occupancy codes weigh nothing.
constexpr uint32_t valu_materiale[16] = {
    0, 0x144000, 0x24001, 0, 0x2401, 0x4801, 0x403, 0x106,
    0, 0xb64000, 0x6c001, 0, 0x9001, 0x12001, 0xc03, 0x206};
// Set in the material key while the index does not describe the material.
constexpr uint32_t MATERIALE_TRABOCCO = 0x80000000u;

// ---------------------------------------------------------------- packed pairs
// opening * 65536 + endgame in one int32.
constexpr int32_t S(int32_t apertura, int32_t finale) {
    return (int32_t)((uint32_t)apertura * 65536u + (uint32_t)finale);
}
constexpr int32_t finale_valu(int32_t v) { return (int16_t)(uint16_t)(v & 0xffff); }
constexpr int32_t apertura_valu(int32_t v) { return (v >> 16) + (finale_valu(v) < 0 ? 1 : 0); }

// ---------------------------------------------------------------- scores
constexpr int32_t VALU_MATTO = 30000;          // height - 30000 when mated
constexpr int32_t VALU_MATTO_STAMPA = 28976;   // beyond this a score prints as a mate
constexpr int32_t VALU_MATTO_RADICE = 25000;   // beyond this the root treats it as mate
// An endgame-table win, less the height: above every evaluation, below every
// mate score, and never printed as a mate.
constexpr int32_t VALU_TB_VINTO = 20000;
constexpr int32_t VALU_NESSUNO = -32750;       // best value before any move is searched
constexpr int32_t VALU_ESATTO = 32767;         // bounds of the final report
// Full evaluation window.
constexpr int32_t VALU_MINIMO_PIENO = -0x7fff0000;
constexpr int32_t VALU_MASSIMO_PIENO = 0x7fff0000;

// ---------------------------------------------------------------- records
// Game history plus the deepest search path must fit in the per-ply records
// and the repetition stack: the "position" command accepts at most
// PARTITA_MASSIMA plies, and a search path never exceeds 256 plies beyond it.
constexpr int PARTITA_MASSIMA = 8192;
constexpr int DINAMICO_SIZE = PARTITA_MASSIMA + 1024;

struct tipo_dinamico {
    uint64_t Zobrist;
    uint64_t ZobristPedone;
    uint32_t materiale;
    int32_t statico;
    uint8_t arrocco;
    uint8_t mossa50;
    uint8_t en_passant;
    uint8_t cattura;
    uint64_t attacco_bianco;
    uint64_t attacco_nero;
    uint64_t bianco_xray;
    uint64_t nero_xray;
    int32_t valu;
    int32_t valu_posizionale;
    uint16_t uccisore_uno;
    uint16_t uccisore_due;
    uint16_t mossa;
    uint8_t pigro;
    uint8_t pietras_salvas;
    uint8_t pietras;
    uint64_t bianco_re_scacco;
    uint64_t nero_re_scacco;
};

struct SPLITPUNKT;

// ---------------------------------------------------------------- thread fields
// A value that other search threads read while one thread writes it, used
// like a plain field: relaxed loads and stores keep that defined and compile
// to plain moves, so the owner's "nodes++" in make costs nothing extra.
// Compound updates are a load and a store, not atomic read-modify-write: two
// threads updating at once may lose one update, which only the shared tables
// risk (and accept); a node count has a single writer.
template <class T>
struct Rilassato {
    std::atomic<T> v;
    operator T() const { return v.load(std::memory_order_relaxed); }
    Rilassato& operator=(T x) {
        v.store(x, std::memory_order_relaxed);
        return *this;
    }
    Rilassato& operator=(const Rilassato&) = delete;
    Rilassato& operator|=(T x) { return *this = (T)(*this | x); }
    Rilassato& operator&=(T x) { return *this = (T)(*this & x); }
    Rilassato& operator+=(T x) { return *this = (T)(*this + x); }
    Rilassato& operator-=(T x) { return *this = (T)(*this - x); }
    Rilassato& operator++() { return *this += 1; }
    Rilassato& operator--() { return *this -= 1; }
    T operator++(int) {
        const T o = *this;
        *this = (T)(o + 1);
        return o;
    }
    T operator--(int) {
        const T o = *this;
        *this = (T)(o - 1);
        return o;
    }
};

// A thread's node count: written by its owner, summed by the status line.
using tipo_contatore = Rilassato<uint64_t>;

// A value on a cache line of its own: one thread writes it all the time, and
// whatever shared the line would move between the cores with it.
template <class T>
struct alignas(64) tipo_riga_sola {
    T v;
};

// Most search threads of the parallel search; also the number of per-thread
// rows of the history, gain and evaluation-cache tables.
constexpr int SMP_CPUS = 64;

struct tipo_posizione {
    uint8_t qu[64];
    uint64_t bitbordo[16];
    uint64_t occupato_nero_bianco;
    uint64_t occupato_sinistro90;
    uint8_t xray_bianco_lista[64];
    uint8_t xray_nero_lista[64];
    uint8_t bianco_en_mossa;
    uint8_t bianco_re_quadretto;
    uint8_t nero_re_quadretto;
    uint8_t height;
    tipo_arrocco_schema arrocco;
    tipo_dinamico* DIN;
    tipo_dinamico* din_iniz;
    uint64_t MUCCHIO[DINAMICO_SIZE];
    uint64_t mucchio_altezzo;
    uint64_t cpu;
    tipo_contatore nodes;
    std::atomic<uint8_t> halt;         // set by other threads to stop this one
    uint8_t used;
    pthread_mutex_t padlock;
    std::atomic<int32_t> child_count;  // polled without a lock by the waiting splitter
    tipo_posizione* parent;
    tipo_posizione* children[SMP_CPUS];
    SPLITPUNKT* splitpunkt;
};

// ---------------------------------------------------------------- colours
// Everything that differs between the two sides, fixed at compile time, so
// that each _bianco/_nero pair is one template body.
enum Colore : int { BIANCO = 0, NERO = 1 };

template <Colore C>
struct Lato {
    static constexpr Colore noi = C;
    static constexpr Colore loro = C == BIANCO ? NERO : BIANCO;
    static constexpr bool bianco = C == BIANCO;
    static constexpr int base = C == BIANCO ? 0 : 8;        // own piece codes
    static constexpr int base_loro = C == BIANCO ? 8 : 0;   // enemy piece codes
    static constexpr int occupato = base, pedone = base + 1, cavallo = base + 2, re = base + 3,
                         chiaro = base + 4, scuro = base + 5, torre = base + 6, donna = base + 7;
    static constexpr int occupato_loro = base_loro, pedone_loro = base_loro + 1,
                         cavallo_loro = base_loro + 2, re_loro = base_loro + 3,
                         chiaro_loro = base_loro + 4, scuro_loro = base_loro + 5,
                         torre_loro = base_loro + 6, donna_loro = base_loro + 7;
    static constexpr int avanti = C == BIANCO ? 8 : -8;      // one rank forward
    // Square seen from White's side: rank r of this side is rank r of White.
    static constexpr int relativo(int q) { return C == BIANCO ? q : q ^ 56; }
    static constexpr int traversa_relativa(int q) { return TRAVERSA(relativo(q)); }

    static uint64_t& attacco_noi(tipo_dinamico* D) { return C == BIANCO ? D->attacco_bianco : D->attacco_nero; }
    static uint64_t& attacco_loro(tipo_dinamico* D) { return C == BIANCO ? D->attacco_nero : D->attacco_bianco; }
    static uint64_t& re_scacco_noi(tipo_dinamico* D) { return C == BIANCO ? D->bianco_re_scacco : D->nero_re_scacco; }
    static uint64_t& re_scacco_loro(tipo_dinamico* D) { return C == BIANCO ? D->nero_re_scacco : D->bianco_re_scacco; }
    static uint64_t& xray_noi(tipo_dinamico* D) { return C == BIANCO ? D->bianco_xray : D->nero_xray; }
    static uint64_t& xray_loro(tipo_dinamico* D) { return C == BIANCO ? D->nero_xray : D->bianco_xray; }
    static uint8_t* xray_lista_noi(tipo_posizione* P) { return C == BIANCO ? P->xray_bianco_lista : P->xray_nero_lista; }
    static uint8_t* xray_lista_loro(tipo_posizione* P) { return C == BIANCO ? P->xray_nero_lista : P->xray_bianco_lista; }
    static uint8_t& re_quadretto_noi(tipo_posizione* P) { return C == BIANCO ? P->bianco_re_quadretto : P->nero_re_quadretto; }
    static uint8_t& re_quadretto_loro(tipo_posizione* P) { return C == BIANCO ? P->nero_re_quadretto : P->bianco_re_quadretto; }
};

// ---------------------------------------------------------------- tables
// Filled once at start-up by pila_inizializzazione, read-only afterwards.
constexpr int LINEA_NESSUNA = 37;

extern const uint8_t sinistro90[64];
extern const uint8_t sinistro45[64];
extern const uint8_t retto45[64];
extern const int32_t TURNO[64];
extern uint64_t pila_traversa[8];
extern uint64_t pila_colonna[8];

extern uint64_t quadretto_fisso[64];
extern uint64_t quadretto_libero[64];
extern uint64_t sinistro90_fisso[64];
extern uint64_t sinistro90_reset[64];

extern uint64_t attaco_cavallo[64];
extern uint64_t attaco_re[64];
extern uint64_t attaco_pedone_bianco[64];
extern uint64_t attaco_pedone_nero[64];

extern int32_t linea_turno[4][64];
// Bishop attacks by multiplication: the occupancy within the square's mask
// (its diagonals without their end squares) times the multiplier, shifted,
// is the slot of the attack set in `tavola`.
struct tipo_magia {
    uint64_t maschera;
    uint64_t magico;
    const uint64_t* tavola;
    uint32_t sposta;
};
extern tipo_magia magia_alfiere[64];
// The squares of each diagonal through a square, the square itself left out:
// 0 the one of equal file + rank, 1 the one of equal file - rank.
extern uint64_t diagonale_linea[2][64];
// Attack set along line d from a square for the 6-bit occupancy of the
// line's inner squares, shifted down by linea_turno from the occupancy the
// line is packed in (sinistro45, retto45, the normal one, sinistro90). The
// lookups below read the rank and file rows; the diagonals are read from
// magia_alfiere, which needs no occupancy of its own kept by make and unmake.
extern uint64_t linea_obscura[4][64][64];
extern int8_t indice_linea[64][64];
extern uint64_t INTERPOSIZIONE[64][64];
extern uint64_t EVASIONE[64][64];
extern uint64_t diagonale[64];
extern uint64_t ortogonale[64];
extern uint64_t non_diagonale[64];
extern uint64_t non_ortogonale[64];
extern uint64_t diagonale_lungo[64];

extern uint64_t DOPPIO[64];
extern uint64_t colonna_aperta_bianca[64];
extern uint64_t colonna_aperta_nera[64];
extern uint64_t pedone_libero_bianco[64];
extern uint64_t pedone_libero_nero[64];
extern uint64_t pedone_protetto_bianco[64];
extern uint64_t pedone_protetto_nero[64];
extern uint64_t pedone_connesso[64];
extern uint64_t ovest2[64];
extern uint64_t colonna_isolata[8];
extern uint64_t colonnas_sinistras[8];
extern uint64_t colonnas_rettas[8];
extern uint64_t anteriore_bianco[8];
extern uint64_t anteriore_nero[8];
extern uint64_t non_anteriore_bianco[8];
extern uint64_t non_anteriore_nero[8];
extern uint64_t bianco_guido[64];
extern uint64_t nero_guido[64];
extern uint64_t quadrante_nero_mossa_bianca[64];
extern uint64_t quadrante_nero_mossa_nera[64];
extern uint64_t quadrante_bianco_mossa_nera[64];
extern uint64_t quadrante_bianco_mossa_bianca[64];

// Hash keys.
extern uint64_t rand0;
extern uint64_t zobrist_mossa_bianca;
extern uint64_t zobrist_oo[16];
extern uint64_t zobrist_ep[8];
extern uint64_t ZOBRIST[16][64];

// Constant mixed into every pawn-and-king key.
constexpr uint64_t ZOBRIST_PEDONE_BASE = 0x74d3c012a8bf965eULL;

// ---------------------------------------------------------------- sliding attacks
// 0 and 1 the diagonals, 2 the rank, 3 the file. Both diagonals come from one
// multiplication and one load; the rank and the file take one shift, one mask
// and one load each, of the normal and the file-major occupancy.
inline uint64_t attacco_diagonale(const tipo_posizione* P, int s) {
    const tipo_magia& M = magia_alfiere[s];
    return M.tavola[((P->occupato_nero_bianco & M.maschera) * M.magico) >> M.sposta];
}
inline uint64_t attacco_linea0(const tipo_posizione* P, int s) {
    return attacco_diagonale(P, s) & diagonale_linea[0][s];
}
inline uint64_t attacco_linea1(const tipo_posizione* P, int s) {
    return attacco_diagonale(P, s) & diagonale_linea[1][s];
}
inline uint64_t attacco_linea2(const tipo_posizione* P, int s) {
    return linea_obscura[2][s][(P->occupato_nero_bianco >> linea_turno[2][s]) & 63];
}
inline uint64_t attacco_linea3(const tipo_posizione* P, int s) {
    return linea_obscura[3][s][(P->occupato_sinistro90 >> linea_turno[3][s]) & 63];
}
inline uint64_t attacco_linea(const tipo_posizione* P, int d, int s) {
    switch (d) {
    case 0: return attacco_linea0(P, s);
    case 1: return attacco_linea1(P, s);
    case 2: return attacco_linea2(P, s);
    default: return attacco_linea3(P, s);
    }
}
inline uint64_t attacco_ortogonale(const tipo_posizione* P, int s) {
    return attacco_linea2(P, s) | attacco_linea3(P, s);
}
inline uint64_t attacco_donna(const tipo_posizione* P, int s) {
    return attacco_diagonale(P, s) | attacco_ortogonale(P, s);
}

// The game position the UCI commands act on.
extern tipo_posizione ROOT_POSIZIONE0;

// ---------------------------------------------------------------- castling
// Rook squares of the usual array, by right: h1, a1, h8, a8.
inline constexpr uint8_t ARROCCO_TORRE_STANDARD[4] = {H1, A1, H8, A8};

// The castling rooks of colour C that still have their right.
template <Colore C>
inline uint64_t torri_arrocco(const tipo_posizione* P, uint8_t diritti) {
    constexpr int i = C == BIANCO ? 0 : 2;
    return ((diritti >> i) & 1 ? quadretto_fisso[P->arrocco.torre[i]] : 0) |
           ((diritti >> (i + 1)) & 1 ? quadretto_fisso[P->arrocco.torre[i + 1]] : 0);
}
