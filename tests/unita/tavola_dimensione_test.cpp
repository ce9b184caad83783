// Transposition table sizing: powers of two within the limits, and a resize
// or a clear that empties both tables and resets the age.
#include <gtest/gtest.h>

#include "comune/tavola_aiuto.h"
#include "search/Zobrist.h"

using namespace tavola_aiuto;

namespace {

// Requests round down to a power of two, so 48 gives 32 and 3 gives 2; zero and negative requests
// give the minimum of 1.
TEST(TavolaDimensione, PowersOfTwoAndLimits) {
    const struct {
        int64_t richiesta;
        int mb;
    } casi[] = {{32, 32}, {48, 32}, {100, 64}, {1, 1}, {2, 2}, {3, 2}, {0, 1}, {-7, 1}};
    for (auto c : casi) {
        EXPECT_EQ(inizializzazione_zobrist(c.richiesta), c.mb) << c.richiesta;
        EXPECT_EQ(zobrist_dimensione, (uint64_t)c.mb << 16) << c.richiesta;
        // Size less 4 is a mask with the two low bits clear: for 65536 it is 0xfffc, so a masked
        // index lands on the first of four entries.
        EXPECT_EQ(elenco_celare, zobrist_dimensione - 4);
        EXPECT_EQ((uintptr_t)elenco_zobrist % 64, 0u) << "buckets are aligned blocks";
    }
}

TEST(TavolaDimensione, ResizeClearsBothTablesAndAge) {
    inizializzazione_zobrist(2);
    Posizione pos;
    // Moves the age off zero, or the later check for 0 would prove nothing.
    anno_incremento();
    Zobrist_preciso(pos(ZA), 0x123, 5, 77, 16);
    ASSERT_EQ(secchio()[0].zobrist, zobrist_controllo(ZA));
    ASSERT_EQ(zobrist_pv_secchio(ZA)[0].zobrist, ZA);
    // The same size again: even an unchanged size must clear.
    inizializzazione_zobrist(2);
    EXPECT_EQ((uint64_t)ANNI, 0u);
    EXPECT_EQ(secchio()[0].zobrist, 0u);
    EXPECT_EQ(secchio()[0].abisso_basso, 0);
    EXPECT_EQ(zobrist_pv_secchio(ZA)[0].zobrist, 0u);

    // Refills both tables, since the resize left them empty.
    anno_incremento();
    Zobrist_preciso(pos(ZA), 0x123, 5, 77, 16);
    zobrist_libero();
    EXPECT_EQ((uint64_t)ANNI, 0u);
    EXPECT_EQ(secchio()[0].zobrist, 0u);
    EXPECT_EQ(secchio()[0].mossa, 0);
    EXPECT_EQ(zobrist_pv_secchio(ZA)[0].zobrist, 0u);
    EXPECT_EQ(zobrist_pv_secchio(ZA)[0].valu, 0);
}

}  // namespace
