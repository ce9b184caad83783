// Quiet checks: the edge cases, captures outside `cel`, discovered and direct
// checks, and every listed check true over a walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "comune/mosse_aiuto.h"
#include "movegen/mossa_scacco.h"

using namespace mosse_aiuto;

namespace {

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
