// Bit-scan helpers on 64-bit sets.
#pragma once
#include <cstdint>

// Index of the lowest set bit; the set must not be empty.
inline int BSF(uint64_t b) { return __builtin_ctzll(b); }
// Index of the highest set bit; the set must not be empty.
inline int BSR(uint64_t b) { return 63 - __builtin_clzll(b); }
// Number of set bits: one instruction in a build for processors that have
// it (the default, see processore_verifica); otherwise counted in registers,
// since the builtin would become a library call and the evaluation counts
// sets at every piece.
#ifdef __POPCNT__
inline int POPCNT(uint64_t b) { return __builtin_popcountll(b); }
#else
inline int POPCNT(uint64_t b) {
    b -= (b >> 1) & 0x5555555555555555ULL;
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return (int)((b * 0x0101010101010101ULL) >> 56);
}
#endif
// Clears the lowest set bit.
inline uint64_t bit_libero(uint64_t b) { return b & (b - 1); }
