// Transposition table and PV table: ageing, the store rules and the probe,
// tested directly on the tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>

#include "comune/tavola_aiuto.h"
#include "search/Zobrist.h"

using namespace tavola_aiuto;

namespace {

class Tavola : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(inizializzazione_zobrist(1), 1); }
    Posizione pos;
};

int contare(uint64_t Z) {
    int n = 0;
    for (int i = 0; i < 4; i++) n += secchio()[i].zobrist == zobrist_controllo(Z);
    return n;
}

TEST_F(Tavola, AgeWrapsFrom255To0) {
    for (int i = 0; i < 255; i++) anno_incremento();
    EXPECT_EQ((uint64_t)ANNI, 255u);
    anno_incremento();
    EXPECT_EQ((uint64_t)ANNI, 0u);
    anno_incremento();
    EXPECT_EQ((uint64_t)ANNI, 1u);
}

TEST_F(Tavola, ReplacementScore) {
    for (int i = 0; i < 10; i++) anno_incremento();   // ANNI = 10
    const struct {
        int anni, abisso, punteggio;
    } casi[] = {
        {10, 0, 256},            // current and empty
        {10, 30, 226},           // current: shallow first
        {9, 250, 256 * 255 + 6}, // the most recent earlier search scores highest ...
        {8, 0, 256 * 254 + 256}, // ... above older ones
        {11, 0, 256 * 1 + 256},  // one age ahead counts as 255 searches ago
        {10 ^ 0x80, 0, 256 * 128 + 256},
    };
    for (auto c : casi) EXPECT_EQ(zobrist_punteggio(c.anni, c.abisso), c.punteggio) << c.anni << " " << c.abisso;
    // Any entry of an earlier search beats every current one.
    EXPECT_GT(zobrist_punteggio(9, 255), zobrist_punteggio(10, 0));
}

TEST_F(Tavola, StoresFillAnEmptyBucketInOrder) {
    Zobrist_basso(ZA, 0x8123, 6, 40);
    Zobrist_alto(ZB, 4, -20);
    Zobrist_basso_totale(pos(ZC), 0x0456, 3, 11);
    Zobrist_alto_tagliato(pos(ZD), 2, -5);
    tipo_zobrist* e = secchio();
    const struct {
        uint64_t Z;
        int pietras, alto, basso, valu_alta, valu_bassa, mossa;
    } atteso[] = {
        {ZA, 1, 0, 6, 0, 40, 0x0123},
        {ZB, 2, 4, 0, -20, 0, 0},
        {ZC, 9, 0, 3, 0, 11, 0x0456},
        {ZD, 6, 2, 0, -5, 0, 0},
    };
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(e[i].zobrist, zobrist_controllo(atteso[i].Z)) << i;
        EXPECT_EQ(e[i].pietras, atteso[i].pietras) << i;
        EXPECT_EQ(e[i].abisso_alto, atteso[i].alto) << i;
        EXPECT_EQ(e[i].abisso_basso, atteso[i].basso) << i;
        EXPECT_EQ(e[i].valu_alta, atteso[i].valu_alta) << i;
        EXPECT_EQ(e[i].valu_bassa, atteso[i].valu_bassa) << i;
        EXPECT_EQ(e[i].mossa, atteso[i].mossa) << i;
        EXPECT_EQ(e[i].anni, 0) << i;
        EXPECT_EQ(e[i]._2, 0) << i;
    }
}

TEST_F(Tavola, ShallowerLowerBoundAddsSecondEntry) {
    Zobrist_basso(ZA, 0x111, 10, 50);
    Zobrist_basso(ZA, 0x222, 4, 60);
    tipo_zobrist* e = secchio();
    EXPECT_EQ(contare(ZA), 2);
    EXPECT_EQ(e[0].abisso_basso, 10);
    EXPECT_EQ(e[0].valu_bassa, 50);
    EXPECT_EQ(e[0].mossa, 0x111);
    EXPECT_EQ(e[1].abisso_basso, 4);
    EXPECT_EQ(e[1].valu_bassa, 60);
    // An equal or deeper store updates the first matching entry it may take.
    Zobrist_basso(ZA, 0x333, 10, 70);
    EXPECT_EQ(contare(ZA), 2);
    EXPECT_EQ(e[0].valu_bassa, 70);
    EXPECT_EQ(e[0].mossa, 0x333);
    // An upper bound beside a lower bound goes into the same entry and keeps its move.
    Zobrist_alto(ZA, 3, 20);
    EXPECT_EQ(contare(ZA), 2);
    EXPECT_EQ(e[0].pietras, 3);
    EXPECT_EQ(e[0].abisso_alto, 3);
    EXPECT_EQ(e[0].valu_alta, 20);
    EXPECT_EQ(e[0].mossa, 0x333);
}

TEST_F(Tavola, PlainBoundsNeverUpdateAnExactEntry) {
    Zobrist_preciso(pos(ZA), 0x111, 6, 30, 16);
    Zobrist_basso(ZA, 0x222, 20, 100);
    Zobrist_alto(ZA, 20, -100);
    tipo_zobrist* e = secchio();
    EXPECT_EQ(e[0].pietras, 16);
    EXPECT_EQ(e[0].abisso_basso, 6);
    EXPECT_EQ(e[0].abisso_alto, 6);
    EXPECT_EQ(e[0].valu_bassa, 30);
    EXPECT_EQ(e[0].valu_alta, 30);
    EXPECT_EQ(e[0].mossa, 0x111);
    // Both bounds went into one new entry beside it.
    EXPECT_EQ(contare(ZA), 2);
    EXPECT_EQ(e[1].pietras, 3);
    EXPECT_EQ(e[1].abisso_basso, 20);
    EXPECT_EQ(e[1].abisso_alto, 20);
    EXPECT_EQ(e[1].mossa, 0x222);
}

TEST_F(Tavola, NodeKindMarksDecideInPlaceUpdates) {
    tipo_zobrist* e = secchio();
    // An all node's lower bound may update an entry without a lower bound or
    // one from an all node; a plain lower bound clears the mark.
    Zobrist_alto(ZA, 5, -10);
    Zobrist_basso_totale(pos(ZA), 0x111, 4, 15);
    EXPECT_EQ(contare(ZA), 1);
    EXPECT_EQ(e[0].pietras, 1 | 2 | 8);
    Zobrist_basso_totale(pos(ZA), 0x222, 6, 25);
    EXPECT_EQ(contare(ZA), 1);
    EXPECT_EQ(e[0].abisso_basso, 6);
    Zobrist_basso(ZA, 0x333, 7, 35);
    EXPECT_EQ(contare(ZA), 1);
    EXPECT_EQ(e[0].pietras, 1 | 2);
    EXPECT_EQ(e[0].mossa, 0x333);
    // Now the lower bound is not an all node's: a deeper all-node bound goes elsewhere.
    Zobrist_basso_totale(pos(ZA), 0x444, 9, 45);
    EXPECT_EQ(contare(ZA), 2);
    EXPECT_EQ(e[1].pietras, 9);

    // The mirror for upper bounds.
    Zobrist_basso(ZB, 0x555, 5, 10);
    tipo_zobrist* b = nullptr;
    for (int i = 0; i < 4; i++)
        if (e[i].zobrist == zobrist_controllo(ZB)) b = &e[i];
    ASSERT_NE(b, nullptr);
    Zobrist_alto_tagliato(pos(ZB), 4, -15);
    EXPECT_EQ(b->pietras, 1 | 2 | 4);
    Zobrist_alto(ZB, 7, -35);
    EXPECT_EQ(b->pietras, 1 | 2);
    EXPECT_EQ(b->abisso_alto, 7);
    EXPECT_EQ(b->mossa, 0x555);
}

TEST_F(Tavola, ExactStoreOverwritesOnlyWhenNotShallower) {
    tipo_zobrist* e = secchio();
    Zobrist_basso(ZA, 0x111, 3, 40);
    Zobrist_alto(ZA, 8, 60);   // same entry: depths 8 and 3
    ASSERT_EQ(contare(ZA), 1);
    Zobrist_preciso(pos(ZA), 0x222, 6, 50, 16);
    EXPECT_EQ(contare(ZA), 2);
    EXPECT_EQ(e[0].pietras, 3);
    EXPECT_EQ(e[0].abisso_alto, 8);
    EXPECT_EQ(e[1].pietras, 16);
    // At depth 8 the first matching entry (depths 8 and 3) is no longer
    // deeper, so it is the one rewritten ...
    Zobrist_preciso(pos(ZA), 0x333, 8, 55, 16);
    EXPECT_EQ(e[0].pietras, 16);
    EXPECT_EQ(e[0].abisso_alto, 8);
    EXPECT_EQ(e[0].abisso_basso, 8);
    EXPECT_EQ(e[0].valu_alta, 55);
    EXPECT_EQ(e[0].valu_bassa, 55);
    EXPECT_EQ(e[0].mossa, 0x333);
    // ... and the later duplicate (depth 6) is emptied and aged half a cycle.
    EXPECT_EQ(contare(ZA), 1);
    EXPECT_EQ(e[1].zobrist, 0u);
    EXPECT_EQ(e[1].pietras, 0);
    EXPECT_EQ(e[1].abisso_alto, 0);
    EXPECT_EQ(e[1].abisso_basso, 0);
    EXPECT_EQ(e[1].valu_alta, 0);
    EXPECT_EQ(e[1].valu_bassa, 0);
    EXPECT_EQ(e[1].mossa, 0);
    EXPECT_EQ(e[1].anni, 0x80);
}

TEST_F(Tavola, ExactStoreKeepsDeeperLaterDuplicates) {
    tipo_zobrist* e = secchio();
    anno_incremento();
    anno_incremento();   // ANNI = 2
    // e0: ZA lower bound 4; e1: ZB; e2: ZA upper bound 12; e3: ZA lower bound 2.
    Zobrist_basso(ZA, 0x111, 4, 10);
    Zobrist_basso(ZB, 0x999, 50, 10);
    Zobrist_basso(ZA, 0x112, 2, 10);
    e[2].abisso_alto = 12;
    e[2].pietras = 3;
    Zobrist_basso(ZA, 0x113, 1, 10);
    ASSERT_EQ(e[3].abisso_basso, 1);
    Zobrist_preciso(pos(ZA), 0x222, 5, 33, 16);
    EXPECT_EQ(e[0].pietras, 16);
    EXPECT_EQ(e[0].abisso_basso, 5);
    EXPECT_EQ(e[0].anni, 2);
    EXPECT_EQ(e[1].zobrist, zobrist_controllo(ZB));   // other key: untouched
    EXPECT_EQ(e[2].zobrist, zobrist_controllo(ZA));   // deeper: kept
    EXPECT_EQ(e[2].abisso_alto, 12);
    EXPECT_EQ(e[3].zobrist, 0u);                      // shallower: cleared
    EXPECT_EQ(e[3].anni, 2 ^ 0x80);
}

TEST_F(Tavola, ExactStoreWithoutMatchTouchesOnlyTheVictim) {
    tipo_zobrist* e = secchio();
    Zobrist_basso(ZA, 0x111, 9, 10);
    Zobrist_basso(ZA, 0x112, 7, 10);
    Zobrist_preciso(pos(ZA), 0x222, 5, 33, 16);
    EXPECT_EQ(e[0].abisso_basso, 9);
    EXPECT_EQ(e[1].abisso_basso, 7);
    EXPECT_EQ(e[2].pietras, 16);
    EXPECT_EQ(e[2].abisso_basso, 5);
    EXPECT_EQ(contare(ZA), 3);
}

TEST_F(Tavola, OldDeepEntryIsReplacedBeforeCurrentShallowOne) {
    tipo_zobrist* e = secchio();
    Zobrist_basso(ZA, 0x111, 50, 10);
    Zobrist_basso(ZB, 0x111, 10, 10);
    Zobrist_basso(ZC, 0x111, 10, 10);
    Zobrist_basso(ZD, 0x111, 10, 10);
    anno_incremento();
    // The current stores take the shallow old entries first ...
    Zobrist_basso(ZE, 0x222, 3, 10);
    Zobrist_basso(chiave(0x1f), 0x222, 2, 10);
    Zobrist_basso(chiave(0x2f), 0x222, 1, 10);
    EXPECT_EQ(e[0].zobrist, zobrist_controllo(ZA));
    EXPECT_EQ(e[1].zobrist, zobrist_controllo(ZE));
    // ... and then the old deep one, not the current entry of depth 1.
    Zobrist_alto(chiave(0x3f), 1, 10);
    EXPECT_EQ(e[0].zobrist, zobrist_controllo(chiave(0x3f)));
    EXPECT_EQ(e[0].anni, 1);
    EXPECT_EQ(e[3].zobrist, zobrist_controllo(chiave(0x2f)));
    // Among current entries the shallowest goes first; on equal scores the first.
    Zobrist_alto(chiave(0x4f), 2, 10);
    EXPECT_EQ(e[0].zobrist, zobrist_controllo(chiave(0x4f)));
}

TEST_F(Tavola, PvTableKeepsFullKeysAndAges) {
    tipo_zobrist_pv* b = zobrist_pv_secchio(ZA);
    // Same low half, different high halves: four different positions.
    Zobrist_preciso(pos(ZA), 0x8111, 9, 10, 16);
    Zobrist_preciso(pos(ZB), 0x222, 3, 20, 16);
    Zobrist_preciso(pos(ZC), 0x333, 5, 30, 16);
    Zobrist_preciso(pos(ZD), 0x444, 7, 40, 16);
    EXPECT_EQ(b[0].zobrist, ZA);
    EXPECT_EQ(b[0].mossa, 0x111);
    EXPECT_EQ(b[0].abisso, 9);
    EXPECT_EQ(b[0].valu, 10);
    EXPECT_EQ(b[3].zobrist, ZD);
    // Same key: in place, whatever the depth.
    Zobrist_preciso(pos(ZC), 0x335, 1, -30, 16);
    EXPECT_EQ(b[2].zobrist, ZC);
    EXPECT_EQ(b[2].abisso, 1);
    EXPECT_EQ(b[2].valu, -30);
    EXPECT_EQ(b[2].mossa, 0x335);
    // A new key replaces the shallowest.
    Zobrist_preciso(pos(ZE), 0x555, 8, 50, 16);
    EXPECT_EQ(b[2].zobrist, ZE);
    // After a new search starts, the old entries go first, the shallowest of them first.
    anno_incremento();
    Zobrist_preciso(pos(chiave(0x77)), 0x666, 1, 60, 16);
    EXPECT_EQ(b[1].zobrist, chiave(0x77));
    EXPECT_EQ(b[1].anni, 1);
}

TEST_F(Tavola, ProbeFindsTheDeepestMoveAmongMatches) {
    Zobrist_alto(ZA, 9, -10);                  // e0: no move
    Zobrist_basso(ZB, 0x999, 30, 10);          // e1: other key
    Zobrist_basso(ZA, 0x222, 6, 10);           // goes into e0 (no lower bound yet)
    Zobrist_basso(ZA, 0x333, 4, 10);           // e2
    Zobrist_basso(ZA, 0x444, 6, 10);           // equal depth: in place on e0
    uint32_t m = 7;
    int visti = 0;
    EXPECT_FALSE(zobrist_sonda(ZA, 0, m, [&](tipo_zobrist*) { return visti++, false; }));
    EXPECT_EQ(visti, 2);
    EXPECT_EQ(m, 0x444u);
    // A cutoff rule ends the probe at the first entry it holds for.
    int valu = 0;
    EXPECT_TRUE(zobrist_sonda(ZA, 0, m, [&](tipo_zobrist* e) {
        if (e->abisso_basso >= 4 && e->valu_bassa >= 5) return valu = e->valu_bassa, true;
        return false;
    }));
    EXPECT_EQ(valu, 10);
    EXPECT_EQ(m, 0x444u) << "the cutting entry's move counts";
    // No match: no move.
    EXPECT_FALSE(zobrist_sonda(ZE, 0, m, [](tipo_zobrist*) { return true; }));
    EXPECT_EQ(m, 0u);
}

TEST_F(Tavola, ProbeMoveNeedsALowerBoundOnlyWhenAsked) {
    // A move in an entry whose lower bound is gone (cleared by hand here).
    Zobrist_basso(ZA, 0x222, 3, 10);
    secchio()[0].abisso_basso = 0;
    uint32_t m;
    zobrist_sonda(ZA, 0, m, [](tipo_zobrist*) { return false; });
    EXPECT_EQ(m, 0u);
    zobrist_sonda(ZA, -1, m, [](tipo_zobrist*) { return false; });
    EXPECT_EQ(m, 0x222u);
}

// Stores and probes from several threads at once: under the thread sanitizer
// this shows the table is free of data races; in any build every entry stays
// one whose fields each come from some store.
TEST_F(Tavola, ConcurrentStoresAndProbes) {
    auto lavoro = [](int t) {
        Posizione pos;
        for (int i = 0; i < 20000; i++) {
            const uint64_t Z = ((uint64_t)(i % 7 + 1) << 32) | (uint32_t)(i & 0x3c);
            switch ((i + t) % 3) {
            case 0: Zobrist_basso(Z, 0x100 + t, i % 9 + 1, 10 * t); break;
            case 1: Zobrist_alto(Z, i % 9 + 1, -10 * t); break;
            default: Zobrist_preciso(pos(Z), 0x100 + t, i % 9 + 1, t, 16); break;
            }
            uint32_t m;
            zobrist_sonda(Z, 0, m, [](tipo_zobrist* e) { return e->valu_bassa > 1000; });
        }
    };
    std::thread a(lavoro, 1), b(lavoro, 2), c(lavoro, 3);
    a.join();
    b.join();
    c.join();
    for (int i = 0; i < 64; i++) {
        const tipo_zobrist& e = elenco_zobrist[i];
        EXPECT_LE(e.zobrist, 7u);
        EXPECT_TRUE(e.mossa == 0 || (e.mossa >= 0x101 && e.mossa <= 0x103)) << i;
    }
}

}  // namespace
