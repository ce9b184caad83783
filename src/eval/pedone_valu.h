// Pawn structure with its shared hash, and the kings' pawn shelter.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstring>

#include "eval/valu_traccia.h"
#include "motore.h"

// Everything the evaluation wants to know about the pawns and the kings'
// relation to them; depends only on pawns, king squares and castling rights.
struct tipo_pedone_valu {
    uint64_t ZobristPedone;
    uint8_t bianco_pedone_linea_conteggio;  // files holding a White pawn
    uint8_t nero_pedone_linea_conteggio;
    uint8_t aperto_colonna_conteggio;       // files without any pawn
    uint8_t locked;                         // carried along, never used
    uint32_t bianco_re_periglio;            // packed pair, danger in the opening half
    uint32_t nero_re_periglio;
    uint8_t bianco_pedone_chiaro;           // weighted count on light squares
    uint8_t bianco_pedone_scuro;
    uint8_t nero_pedone_chiaro;
    uint8_t nero_pedone_scuro;
    uint8_t bianco_pedone_libero_linea;     // bit f: a passed White pawn on file f
    uint8_t nero_pedone_libero_linea;
    uint8_t bianco_patta_numero;            // pulls a White lead towards zero
    uint8_t nero_patta_numero;
    uint32_t puntos;                        // packed pair, White's view
};
static_assert(sizeof(tipo_pedone_valu) == 32, "a pawn record fills one 32-byte slot");

// One king file's shelter and storm weights and its three zone files.
struct tipo_rifugio_uragano {
    uint64_t BORDO, MEZZO, CENTRO;
    uint8_t rifugio_bordo[8], rifugio_mezzo[8], rifugio_centro[8];
    uint8_t uragano_bordo[8], uragano_mezzo[8], uragano_centro[8];
    uint8_t RIFdiag[8];
    uint8_t zero;       // shelter sum of three unmoved pawns
    uint8_t valu_zero;  // charged instead of that sum
};
extern tipo_rifugio_uragano RIF_URA[8];

// A hash slot: the record as four words, the first holding the key mixed with
// the other three, so that a slot torn by concurrent writers fails the key
// test. Relaxed atomics keep the lock-free sharing free of data races.
struct tipo_pedone_casella {
    std::atomic<uint64_t> parola[4];
};
extern tipo_pedone_casella* pedone_zobrist;
extern uint64_t elenco_pedone_numero;  // slots, a power of two

// (Re)sizes and clears the pawn hash; returns the size in MB actually used.
int pedone_zobrist_inizializzazione(int64_t mb);
// Clears every slot.
void pedone_reset();
// Commits the pages of a table mapped since the last call (between searches).
void pedone_prepara();
// Fills RIF_URA.
void pedone_inizializzazione();

// Danger to a king of that colour standing on square q (not necessarily its
// real square), from the pawn structure alone.
int re_bianco_periglio(const tipo_posizione* POSIZIONE, int re_bianco_qu);
int re_nero_periglio(const tipo_posizione* POSIZIONE, int re_nero_qu);

// Computes the pawn record of the position into *RISU and stores it in the
// hash. Tr is the trace's record (valu_traccia.h), Senza_traccia for the search.
template <class Tr>
void valutazione_pedone(tipo_posizione* POSIZIONE, tipo_pedone_valu* RISU, Tr traccia);
inline void valutazione_pedone(tipo_posizione* POSIZIONE, tipo_pedone_valu* RISU) {
    valutazione_pedone(POSIZIONE, RISU, Senza_traccia{});
}

// Copies the slot of the position's pawn key into *R with its key unmixed;
// R->ZobristPedone differs from the position's key when the slot holds
// another position or was torn. The stored key word is the key XOR the other
// three, i.e. key-low XOR record words 2, 4, 6 and key-high XOR words 3, 5, 7.
inline void pedone_sonda(const tipo_posizione* POSIZIONE, tipo_pedone_valu* R) {
    const tipo_pedone_casella& c = pedone_zobrist[POSIZIONE->DIN->ZobristPedone & (elenco_pedone_numero - 1)];
    uint64_t w[4];
    for (int i = 0; i < 4; i++) w[i] = c.parola[i].load(std::memory_order_relaxed);
    w[0] ^= w[1] ^ w[2] ^ w[3];
    memcpy(R, w, sizeof w);
}
// Makes *R (a probed copy) the record of the position, computing it on a miss.
inline void pedone_aggiorna(tipo_posizione* POSIZIONE, tipo_pedone_valu* R) {
    if (R->ZobristPedone != POSIZIONE->DIN->ZobristPedone) valutazione_pedone(POSIZIONE, R);
}
