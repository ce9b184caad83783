// Bit-scan helpers on 64-bit sets.
#pragma once
#include <cstdint>

// Index of the lowest set bit; the set must not be empty.
inline int BSF(uint64_t b) { return __builtin_ctzll(b); }
// Index of the highest set bit; the set must not be empty.
inline int BSR(uint64_t b) { return 63 - __builtin_clzll(b); }
// Number of set bits. Counted in registers: the builtin becomes a library
// call on a target without the popcount instruction, and the evaluation
// counts sets at every piece.
inline int POPCNT(uint64_t b) {
    b -= (b >> 1) & 0x5555555555555555ULL;
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return (int)((b * 0x0101010101010101ULL) >> 56);
}
// Clears the lowest set bit.
inline uint64_t bit_libero(uint64_t b) { return b & (b - 1); }
