// Transposition table and PV table.
//
// Both tables are shared by every search thread without locks. Each field of
// an entry is its own relaxed atomic, so concurrent probes and stores are
// data-race-free; a probe racing with a store may see fields of two stores
// mixed, which can only give a wrong bound or a move that the validity check
// rejects before it is played. Relaxed loads and stores compile to plain
// moves.
#pragma once
#include <atomic>
#include <cstdint>

#include "motore.h"

// Flag bits of tipo_zobrist::pietras.
constexpr uint8_t ZOBRIST_BASSO = 1;            // a lower bound is present
constexpr uint8_t ZOBRIST_ALTO = 2;             // an upper bound is present
constexpr uint8_t ZOBRIST_ALTO_TAGLIATO = 4;    // upper bound from a cut node's fail low
constexpr uint8_t ZOBRIST_BASSO_TOTALE = 8;     // lower bound from an all node's fail high
constexpr uint8_t ZOBRIST_PRECISO = 16;         // exact entry, both bounds equal

struct tipo_zobrist {
    Rilassato<uint32_t> zobrist;       // high half of the key
    Rilassato<uint8_t> pietras;        // flag bits above
    Rilassato<uint8_t> anni;           // age of the last store (or cutoff)
    Rilassato<uint8_t> abisso_alto;    // depth of the upper bound, 0 = none
    Rilassato<uint8_t> abisso_basso;   // depth of the lower bound, 0 = none
    Rilassato<int16_t> valu_bassa;     // lower bound
    Rilassato<int16_t> valu_alta;      // upper bound
    Rilassato<uint16_t> mossa;         // best or refuting move, 15 bits
    Rilassato<uint16_t> _2;            // unused, zero
};
static_assert(sizeof(tipo_zobrist) == 16, "a bucket of 4 entries must fill 64 bytes");

struct tipo_zobrist_pv {
    Rilassato<uint64_t> zobrist;       // full key
    Rilassato<int32_t> valu;           // exact score
    Rilassato<uint16_t> mossa;
    Rilassato<uint8_t> abisso;
    Rilassato<uint8_t> anni;
};
static_assert(sizeof(tipo_zobrist_pv) == 16, "PV entries are 16 bytes");

constexpr int ZOBRIST_PV_SIZE = 65536;

extern tipo_zobrist* elenco_zobrist;
extern uint64_t zobrist_dimensione;   // entries, a power of two
extern uint64_t elenco_celare;        // zobrist_dimensione - 4
extern tipo_zobrist_pv elenco_zobrist_pv[ZOBRIST_PV_SIZE];
extern bool zobrist_inizializzazione_pietra;
// Search age, 0 to 255; advanced once per search, only between searches.
extern Rilassato<uint64_t> ANNI;

// The 4 entries of the position's bucket in each table.
inline tipo_zobrist* zobrist_secchio(uint64_t Z) {
    return elenco_zobrist + ((uint32_t)Z & elenco_celare);
}
inline tipo_zobrist_pv* zobrist_pv_secchio(uint64_t Z) {
    return elenco_zobrist_pv + ((uint32_t)Z & 0xfffc);
}
inline uint32_t zobrist_controllo(uint64_t Z) { return (uint32_t)(Z >> 32); }

// (Re)sizes and clears both tables and resets the age; returns the size of
// the main table in MB. Values below 1 count as 1 and values above 16384 as
// 16384; the size is the largest power of two not above the request that can
// be allocated.
int inizializzazione_zobrist(int64_t mb);
// Clears both tables and resets the age (new game).
void zobrist_libero();
// Commits the pages of a table mapped since the last call (between searches).
void zobrist_prepara();
// Next search age, 255 wraps to 0.
void anno_incremento();

void Zobrist_basso(uint64_t Z, uint32_t mossa, int abisso, int valu);
void Zobrist_alto(uint64_t Z, int abisso, int valu);
void Zobrist_basso_totale(tipo_posizione* POSIZIONE, uint32_t mossa, int abisso, int valu);
void Zobrist_alto_tagliato(tipo_posizione* POSIZIONE, int abisso, int valu);
void Zobrist_preciso(tipo_posizione* POSIZIONE, uint32_t mossa, int abisso, int valu, int PIETRAS);

// Replacement score of an entry: entries of earlier searches first, then the
// shallowest. The highest score is the victim.
inline int zobrist_punteggio(int anni, int abisso) {
    return 256 * ((anni - (int)(uint8_t)(uint64_t)ANNI) & 255) + 256 - abisso;
}

// Probe of the main table. For each entry of the bucket of Z that matches
// the key, in bucket order: first `mossa_tras` becomes the entry's move when
// the entry has one and its lower-bound depth is above the best so far
// (starting from `abisso_minimo`; the first on equal depths); then
// `taglio(e)` applies the node's cutoff rules and returns true when a stored
// bound ends the node. The result is true on a cutoff, with `mossa_tras` the
// best move up to and including the cutting entry; otherwise false, with
// `mossa_tras` the best move of the bucket, 0 if none. Probes whose table
// move needs a lower bound (quiescence, cut, all, PV and exclusion nodes)
// pass 0; the root's probe, which takes any entry with a move, passes -1.
template <class Taglio>
inline bool zobrist_sonda(uint64_t Z, int abisso_minimo, uint32_t& mossa_tras, Taglio&& taglio) {
    tipo_zobrist* e = zobrist_secchio(Z);
    const uint32_t controllo = zobrist_controllo(Z);
    int migliore = abisso_minimo;
    mossa_tras = 0;
    for (int i = 0; i < 4; i++, e++) {
        if (e->zobrist != controllo) continue;
        const uint32_t m = e->mossa;
        const int d = e->abisso_basso;
        if (m && d > migliore) {
            migliore = d;
            mossa_tras = m;
        }
        if (taglio(e)) return true;
    }
    return false;
}
