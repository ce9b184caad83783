// King shelter and pawn storm, and the pawn hash's storage.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <thread>

#include "board/pila.h"
#include "eval/pedone_valu.h"
#include "motore.h"

namespace {

struct RifugioTest : ::testing::Test {
    static void SetUpTestSuite() {
        pila_inizializzazione();
        pedone_inizializzazione();
        pedone_zobrist_inizializzazione(2);
    }
};

// Only the two pawn bitboards matter to the shelter.
struct Pedoni {
    std::unique_ptr<tipo_posizione> P{new tipo_posizione()};
    Pedoni(std::initializer_list<int> bianchi, std::initializer_list<int> neri) {
        for (int q : bianchi) P->bitbordo[pedone_bianco] |= 1ULL << q;
        for (int q : neri) P->bitbordo[pedone_nero] |= 1ULL << q;
    }
};

TEST_F(RifugioTest, EsempiDelReInG1) {
    struct Caso {
        std::initializer_list<int> bianchi, neri;
        int atteso;
    };
    const Caso casi[] = {
        // Three unmoved pawns: shelter 0 counts as 10; diagonal f2 0; storm 5 + 10 + 10.
        {{F2, G2, H2}, {}, 35},
        {{F2, G3, H2}, {}, 40},           // middle file at index 2: 15
        {{F2, H2}, {}, 80},               // no g-pawn: 55 + 25
        {{F2, G2, H2}, {G3}, 50},         // g3 right in front of g2: storm 50 halved
        {{F2, G2, H2}, {G4}, 10 + 5 + 20 + 10},  // g4 not adjacent: full storm entry
    };
    for (const Caso& c : casi) {
        Pedoni p(c.bianchi, c.neri);
        EXPECT_EQ(re_bianco_periglio(p.P.get(), G1), c.atteso);
    }
}

TEST_F(RifugioTest, NeroSpecchiaBianco) {
    // Each White case mirrored: a Black king on g8 behind f7, g7, h7.
    Pedoni a({}, {F7, G7, H7});
    EXPECT_EQ(re_nero_periglio(a.P.get(), G8), 35);
    Pedoni b({G6}, {F7, G7, H7});
    EXPECT_EQ(re_nero_periglio(b.P.get(), G8), 50);
    Pedoni c({}, {F7, H7});
    EXPECT_EQ(re_nero_periglio(c.P.get(), G8), 80);
}

TEST_F(RifugioTest, ColonneDelBordo) {
    // King on a1: zone files a, b, c; on h1: h, g, f.
    EXPECT_EQ(RIF_URA[CA].BORDO, pila_colonna[CA]);
    EXPECT_EQ(RIF_URA[CA].MEZZO, pila_colonna[CB]);
    EXPECT_EQ(RIF_URA[CA].CENTRO, pila_colonna[CC]);
    EXPECT_EQ(RIF_URA[CH].BORDO, pila_colonna[CH]);
    EXPECT_EQ(RIF_URA[CH].MEZZO, pila_colonna[CG]);
    EXPECT_EQ(RIF_URA[CH].CENTRO, pila_colonna[CF]);
    EXPECT_EQ(RIF_URA[CE].BORDO, pila_colonna[CF]);
    EXPECT_EQ(RIF_URA[CD].BORDO, pila_colonna[CC]);
    // a1 behind a2, b2, c2: shelter 10, diagonal b2 (index 1) 0, storm 5+10+10.
    Pedoni a({A2, B2, C2}, {});
    EXPECT_EQ(re_bianco_periglio(a.P.get(), A1), 35);
    // Without the a-pawn the edge file costs 30.
    Pedoni b({B2, C2}, {});
    EXPECT_EQ(re_bianco_periglio(b.P.get(), A1), 30 + 0 + 0 + 0 + 25);
    // h1 behind f2, g2 only: edge file h empty, the diagonal g2 is index 1.
    Pedoni c({F2, G2}, {});
    EXPECT_EQ(re_bianco_periglio(c.P.get(), H1), 30 + 0 + 0 + 0 + 25);
}

TEST_F(RifugioTest, PedoniDietroAlReMancano) {
    // King on g3 with pawns f2, g2, h2 behind it: no shelter (30 + 55 + 30),
    // no diagonal pawn (8), storm 25.
    Pedoni p({F2, G2, H2}, {});
    EXPECT_EQ(re_bianco_periglio(p.P.get(), G3), 30 + 55 + 30 + 8 + 25);
    // Pawns on the king's own rank still count: king g2, pawns f2, g3, h2;
    // the diagonal rays f1 and f3-a8 hold no pawn.
    Pedoni q({F2, G3, H2}, {});
    EXPECT_EQ(re_bianco_periglio(q.P.get(), G2), 15 + 8 + 25);
}

TEST_F(RifugioTest, RecordLungo88Byte) {
    EXPECT_EQ(sizeof(tipo_rifugio_uragano), 88u);
    EXPECT_EQ(RIF_URA[0].zero, 0);
    EXPECT_EQ(RIF_URA[0].valu_zero, 10);
}

// ---------------------------------------------------------------- hash size
TEST_F(RifugioTest, DimensioniDellaTabella) {
    struct Caso {
        int64_t mb;
        int atteso;
    };
    const Caso casi[] = {{1024, 1024}, {5000, 1024}, {100, 64}, {3, 2}, {2, 2}, {1, 1}, {0, 1}, {-7, 1}};
    for (const Caso& c : casi) {
        EXPECT_EQ(pedone_zobrist_inizializzazione(c.mb), c.atteso) << c.mb;
        EXPECT_EQ(elenco_pedone_numero, 32768u * (uint64_t)c.atteso) << c.mb;
        ASSERT_NE(pedone_zobrist, nullptr);
        EXPECT_EQ(pedone_zobrist[elenco_pedone_numero - 1].parola[0].load(), 0u);
    }
    EXPECT_EQ(pedone_zobrist_inizializzazione(2), 2);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// With too little address space for the size asked for, the largest table
// that fits is used and reported.
TEST_F(RifugioTest, MemoriaScarsaDaLaTabellaPiuGrande) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        rlimit r;
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = 400ull << 20;
        if (setrlimit(RLIMIT_AS, &r)) _exit(10);
        int p = pedone_zobrist_inizializzazione(1024);
        if (p < 1 || p > 256) _exit(11);
        if (elenco_pedone_numero != 32768u * (uint64_t)p) _exit(12);
        pedone_zobrist[elenco_pedone_numero - 1].parola[3].store(1);
        pedone_reset();
        if (pedone_zobrist[elenco_pedone_numero - 1].parola[3].load() != 0) _exit(13);
        _exit(0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    EXPECT_EQ(WEXITSTATUS(st), 0);
}
#endif

// ---------------------------------------------------------------- torn slots
struct Posizione {
    std::unique_ptr<tipo_posizione> P{new tipo_posizione()};
    tipo_dinamico D[2] = {};
    Posizione() { P->DIN = P->din_iniz = D; }
    void metti(int pezzo, int q) {
        P->qu[q] = (uint8_t)pezzo;
        P->bitbordo[pezzo] |= 1ULL << q;
        if (pezzo == re_bianco) P->bianco_re_quadretto = (uint8_t)q;
        if (pezzo == re_nero) P->nero_re_quadretto = (uint8_t)q;
        if (pezzo == pedone_bianco || pezzo == pedone_nero || pezzo == re_bianco || pezzo == re_nero)
            D[0].ZobristPedone ^= ZOBRIST[pezzo][q];
    }
};

TEST_F(RifugioTest, CasellaStrappataVieneRicalcolata) {
    pedone_reset();
    Posizione x;
    x.metti(re_bianco, G1);
    x.metti(re_nero, G8);
    for (int q : {A2, B2, C4, F2, G2, H2}) x.metti(pedone_bianco, q);
    for (int q : {A7, B6, E5, F7, G7, H7}) x.metti(pedone_nero, q);
    x.D[0].ZobristPedone ^= ZOBRIST_PEDONE_BASE;

    tipo_pedone_valu R;
    pedone_sonda(x.P.get(), &R);
    EXPECT_NE(R.ZobristPedone, x.D[0].ZobristPedone);  // empty slot: key 0
    pedone_aggiorna(x.P.get(), &R);
    const tipo_pedone_valu esatto = R;
    ASSERT_EQ(esatto.ZobristPedone, x.D[0].ZobristPedone);

    // Stored and found again, identical.
    tipo_pedone_valu S;
    pedone_sonda(x.P.get(), &S);
    EXPECT_EQ(memcmp(&S, &esatto, sizeof S), 0);

    // The slot does not hold the key in the clear.
    tipo_pedone_casella& c = pedone_zobrist[x.D[0].ZobristPedone & (elenco_pedone_numero - 1)];
    EXPECT_NE(c.parola[0].load(), x.D[0].ZobristPedone);

    // A data word from another writer: the probe's key no longer matches, and
    // the record is recomputed rather than used.
    for (int parola = 0; parola < 4; parola++) {
        const uint64_t buono = c.parola[parola].load();
        c.parola[parola].store(buono ^ (0x10ULL << (8 * parola)));
        pedone_sonda(x.P.get(), &S);
        EXPECT_NE(S.ZobristPedone, x.D[0].ZobristPedone) << parola;
        pedone_aggiorna(x.P.get(), &S);
        EXPECT_EQ(memcmp(&S, &esatto, sizeof S), 0) << parola;
        EXPECT_EQ(c.parola[parola].load(), buono) << parola;  // rewritten whole
    }

    pedone_reset();
    pedone_sonda(x.P.get(), &S);
    EXPECT_EQ(S.ZobristPedone, 0u);
}

// Two writers of different positions that share a slot, and a reader: a
// probe that finds its key always holds exactly that position's record.
TEST_F(RifugioTest, ScrittoriConcorrentiNonDannoRecordMisti) {
    pedone_zobrist_inizializzazione(1);
    Posizione x, y;
    x.metti(re_bianco, G1); x.metti(re_nero, G8);
    for (int q : {A2, B2, F2, G2, H2}) x.metti(pedone_bianco, q);
    for (int q : {A7, F7, G7, H7}) x.metti(pedone_nero, q);
    y.metti(re_bianco, C1); y.metti(re_nero, E8);
    for (int q : {C4, D4, E3}) y.metti(pedone_bianco, q);
    for (int q : {B7, C6, D5, H5}) y.metti(pedone_nero, q);
    const uint64_t chiave_x = 0x1234567800000000ULL | 77;
    x.D[0].ZobristPedone = chiave_x;
    y.D[0].ZobristPedone = chiave_x ^ (elenco_pedone_numero << 3);  // same slot
    tipo_pedone_valu rx = {}, ry = {};
    valutazione_pedone(x.P.get(), &rx);
    valutazione_pedone(y.P.get(), &ry);
    // No mix of the two records' words may rebuild x's key from other data.
    uint64_t wx[4], wy[4];
    memcpy(wx, &rx, 32);
    memcpy(wy, &ry, 32);
    // Bit i of m: slot word i comes from y's record.
    for (int m = 1; m < 16; m++) {
        uint64_t chiave = (m & 1) ? wy[0] ^ wy[1] ^ wy[2] ^ wy[3] : wx[0] ^ wx[1] ^ wx[2] ^ wx[3];
        bool dati_di_x = true;
        for (int i = 1; i < 4; i++) {
            chiave ^= (m >> i & 1) ? wy[i] : wx[i];
            if ((m >> i & 1) && wx[i] != wy[i]) dati_di_x = false;
        }
        if (chiave == chiave_x) {
            ASSERT_TRUE(dati_di_x) << m;
        }
    }

    std::atomic<bool> fine{false};
    auto scrivi = [&](Posizione* p) {
        tipo_pedone_valu r = {};
        while (!fine.load(std::memory_order_relaxed)) valutazione_pedone(p->P.get(), &r);
    };
    std::thread a(scrivi, &x), b(scrivi, &y);
    int trovati = 0, misti = 0;
    // Read until x has been seen often enough, however the threads are scheduled.
    for (long i = 0; i < 200000 || (trovati < 100 && i < 200000000); i++) {
        tipo_pedone_valu r;
        pedone_sonda(x.P.get(), &r);
        if (r.ZobristPedone == chiave_x) {
            trovati++;
            if (memcmp(&r, &rx, 32) != 0) misti++;
        }
    }
    fine = true;
    a.join();
    b.join();
    EXPECT_EQ(misti, 0);
    EXPECT_GT(trovati, 0);
    pedone_zobrist_inizializzazione(2);
}

}  // namespace
