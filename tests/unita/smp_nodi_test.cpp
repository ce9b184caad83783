// The worker searches of the split points, run in the test process below the
// PV-node search by iterative deepening, as the root search would.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "comune/aiuto.h"
#include "board/posizione.h"
#include "eval/guadagno.h"
#include "eval/valu.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/parametri.h"
#include "frontend/partita.h"
#include "movegen/mossa_scacco.h"
#include "search/Zobrist.h"
#include "search/guida.h"
#include "search/nodo_alto.h"
#include "search/nodo_pv.h"
#include "smp/SMP.h"

namespace {

struct Risultato {
    int valu = 0;
    uint32_t mossa = 0;
    uint64_t nodi = 0, nodi_aiutanti = 0;
};

// Iterative deepening of the PV node on `fen` to `abisso` half plies, after
// a new game; threads = 0 is the serial search.
Risultato ricerca(const std::string& fen, int abisso, int threads) {
    prepara();
    rp_init();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    partita_nuova(P, true);
    zobrist_libero();
    guadagno_reset();
    posizionale_inizializzazione(P, ("fen " + fen).c_str());
    EXPECT_TRUE(bordo_legittimo) << fen;
    radice_prepara(P);
    anno_incremento();
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);

    tipo_posizione* R = P;
    if (threads) {
        smp_parallelo(1);
        smp_fili(threads);
        dulo_init_smp();
        R = &ROOT_POSIZIONE[0][0];
    }
    Risultato r;
    const int sca = R->bianco_en_mossa ? R->DIN->bianco_re_scacco != 0 : R->DIN->nero_re_scacco != 0;
    for (int d = 2; d <= abisso; d += 2) {
        r.valu = R->bianco_en_mossa ? nodo_pv_bianco(R, -30000, 30000, d, sca) : nodo_pv_nero(R, -30000, 30000, d, sca);
        r.mossa = (R->DIN + 1)->mossa;
    }
    if (threads) {
        r.nodi = dulo_nodi();
        for (int c = 1; c < SMP_CPUS; c++)
            for (tipo_posizione& Q : ROOT_POSIZIONE[c]) r.nodi_aiutanti += Q.nodes;
        dulo_end_smp();
        smp_parallelo(0);
    } else {
        r.nodi = P->nodes;
    }
    return r;
}

bool legale(const std::string& fen, uint32_t m) {
    auto P = nuova_posizione();
    imposta(P, fen);
    for (uint32_t x : mosse_legali(P))
        if ((x & 0x7fff) == (m & 0x7fff)) return true;
    return false;
}

const char* const FEN[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "3rr1k1/pp3pp1/1qn2np1/8/3p4/PP1R1P2/2P1NQPP/R1B3K1 b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

TEST(SmpNodi, OneThreadNeverSplitsAndMatchesTheSerialSearch) {
    for (const char* fen : FEN) {
        Risultato a = ricerca(fen, 14, 0), b = ricerca(fen, 14, 1);
        EXPECT_EQ(a.valu, b.valu) << fen;
        EXPECT_EQ(a.mossa, b.mossa) << fen;
        EXPECT_EQ(a.nodi, b.nodi) << fen;
        EXPECT_EQ(b.nodi_aiutanti, 0u);
    }
}

// Each thread count against the serial search on every position: a legal
// move, a score close to the serial one, and nodes searched by the helpers
// over all positions (on a busy machine a short search may end before a
// helper gets a core).
void condividono(std::initializer_list<int> fili) {
    uint64_t aiuto = 0;
    for (const char* fen : FEN) {
        Risultato a = ricerca(fen, 16, 0);
        for (int n : fili) {
            Risultato b = ricerca(fen, 16, n);
            EXPECT_TRUE(legale(fen, b.mossa)) << fen;
            EXPECT_LE(abs(a.valu - b.valu), 100) << n << " threads, " << fen;
            aiuto += b.nodi_aiutanti;
        }
    }
    EXPECT_GT(aiuto, 0u);  // the other threads did search
}

TEST(SmpNodi, FourThreadsShareTheTreeAndAgreeWithTheSerialSearch) { condividono({2, 4}); }

// Beyond four threads, with the shallower split points, the threads that
// join running ones, and PV nodes that split before their first move and
// put off the moves that beat their bound meanwhile.
TEST(SmpNodi, EightAndSixteenThreadsShareTheTreeAndAgreeWithTheSerialSearch) {
    const int prime = smp_prime, rinvii = smp_rinvii;
    condividono({8, 16});
    EXPECT_GT(smp_prime - prime, 0);
    EXPECT_GT(smp_rinvii - rinvii, 0);
}

// The whole root search ("go depth", analysis) on `fen` after a new game,
// on `threads` threads (1 is the serial search).
Risultato radice(const std::string& fen, int profondita, int threads) {
    prepara();
    smp_parallelo(threads > 1);
    smp_fili(threads);
    tipo_posizione* P = &ROOT_POSIZIONE0;
    partita_nuova(P, true);
    posizionale_inizializzazione(P, ("fen " + fen).c_str());
    EXPECT_TRUE(bordo_legittimo) << fen;
    cerca_inizializzazione(P, ("go depth " + std::to_string(profondita)).c_str());
    cerca(P);
    Risultato r;
    r.valu = radice_valu;
    r.mossa = radice_mossa;
    r.nodi = nodi_ricerca();
    smp_parallelo(0);
    smp_fili(1);
    return r;
}

// Beyond four threads the root's later moves are tested on several threads
// at once; a move that beats the best so far is searched in full by the
// main thread and the others are tested again against its score. Both kinds
// of root split occur over the positions, and the answer agrees with the
// serial search's: a legal move, a close score, the same mate (Rd8 mates,
// and the first moves tried, the captures, do not).
TEST(SmpNodi, EightThreadsSplitTheRootAndAgreeWithTheSerialSearch) {
    const int radici = smp_radici, alte = smp_radici_alte;
    // Not the fourth position: a tactic there lies right at these depths, and
    // any search order that sees it early scores it 180 higher.
    for (const char* fen : {FEN[0], FEN[1], FEN[2], FEN[4]}) {
        Risultato a = radice(fen, 9, 1), b = radice(fen, 9, 8);
        EXPECT_TRUE(legale(fen, b.mossa)) << fen;
        EXPECT_LE(abs(a.valu - b.valu), 100) << fen;
    }
    const char* matto = "6k1/5ppp/8/8/2n5/1b6/5PPP/3R1BK1 w - - 0 1";
    for (int giro = 0; giro < 3; giro++) {
        Risultato b = radice(matto, 9, 8);
        EXPECT_EQ(b.valu, 29999);
        EXPECT_EQ(testo(b.mossa), "d1d8");
    }
    EXPECT_GT(smp_radici - radici, 0);
    EXPECT_GT(smp_radici_alte - alte, 0);
}

}  // namespace
