// The search's reports, run in the test process: score and bound texts, and
// the variation read from the tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/cerca.h"
#include "comune/partita_aiuto.h"
#include "search/Zobrist.h"
#include "search/nodo_alto.h"
#include "search/tempo.h"

namespace {

// ---------------------------------------------------------------- reports

std::string informa(int valu, int BASSO, int ALTO, int abisso) {
    prepara_qui();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    P->din_iniz[1] = *P->DIN;
    P->DIN = P->din_iniz + 1;
    radice_mossa = 0;
    radice_abisso = abisso;
    P->nodes = 5000;
    testing::internal::CaptureStdout();
    informazione(P, 2500000, BASSO, valu, ALTO);
    return testing::internal::GetCapturedStdout();
}

TEST(Rapporto, ScoreAndBoundTexts) {
    struct {
        int valu, basso, alto, abisso;
        const char* atteso;
    } casi[] = {
        {29997, -32767, 32767, 8, "score mate 2 depth 4"},
        {29999, -32767, 32767, 8, "score mate 1 depth 4"},
        {-29996, -32767, 32767, 9, "score mate -2 depth 4"},
        {-29998, -32767, 32767, 9, "score mate -1 depth 4"},
        {28976, -32767, 32767, 7, "score cp 28976 depth 3"},
        {28977, -32767, 32767, 7, "score mate 512 depth 3"},
        {-28976, -32767, 32767, 7, "score cp -28976 depth 3"},
        {35, 10, 60, 2, "score cp 35 depth 1"},
        // The bound word follows the score.
        {35, 35, 60, 2, "score cp 35 upperbound depth 1"},
        {35, 10, 35, 2, "score cp 35 lowerbound depth 1"},
        {-40, -30, 60, 0, "score cp -40 upperbound depth 0"},
        {29997, 10, 29997, 8, "score mate 2 lowerbound depth 4"},
        {-29996, -29996, 60, 8, "score mate -2 upperbound depth 4"},
        // Aspiration bounds widened past the mate range, in the final report.
        {-36744, -32767, 32767, 8, "score mate -1 upperbound depth 4"},
        {36836, -32767, 32767, 8, "score mate 1 lowerbound depth 4"},
        {-30000, -32767, 32767, 0, "score mate 0 depth 0"},
    };
    for (auto& c : casi) {
        std::string r = informa(c.valu, c.basso, c.alto, c.abisso);
        EXPECT_EQ(r, std::string("info time 2500 nodes 5000 nps 2000 ") + c.atteso + " seldepth 0 pv NULL\n");
    }
    EXPECT_EQ(informa(0, -1, 1, 2).substr(0, 32), "info time 2500 nodes 5000 nps 20");
}

// Plays the moves of `mosse` from the start position, storing each as the
// PV move of the position before it; returns the key list.
void memorizza_pv(const std::vector<uint32_t>& mosse) {
    tipo_posizione* P = &ROOT_POSIZIONE0;
    for (uint32_t m : mosse) {
        Zobrist_preciso(P, m, 10, 0, 16);
        fare(P, m);
        mobilita(P);
    }
    while (P->DIN != P->din_iniz + 1) annullare(P, P->DIN->mossa);
}

uint32_t mossa(int da, int a) { return (uint32_t)(da << 6 | a); }

TEST(Rapporto, VariationFromTheTablesEndsAtARepetition) {
    prepara_qui();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    P->din_iniz[1] = *P->DIN;
    P->DIN = P->din_iniz + 1;
    // Knights out and back: the fifth position is the first again.
    memorizza_pv({mossa(G1, F3), mossa(G8, F6), mossa(F3, G1), mossa(F6, G8)});
    radice_mossa = mossa(G1, F3);
    radice_abisso = 6;
    uint64_t chiave = P->DIN->Zobrist;
    testing::internal::CaptureStdout();
    informazione(P, 0, -32767, 12, 32767);
    std::string r = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.substr(r.find(" score")), " score cp 12 depth 3 seldepth 0 pv g1f3 g8f6 f3g1 f6g8\n");
    EXPECT_EQ(P->DIN, P->din_iniz + 1);
    EXPECT_EQ(P->DIN->Zobrist, chiave);

    // A stored move that is not possible here ends the variation.
    zobrist_libero();
    memorizza_pv({mossa(E2, E4), mossa(E7, E5)});
    fare(P, mossa(E2, E4));
    Zobrist_preciso(P, mossa(A2, A5), 10, 0, 16);  // overwrites e7e5 with nonsense
    annullare(P, mossa(E2, E4));
    radice_mossa = mossa(E2, E4);
    testing::internal::CaptureStdout();
    informazione(P, 0, -32767, 12, 32767);
    r = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.substr(r.find(" pv")), " pv e2e4\n");
}

}  // namespace
