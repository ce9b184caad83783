// Large table memory: mapped zeroed and uncommitted, cleared in place without
// committing pages that were only read, and the tables built on it (main
// table, pawn hash) empty after a clear or a resize.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "eval/pedone_valu.h"
#include "sistema/memoria.h"
#include "search/Zobrist.h"

namespace {

constexpr size_t MB = (size_t)1 << 20;
// The thread checker's shadow memory grows with every read.
#ifdef __SANITIZE_THREAD__
constexpr bool RSS_ESATTO = false;
#else
constexpr bool RSS_ESATTO = true;
#endif

bool tutto_zero(const void* p, size_t n) {
    const uint64_t* w = (const uint64_t*)p;
    for (size_t i = 0; i < n / 8; i++)
        if (w[i]) return false;
    return true;
}

// Sizes on both sides of the huge-page limit, one split unevenly among the
// clearing threads.
TEST(Memoria, ClearZeroesWrittenPagesAndCommitsNoReadOnes) {
    constexpr size_t SCRITTO = 512 * 1024, LETTO = 128 * 1024;
    for (size_t mb : {2, 64, 258, 1024}) {
        tipo_memoria m;
        ASSERT_TRUE(memoria_mappa(&m, mb * MB)) << mb;
        char* p = (char*)m.base;
        EXPECT_EQ((uintptr_t)p % (2 * MB), 0u) << mb;
        EXPECT_EQ(m.byte, mb * MB);
        EXPECT_EQ(memoria_residente(&m), 0u) << "nothing is committed before use, " << mb;
        // Writes one byte per 512 kB; reads a page of every other 128 kB.
        for (size_t o = 1234; o < m.byte; o += SCRITTO) p[o] = (char)(o | 1);
        volatile char somma = 0;
        for (size_t o = 64 * 1024; o < m.byte; o += LETTO) somma = (char)(somma + p[o]);
        EXPECT_GT(memoria_residente(&m), 0u);
        for (int volta = 0; volta < 2; volta++) {  // a clear table stays clear
            const long prima = residente_kb(0);
            memoria_azzera(&m);
            const long dopo = residente_kb(0);
            // The written pages are the only ones that held anything.
            for (size_t o = 0; o < m.byte; o += SCRITTO) ASSERT_TRUE(tutto_zero(p + o, 4096)) << mb << " " << o;
            // Writing a page that was only read would give it memory of its own.
            if (RSS_ESATTO) {
                EXPECT_LE(dopo, prima + 4096) << mb << " MB table: " << prima << " kB before, " << dopo << " after";
            }
        }
        memoria_libera(&m);
        EXPECT_EQ(m.base, nullptr);
        EXPECT_EQ(memoria_residente(&m), 0u);
    }
}

// Whether the system gives huge pages to mappings that ask for them.
bool pagine_enormi() {
    FILE* f = fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!f) return false;
    char riga[128] = "";
    const bool ok = fgets(riga, sizeof riga, f) && !strstr(riga, "[never]");
    fclose(f);
    return ok;
}

// A large table the searches have filled moves to huge pages over a few
// clears, and reads as zeros all the while.
TEST(Memoria, FilledLargeTableMovesToHugePages) {
    tipo_memoria m;
    ASSERT_TRUE(memoria_mappa(&m, 128 * MB));
    char* p = (char*)m.base;
    for (size_t o = 0; o < m.byte; o += 4096) p[o + (o >> 12) % 4096] = 1;
    EXPECT_EQ(memoria_pezzi_enormi(&m), 0u);
    const long prima = residente_kb(0);
    for (int volta = 0; volta < 30 && memoria_pezzi_enormi(&m) < m.byte / (2 * MB); volta++) {
        memoria_azzera(&m);
        for (size_t o = 0; o < m.byte; o += 4096) ASSERT_EQ(p[o + (o >> 12) % 4096], 0) << o;
        for (size_t o = 0; o < m.byte; o += 4096) p[o] = 1;  // the next game's writes
    }
    if (pagine_enormi()) {
        EXPECT_EQ(memoria_pezzi_enormi(&m), m.byte / (2 * MB));
    }
    if (RSS_ESATTO) {
        EXPECT_LE(residente_kb(0), prima + 8192) << "the move commits no more than was in use";
    }
    memoria_azzera(&m);
    for (size_t o = 0; o < m.byte; o += 4096) ASSERT_TRUE(tutto_zero(p + o, 4096)) << o;
    memoria_libera(&m);
}

// A large table used only in part stays in 4 KB pages.
TEST(Memoria, PartlyUsedLargeTableStaysInSmallPages) {
    tipo_memoria m;
    ASSERT_TRUE(memoria_mappa(&m, 256 * MB));
    char* p = (char*)m.base;
    for (size_t o = 0; o < m.byte; o += 3 * 4096) p[o] = 1;  // a third of the pages
    for (int volta = 0; volta < 3; volta++) memoria_azzera(&m);
    EXPECT_EQ(memoria_pezzi_enormi(&m), 0u);
    EXPECT_FALSE(m.enorme);
    memoria_libera(&m);
}

// Committing a table at once: every page in memory, what a search had
// written kept, a large table in huge pages where the system has them; a
// second call and a table already committed are left alone.
TEST(Memoria, PopulateCommitsEveryPageAndKeepsTheContents) {
    for (size_t mb : {2, 64, 256}) {
        tipo_memoria m;
        ASSERT_TRUE(memoria_mappa(&m, mb * MB)) << mb;
        char* p = (char*)m.base;
        for (size_t o = 777; o < m.byte; o += 3 * MB) p[o] = 5;
        memoria_popola(&m);
        EXPECT_EQ(memoria_residente(&m), m.byte) << mb;
        for (size_t o = 777; o < m.byte; o += 3 * MB) ASSERT_EQ(p[o], 5) << mb << " " << o;
        EXPECT_EQ(p[m.byte - 1], 0);
        if (mb > 64 && pagine_enormi()) {
            EXPECT_EQ(memoria_pezzi_enormi(&m), m.byte / (2 * MB)) << "the whole table in huge pages";
        }
        // Cleared, it stays committed and reads as zeros.
        memoria_azzera(&m);
        EXPECT_EQ(memoria_residente(&m), m.byte) << mb;
        for (size_t o = 777; o < m.byte; o += 3 * MB) ASSERT_EQ(p[o], 0) << mb << " " << o;
        memoria_libera(&m);
    }
    // A table given back to the system between two calls is not committed again.
    tipo_memoria m;
    ASSERT_TRUE(memoria_mappa(&m, 4 * MB));
    memoria_popola(&m);
    madvise(m.base, m.byte, MADV_DONTNEED);
    memoria_popola(&m);
    EXPECT_EQ(memoria_residente(&m), 0u);
    memoria_libera(&m);
}

TEST(Memoria, RefusedSizeMapsNothing) {
    tipo_memoria m;
    EXPECT_FALSE(memoria_mappa(&m, 0));
    EXPECT_FALSE(memoria_mappa(&m, (size_t)1 << 62));
    EXPECT_EQ(m.base, nullptr);
    EXPECT_EQ(m.byte, 0u);
}

// Keys spread over the whole table.
uint64_t chiave(uint64_t i) { return (i * 0x9e3779b97f4a7c15ULL) | 1; }

// The buckets of the stored keys, all zero.
bool secchi_vuoti(uint64_t n) {
    for (uint64_t i = 0; i < n; i++)
        if (!tutto_zero(zobrist_secchio(chiave(i)), 4 * sizeof(tipo_zobrist))) return false;
    return true;
}

TEST(Memoria, MainTableEmptyAfterNewGameAndSameSizeResize) {
    constexpr uint64_t N = 20000;
    for (int mb : {32, 256}) {
        ASSERT_EQ(inizializzazione_zobrist(mb), mb);
        for (int volta = 0; volta < 2; volta++) {
            anno_incremento();
            for (uint64_t i = 0; i < N; i++) Zobrist_basso(chiave(i), 0x123, 9, 50);
            ASSERT_FALSE(secchi_vuoti(N));
            const tipo_zobrist* prima = elenco_zobrist;
            if (volta == 0) zobrist_libero();
            else EXPECT_EQ(inizializzazione_zobrist(mb), mb);
            EXPECT_EQ(elenco_zobrist, prima) << "same size: the table is kept";
            EXPECT_TRUE(secchi_vuoti(N)) << mb << " " << volta;
            EXPECT_EQ((uint64_t)ANNI, 0u);
        }
        // Another size gives a fresh table, empty as well.
        for (uint64_t i = 0; i < N; i++) Zobrist_basso(chiave(i), 0x123, 9, 50);
        ASSERT_EQ(inizializzazione_zobrist(mb * 2), mb * 2);
        EXPECT_TRUE(secchi_vuoti(N));
    }
}

TEST(Memoria, PawnHashEmptyAfterResetAndSameSizeResize) {
    constexpr uint64_t PASSO = 97;
    for (int mb : {2, 128}) {
        ASSERT_EQ(pedone_zobrist_inizializzazione(mb), mb);
        for (int volta = 0; volta < 2; volta++) {
            for (uint64_t i = 0; i < elenco_pedone_numero; i += PASSO)
                pedone_zobrist[i].parola[i & 3].store(chiave(i), std::memory_order_relaxed);
            const tipo_pedone_casella* prima = pedone_zobrist;
            if (volta == 0) pedone_reset();
            else EXPECT_EQ(pedone_zobrist_inizializzazione(mb), mb);
            EXPECT_EQ(pedone_zobrist, prima);
            for (uint64_t i = 0; i < elenco_pedone_numero; i += PASSO)
                ASSERT_TRUE(tutto_zero(&pedone_zobrist[i], sizeof(tipo_pedone_casella))) << mb << " " << i;
        }
    }
}

}  // namespace
