// The tables built at start-up, pinned by a digest of every byte (taken
// from the one-thread build they had before): building them faster (threads,
// another order) must give them byte for byte as they were.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "eval/ruvek.h"
#include "eval/valore.h"

namespace {

uint64_t impronta(const void* p, size_t n) {
    uint64_t h = 0xcbf29ce484222325ULL;  // FNV-1a
    for (size_t i = 0; i < n; i++) h = (h ^ ((const unsigned char*)p)[i]) * 0x100000001b3ULL;
    return h;
}

TEST(TavoleAvvio, MaterialAndKpkTablesByteForByte) {
    // Twice: a second build over the first gives the same bytes again.
    for (int volta = 0; volta < 2; volta++) {
        inizializzazione_valore();
        kpk_inizializzazione();
        EXPECT_EQ(impronta(MATERIALE, sizeof MATERIALE), 0xcacbd2d734efff4aULL);
        EXPECT_EQ(impronta(Ruvek_bianco, sizeof Ruvek_bianco), 0xc7c7ac61574fe078ULL);
        EXPECT_EQ(impronta(Ruvek_nero, sizeof Ruvek_nero), 0xbb854ce64198cde8ULL);
    }
}

}  // namespace
