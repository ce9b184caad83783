// Static exchange test, quiet checks and positional-gain moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "comune/mosse_aiuto.h"
#include "movegen/SEE.h"
#include "movegen/mossa_scacco.h"

using namespace mosse_aiuto;

namespace {

bool see(const std::string& fen, const std::string& m) {
    tipo_posizione* P = posizione(fen);
    return P->bianco_en_mossa ? SEE_bianca(P, mossa(m)) : SEE_nera(P, mossa(m));
}

struct CasoSEE {
    const char* nome;
    const char* fen;
    const char* mossa;
    bool passa;
};

// White to move; every case is also checked with colours exchanged.
const CasoSEE casi_see[] = {
    {"queen takes pawn defended by pawn", "4k3/8/3p4/4p3/8/8/8/4Q1K1 w - - 0 1", "e1e5", false},
    {"rook takes knight defended by knight", "4k3/8/5n2/3n4/8/8/8/3RK3 w - - 0 1", "d1d5", false},
    {"... with a pawn as second attacker", "4k3/8/5n2/3n4/4P3/8/8/3RK3 w - - 0 1", "d1d5", true},
    {"pinned pawn recaptures along its pin line", "7k/8/8/4p3/8/8/1B2N3/K7 w - - 0 1", "e2d4", false},
    {"pinned pawn cannot recapture off its line", "7k/8/8/4p3/8/8/1B2N3/K7 w - - 0 1", "e2f4", true},
    {"the mover is the pinner of the defender", "4k3/8/4n3/8/4R2R/8/8/4K3 w - - 0 1", "e4f4", false},
    {"another piece pins the defender", "4k3/8/4n3/8/4R2R/8/8/4K3 w - - 0 1", "h4f4", true},
    {"x-ray queen behind the bishop", "4k3/8/5n2/3p4/8/1B6/Q7/4K3 w - - 0 1", "b3d5", true},
    {"... and without the queen", "4k3/8/5n2/3p4/8/1B6/8/4K3 w - - 0 1", "b3d5", false},
    {"x-ray rook behind a recapturing rook", "3r2k1/3r4/8/3p4/8/2NR4/8/6K1 w - - 0 1", "c3d5", false},
    {"x-rays behind both sides' recapturers", "3r2k1/3r4/8/3p4/8/2NR4/8/3Q2K1 w - - 0 1", "c3d5", true},
    {"no rook behind the recapturer", "6k1/3r4/8/3p4/8/2NR4/8/6K1 w - - 0 1", "c3d5", true},
    {"a pawn recapture uncovers nothing", "7k/5q2/4p3/3n4/8/1B6/8/3R2K1 w - - 0 1", "b3d5", true},
    {"king takes a pawn defended by a pawn", "4k3/8/8/8/5p2/4p3/4K3/8 w - - 0 1", "e2e3", false},
    {"king takes a pawn defended by a rook", "4k3/4r3/8/8/8/4p3/4K3/8 w - - 0 1", "e2e3", false},
    {"king takes an undefended pawn", "4k3/8/8/8/8/4p3/4K3/8 w - - 0 1", "e2e3", true},
    {"king steps onto an attacked square", "4k3/8/8/8/8/8/4K3/3r4 w - - 0 1", "e2e1", false},
    {"unsupported promotion push onto an attacked square", "3r3k/4P3/8/8/8/8/8/5K2 w - - 0 1", "e7e8q", false},
    {"promotion push supported from behind", "3r3k/4P3/8/8/8/8/8/4RK2 w - - 0 1", "e7e8q", true},
    {"quiet knight move onto a square a pawn attacks", "4k3/8/8/8/4p3/8/8/1N2K3 w - - 0 1", "b1d3", false},
    {"quiet knight move onto a safe square", "4k3/8/8/8/4p3/8/8/1N2K3 w - - 0 1", "b1c3", true},
    // The loop needs a second attacker of the mover even for an even trade.
    {"even trade with nothing behind", "4k3/8/2p5/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", false},
    {"en passant counts as a pawn move to an empty square", "4k3/2p5/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", false},
};

TEST(SEE, CasiLimite) {
    for (const CasoSEE& c : casi_see) {
        EXPECT_EQ(see(c.fen, c.mossa), c.passa) << c.nome << ": " << c.fen << " " << c.mossa;
        const std::string f = specchio_fen(c.fen), m = specchio_mossa(c.mossa);
        EXPECT_EQ(see(f, m), c.passa) << "mirrored " << c.nome << ": " << f << " " << m;
    }
}

// ---------------------------------------------------------------- quiet checks

std::vector<std::string> scacchi(const std::string& fen, bool tutti_esclusi = true, uint64_t cel = 0) {
    tipo_posizione* P = posizione(fen);
    if (tutti_esclusi) cel = P->bitbordo[P->bianco_en_mossa ? occupato_nero : occupato_bianco];
    tipo_lista_mossa L[256];
    tipo_lista_mossa* fine =
        P->bianco_en_mossa ? scacco_zitto_bianco(P, L, cel) : scacco_zitto_nero(P, L, cel);
    EXPECT_EQ(fine->mossa, 0u);
    for (tipo_lista_mossa* l = L; l < fine; l++) EXPECT_EQ(l->mossa >> 12, 0u) << "entries carry no key";
    return testi(L);
}

std::vector<std::string> ordinati(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> specchio(std::vector<std::string> v) {
    for (auto& s : v) s = specchio_mossa(s);
    return v;
}

struct CasoScacchi {
    const char* nome;
    const char* fen;
    std::vector<std::string> lista;  // with all opponent pieces left out
};

const CasoScacchi casi_scacchi[] = {
    {"knight check onto a square an unpinned pawn defends", "4k3/4p3/8/8/2N5/8/8/5K2 w - - 0 1", {}},
    {"the same pawn pinned by a rook", "4k3/4p3/8/8/2N5/8/8/4RK2 w - - 0 1", {"c4d6"}},
    {"pawn push check onto an undefended square", "8/4k3/8/3P4/8/8/8/4K3 w - - 0 1", {}},
    {"pawn push check defended from behind", "8/4k3/8/3P4/8/8/8/3RK3 w - - 0 1", {"d5d6"}},
    {"double pawn push check defended", "8/8/8/4k3/8/8/3P4/3RK3 w - - 0 1", {"d2d4"}},
    {"discovered check by a pawn push", "8/8/8/8/R2P3k/8/8/4K3 w - - 0 1", {"d4d5"}},
    {"pawn on the king's file discovers only by capturing", "4k3/8/8/3n4/4P3/8/8/4RK2 w - - 0 1", {}},
    // A discovering piece's direct checks come again from its own step.
    {"discovering bishop: every move, then its direct checks", "4k3/8/8/8/4B3/8/8/K3R3 w - - 0 1",
     {"e4b1", "e4h1", "e4c2", "e4g2", "e4d3", "e4f3", "e4d5", "e4f5", "e4c6", "e4g6", "e4b7", "e4h7", "e4a8",
      "e4c6", "e4g6"}},
    {"discovering rook: every move, then its direct checks", "7k/8/8/4R3/8/8/8/B3K3 w - - 0 1",
     {"e5e2", "e5e3", "e5e4", "e5a5", "e5b5", "e5c5", "e5d5", "e5f5", "e5g5", "e5h5", "e5e6", "e5e7", "e5e8",
      "e5h5", "e5e8"}},
    {"discovering king leaves the other king's lines", "3k4/8/8/8/8/8/3K4/3R4 w - - 0 1",
     {"d2c1", "d2e1", "d2c2", "d2e2", "d2c3", "d2e3"}},
    {"rook check onto a square a knight defends", "4k3/8/1n6/8/8/8/8/R3K3 w - - 0 1", {}},
    {"bishop check onto a square only a knight defends", "4k3/8/8/2n5/8/8/8/3BK3 w - - 0 1", {"d1h5"}},
    {"... and the exchange test passes", "4k3/8/8/2n5/8/8/8/R2BK3 w - - 0 1", {"a1a8", "d1a4", "d1h5"}},
    {"bishop check onto a square a pawn defends", "8/4k3/1p6/8/8/8/5B2/4K3 w - - 0 1", {"f2h4"}},
    {"... and without the pawn", "8/4k3/8/8/8/8/5B2/4K3 w - - 0 1", {"f2h4", "f2c5"}},
    {"queen checks onto defended squares fail the exchange test", "4k3/8/8/8/8/8/7r/3QK3 w - - 0 1",
     {"d1a4"}},
};

TEST(ScaccoZitto, CasiLimite) {
    for (const CasoScacchi& c : casi_scacchi) {
        EXPECT_EQ(scacchi(c.fen), c.lista) << c.nome << ": " << c.fen;
        // The mirror lists the same moves, in its own ascending square order.
        EXPECT_EQ(ordinati(scacchi(specchio_fen(c.fen))), ordinati(specchio(c.lista))) << "mirrored " << c.nome;
    }
}

TEST(ScaccoZitto, CatturaFuoriDaCel) {
    // The pawn on the king's file uncovers the rook's check only by a capture,
    // and the capture is listed once the target is no longer left out.
    const char* fen = "4k3/8/8/3n4/4P3/8/8/4RK2 w - - 0 1";
    EXPECT_EQ(scacchi(fen, false, 0), std::vector<std::string>{"e4d5"});
    EXPECT_EQ(scacchi(specchio_fen(fen), false, 0), std::vector<std::string>{"e5d4"});
    // A checking capture of a piece outside `cel`.
    const char* fen2 = "4k3/8/8/8/b7/8/8/3QK3 w - - 0 1";
    EXPECT_EQ(scacchi(fen2), (std::vector<std::string>{"d1e2", "d1h5"}));
    EXPECT_EQ(scacchi(fen2, false, 0), (std::vector<std::string>{"d1e2", "d1a4", "d1h5"}));
    // A king on its second rank: pieces beside it on the first rank cannot be
    // taken by a pawn (nothing is read below the board).
    const char* fen3 = "8/8/8/8/8/8/1k6/2n1K3 w - - 0 1";
    EXPECT_EQ(scacchi(fen3, false, 0), std::vector<std::string>{});
    EXPECT_EQ(scacchi(specchio_fen(fen3), false, 0), std::vector<std::string>{});
    // A discovering pawn on its seventh rank: every move of it would reach the
    // last rank, and an entry here has no promotion code, so it gives none.
    const char* fen4 = "2b1n3/R2P3k/8/8/8/8/8/4K3 w - - 0 1";
    EXPECT_EQ(scacchi(fen4, false, 0), std::vector<std::string>{});
    EXPECT_EQ(scacchi(specchio_fen(fen4), false, 0), std::vector<std::string>{});
}

TEST(ScaccoZitto, ScopertoEDirettoDueVolte) {
    // A discovering knight that also checks directly, and a discovering pawn
    // whose capture also attacks the king, are listed by the discovered-check
    // step and again by their own step.
    const std::vector<std::string> cavallo{"h4g2", "h4f3", "h4f5", "h4g6", "h4g6"}, pedone{"e3d4", "e3d4"};
    const char* fen_cavallo = "7k/8/8/8/7N/8/8/K6R w - - 0 1";
    const char* fen_pedone = "8/8/8/4k3/3p4/4P3/8/4RK2 w - - 0 1";
    EXPECT_EQ(scacchi(fen_cavallo), cavallo);
    EXPECT_EQ(ordinati(scacchi(specchio_fen(fen_cavallo))), ordinati(specchio(cavallo)));
    EXPECT_EQ(scacchi(fen_pedone, false, 0), pedone);
    EXPECT_EQ(scacchi(specchio_fen(fen_pedone), false, 0), specchio(pedone));
}

// ---------------------------------------------------------------- gain moves

std::vector<uint32_t> guadagni(tipo_posizione* P, int32_t av) {
    tipo_lista_mossa L[256];
    tipo_lista_mossa* fine = P->bianco_en_mossa ? guadagno_bianco(P, L, av) : guadagno_nero(P, L, av);
    std::vector<uint32_t> v;
    for (tipo_lista_mossa* l = L; l < fine; l++) v.push_back(l->mossa);
    EXPECT_EQ(fine->mossa, 0u);
    return v;
}

TEST(Guadagno, SogliaEOrdine) {
    for (bool nero : {false, true}) {
        const std::string base = "4k3/8/8/8/8/8/4P3/4K1N1 w - - 0 1";
        tipo_posizione* P = posizione(nero ? specchio_fen(base) : base);
        const int s = nero ? 56 : 0;
        const int cav = nero ? cavallo_nero : cavallo_bianco, ped = nero ? pedone_nero : pedone_bianco;
        auto M = [s](int da, int a) { return (uint32_t)((da ^ s) << 6 | (a ^ s)); };
        massimo_posizionale_guadagno[0][cav][M(G1, F3)] = 5;
        massimo_posizionale_guadagno[0][cav][M(G1, H3)] = -3;
        massimo_posizionale_guadagno[0][ped][M(E2, E4)] = 7;

        EXPECT_TRUE(guadagni(P, 8).empty());
        EXPECT_EQ(guadagni(P, 7), std::vector<uint32_t>{M(E2, E4) | 7u << 16});
        EXPECT_EQ(guadagni(P, 1), (std::vector<uint32_t>{M(E2, E4) | 7u << 16, M(G1, F3) | 5u << 16}));

        // With the threshold below zero a negative gain sorts first (its key
        // is 0xfffd), then the positive ones, then the zeros by move bits.
        auto v = guadagni(P, -3);
        ASSERT_GE(v.size(), 4u);
        EXPECT_EQ(v[0], M(G1, H3) | 0xfffdu << 16);
        EXPECT_EQ(v[1], M(E2, E4) | 7u << 16);
        EXPECT_EQ(v[2], M(G1, F3) | 5u << 16);
        for (size_t i = 3; i < v.size(); i++) {
            EXPECT_EQ(v[i] >> 16, 0u);
            EXPECT_GT(v[i - 1], v[i]);
        }
        // Every move onto an empty square: pawn 2, knight 2, king 4.
        EXPECT_EQ(v.size(), 8u);
        EXPECT_EQ(guadagni(P, -32768).size(), 8u);
        EXPECT_EQ(guadagni(P, -4).size(), v.size());

        guadagno_reset();
        EXPECT_TRUE(guadagni(P, 1).empty());
        EXPECT_EQ(guadagni(P, 0).size(), v.size());
    }
}

}  // namespace

namespace {

// Over a walk of two plies from a few busy positions: every quiet check,
// whatever `cel` leaves out, is a generated move and gives check when made;
// a move is listed at most twice (discovered and direct).
void controlla_scacchi(tipo_posizione* P, int profondita, int& visti) {
    const bool bianco = P->bianco_en_mossa;
    const uint64_t loro = P->bitbordo[bianco ? occupato_nero : occupato_bianco];
    tipo_lista_mossa L[512];
    ordinaria_mossa(P, cattura_mossa(P, L, ~0ULL));
    std::set<uint32_t> generate;
    for (tipo_lista_mossa* l = L; l->mossa; l++) generate.insert(l->mossa & 0x7fff);
    const bool in_scacco = (bianco ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0;
    if (!in_scacco) {
        for (uint64_t cel : {loro, loro & ~P->bitbordo[bianco ? pedone_nero : pedone_bianco], (uint64_t)0}) {
            tipo_lista_mossa S[256];
            bianco ? scacco_zitto_bianco(P, S, cel) : scacco_zitto_nero(P, S, cel);
            std::map<uint32_t, int> volte;
            for (tipo_lista_mossa* s = S; s->mossa; s++) {
                const uint32_t m = s->mossa;
                visti++;
                EXPECT_LE(++volte[m], 2) << fen_di(P) << " thrice " << uci(m);
                EXPECT_TRUE(generate.count(m)) << fen_di(P) << " not generated " << uci(m);
                EXPECT_FALSE(cel & quadretto_fisso[MOSSA_A(m)]) << fen_di(P) << " " << uci(m);
                fare(P, m);
                mobilita(P);
                EXPECT_NE(bianco ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco, 0u)
                    << fen_di(P) << " no check after " << uci(m);
                annullare(P, m);
            }
        }
    }
    if (!profondita) return;
    tipo_lista_mossa E[256];
    if (in_scacco) evasione_mossa(P, E, ~0ULL);
    tipo_lista_mossa* lista = in_scacco ? E : L;
    for (tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0x7fff;
        fare(P, m);
        mobilita(P);
        if (!(bianco ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco)) controlla_scacchi(P, profondita - 1, visti);
        annullare(P, m);
    }
}

TEST(ScaccoZitto, CamminoOgniScaccoEVero) {
    int visti = 0;
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                            "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                            "1bQQ1r1k/Q2n1QpN/r2Q1p1q/bQn2QpN/4NpK1/1pQpQ1pN/4Np2/7N w - - 0 1"}) {
        for (const std::string& f : {std::string(fen), specchio_fen(fen)}) {
            tipo_posizione* P = posizione(f);
            controlla_scacchi(P, 2, visti);
        }
    }
    EXPECT_GT(visti, 10000);
}

}  // namespace
