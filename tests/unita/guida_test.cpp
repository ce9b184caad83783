// The search driver run in the test process: the final lines of a search,
// and the repetition stack it hands the search in analysis and with a clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/posizione.h"
#include "comune/partita_aiuto.h"
#include "frontend/cerca.h"
#include "search/Zobrist.h"
#include "search/guida.h"
#include "search/nodo_alto.h"
#include "search/tempo.h"

namespace {

TEST(Guida, FinalLinesAfterASearch) {
    std::string out = cerca_qui("startpos", "go depth 3");
    auto v = righe(out);
    std::string bm = controlla_ricerca(v, 3);
    EXPECT_EQ(abisso_precedente, 6);
    EXPECT_EQ(salto_ok, 0);
    posizione_qui("startpos");
    EXPECT_TRUE(contiene(legali(), bm)) << bm;
    EXPECT_EQ(v[0], "info depth 1");
}

uint32_t mossa(int da, int a) { return (uint32_t)(da << 6 | a); }

TEST(Guida, RepetitionStackInAnalysisCountsOnlyRepeatedPositions) {
    // Start, Nf3, Nf6, Ng1, Ng8 (the start again), Nf3 (the current position).
    const std::string partita = "startpos moves g1f3 g8f6 f3g1 f6g8 g1f3";
    posizione_qui(partita);
    uint64_t chiavi[6];
    for (int i = 0; i < 6; i++) chiavi[i] = ROOT_POSIZIONE0.din_iniz[i].Zobrist;
    ASSERT_EQ(chiavi[0], chiavi[4]);
    ASSERT_EQ(chiavi[1], chiavi[5]);

    // With a clock the whole game counts, and the root keeps its last move.
    cerca_qui(partita, "go wtime 100000 btime 100000 depth 1");
    ASSERT_EQ(ANALISI, 0);
    EXPECT_EQ(ROOT_POSIZIONE0.mucchio_altezzo, 5u);
    for (int i = 0; i < 6; i++) EXPECT_EQ(ROOT_POSIZIONE0.MUCCHIO[i], chiavi[i]) << i;
    EXPECT_EQ(ROOT_POSIZIONE0.DIN, ROOT_POSIZIONE0.din_iniz + 1);
    EXPECT_EQ(ROOT_POSIZIONE0.DIN->mossa, mossa(G1, F3));

    // In analysis only the start position occurred twice before the current
    // one: its first entry alone can still make a draw. The root has no
    // previous move.
    cerca_qui(partita, "go depth 1");
    ASSERT_EQ(ANALISI, 1);
    EXPECT_EQ(ROOT_POSIZIONE0.mucchio_altezzo, 5u);
    const uint64_t atteso[6] = {chiavi[0], 0, 0, 0, 0, chiavi[5]};
    for (int i = 0; i < 6; i++) EXPECT_EQ(ROOT_POSIZIONE0.MUCCHIO[i], atteso[i]) << i;
    EXPECT_EQ(ROOT_POSIZIONE0.DIN->mossa, 0);

    // Without moves nothing is cleared.
    cerca_qui("startpos", "go depth 1");
    EXPECT_EQ(ROOT_POSIZIONE0.mucchio_altezzo, 0u);
    EXPECT_EQ(ROOT_POSIZIONE0.MUCCHIO[0], chiavi[0]);
}

}  // namespace
