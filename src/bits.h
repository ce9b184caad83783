// Bit-scan helpers on 64-bit sets.
#pragma once
#include <cstdint>

// Index of the lowest set bit; the set must not be empty.
inline int BSF(uint64_t b) { return __builtin_ctzll(b); }
// Index of the highest set bit; the set must not be empty.
inline int BSR(uint64_t b) { return 63 - __builtin_clzll(b); }
// Number of set bits.
inline int POPCNT(uint64_t b) { return __builtin_popcountll(b); }
// Clears the lowest set bit.
inline uint64_t bit_libero(uint64_t b) { return b & (b - 1); }
