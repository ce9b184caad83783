// Polyglot opening books (.bin): 16-byte big-endian entries (key u64, move
// u16, weight u16, learn u32) sorted by key. The file is read on demand: a
// binary search with pread, never a load of the whole file, so books of
// hundreds of megabytes cost a few reads per lookup.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "motore.h"

// Most entries one position may have; a key with more is taken for a
// damaged file (a position has at most 218 legal moves).
constexpr int LIBRO_VOCI_MASSIME = 1024;
// Entries sampled for the order check when a file is opened: a file of up to
// LIBRO_CONTROLLO_TUTTO entries is checked whole, a larger one at
// LIBRO_CAMPIONI evenly spaced places (each with its successor).
constexpr uint64_t LIBRO_CONTROLLO_TUTTO = 4096;
constexpr int LIBRO_CAMPIONI = 64;

// An open book file.
struct tipo_libro {
    int fd = -1;
    uint64_t voci = 0;  // entries in the file
    std::string nome;
};

// One entry of a position, in file order.
struct tipo_mossa_libro {
    uint32_t mossa;   // the position's legal move it names, 0 when it names none
    uint16_t grezza;  // the entry's move: to 0-5, from 6-11, promotion 12-14 (1 knight ... 4 queen)
    uint16_t peso;
};

// The Polyglot key of P.
uint64_t libro_chiave(const tipo_posizione* P);

// Opens `nome` and checks it: a regular file, not empty, whole entries, the
// sampled entries in key order. Returns "" and keeps the file open in L, or
// the problem (L closed).
std::string libro_apri(tipo_libro* L, const std::string& nome);
void libro_chiudi(tipo_libro* L);

// The entries of P's key in file order, each matched against the legal
// moves of P (the attack maps of P->DIN must be current; P is as before
// afterwards). Returns "", or the problem that makes the file unusable: keys
// out of order on the search path, a failed read, too many entries.
std::string libro_mosse(tipo_libro* L, tipo_posizione* P, std::vector<tipo_mossa_libro>* uscita);

// The entry to play, -1 if none: with `migliore` the heaviest (the first in
// file order among equals), else one drawn with probability weight / total
// by the uniform number `caso`. Entries naming no legal move and entries of
// weight 0 are never chosen.
int libro_scelta(const std::vector<tipo_mossa_libro>& v, bool migliore, uint64_t caso);
// The sum of the weights libro_scelta draws from.
uint64_t libro_peso_totale(const std::vector<tipo_mossa_libro>& v);

// The next number of the book's generator, seeded once from the system
// (std::random_device) at start-up, so that games differ from run to run.
uint64_t libro_caso();

// The entry's move as the format writes it (from, to, promotion letter):
// "e1h1" for White's short castling.
std::string libro_testo_grezzo(uint16_t grezza);
