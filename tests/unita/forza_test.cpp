// Strength levels in the test process: UCI_LimitStrength, UCI_Elo and
// Skill Level parse and bound, the levels' parameters run the right way,
// and the choice among the candidate lines errs as its spread says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/opzioni.h"
#include "search/forza.h"

namespace {
void imposta_opzione(const std::string& riga) {
    static char buf[256];
    snprintf(buf, sizeof buf, "%s", riga.c_str());
    opzione(buf);
}

// Back to the defaults, so that no other test in the process sees a level.
struct Forza : testing::Test {
    void TearDown() override {
        imposta_opzione("setoption name UCI_LimitStrength value false");
        imposta_opzione("setoption name UCI_Elo value 1350");
        imposta_opzione("setoption name Skill Level value 20");
        EXPECT_EQ(FORZA_LIMITE, 0);
    }
};
TEST_F(Forza, ParseAndBound) {
    struct Caso {
        const char* riga;
        int limite, elo;  // FORZA_LIMITE and the Elo in force after the line
    };
    const Caso casi[] = {
        {"setoption name UCI_LimitStrength value true", 1, 1350},
        {"setoption name UCI_Elo value 2000", 1, 2000},
        {"setoption name UCI_Elo value 99999", 1, FORZA_ELO_MASSIMO},
        {"setoption name UCI_Elo value -40", 1, FORZA_ELO_MINIMO},
        {"setoption name UCI_Elo value 1800", 1, 1800},
        {"setoption name Skill Level value 3", 1, 1800},  // the limit decides
        {"setoption name UCI_LimitStrength value yes", 1, 1800},  // not a check value: no change
        {"setoption name UCI_LimitStrength value false", 1, 950 + 100 * 3},
        {"setoption name Skill Level value 0", 1, 950},
        {"setoption name Skill Level value 19", 1, 2850},
        {"setoption name Skill Level value 25", 0, -1},
        {"setoption name Skill Level value 20", 0, -1},
        {"setoption name UCI_Elo value 1000", 0, -1},  // no limit: UCI_Elo alone does nothing
    };
    for (const Caso& c : casi) {
        imposta_opzione(c.riga);
        EXPECT_EQ(FORZA_LIMITE, c.limite) << c.riga;
        if (c.elo >= 0) {
            EXPECT_EQ(forza_elo(), c.elo) << c.riga;
        }
    }
}

// Weaker levels search less and err more, over the whole scale.
TEST_F(Forza, WeakerSearchesLessAndErrsMore) {
    tipo_forza prima = forza_parametri(FORZA_ELO_MINIMO);
    for (int elo = FORZA_ELO_MINIMO + 25; elo <= FORZA_ELO_MASSIMO; elo += 25) {
        const tipo_forza f = forza_parametri(elo);
        EXPECT_GE(f.nodi, prima.nodi) << elo;
        EXPECT_LE(f.errore, prima.errore) << elo;
        EXPECT_LE(f.margine, prima.margine) << elo;
        EXPECT_GE(f.linee, 1) << elo;
        prima = f;
    }
    // The top of the scale is full strength: one line, no error.
    EXPECT_EQ(forza_parametri(FORZA_ELO_MASSIMO).linee, 1);
    EXPECT_EQ(forza_parametri(FORZA_ELO_MASSIMO).errore, 0);
    EXPECT_GT(forza_parametri(FORZA_ELO_MINIMO).linee, 1);
}

// How often each candidate is chosen over many draws.
std::vector<int> scelte(const std::vector<int32_t>& valu, int errore, int margine) {
    std::vector<int> n(valu.size());
    for (int i = 0; i < 2000; i++) n[forza_scegli(valu.data(), (int)valu.size(), errore, margine)]++;
    return n;
}

TEST_F(Forza, ErrorGrowsWithSpreadAndStaysWithinTheMargin) {
    forza_semina(7);
    // No error: always the best.
    EXPECT_EQ(scelte({30, 29, 28}, 0, 100), (std::vector<int>{2000, 0, 0}));
    // A move far below the best is never sound, whatever the error.
    EXPECT_EQ(scelte({50, -400}, 500, 300)[1], 0);
    // Close alternatives: each is played; the best most often.
    const auto n = scelte({20, 15, 10}, 60, 300);
    EXPECT_GT(n[1], 100);
    EXPECT_GT(n[2], 100);
    EXPECT_GT(n[0], n[2]);
    // A larger spread plays the worse move more often.
    EXPECT_GT(scelte({100, 0}, 200, 300)[1], scelte({100, 0}, 50, 300)[1]);
    // A mate counts as a big advantage: a small error never misses it.
    EXPECT_EQ(scelte({29990, 300}, 60, 5000)[1], 0);
}

}  // namespace
