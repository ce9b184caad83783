// Interior nodes: cut, all, exclusion and PV nodes. Each edge case is seen
// from outside: through the scores, the node counts and the table entries the
// searches leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/mossa_garantire.h"
#include "board/posizione.h"
#include "eval/valu.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "comune/mosse_aiuto.h"
#include "movegen/mossa_gen.h"
#include "comune/processo.h"
#include "search/Zobrist.h"
#include "search/cerca_fine_pv.h"
#include "search/escludo.h"
#include "search/guida.h"
#include "search/nodo_pv.h"
#include "search/nodo_tagliato.h"
#include "search/nodo_totale.h"
#include "search/tempo.h"

namespace {

tipo_posizione* const P = &ROOT_POSIZIONE0;

void avvia() {
    static bool fatto = false;
    if (!fatto) tavole_inizializzazione();
    fatto = true;
}

// New game, the FEN, and the search root as the search driver makes it.
void posa(const std::string& fen, int altezza = 0) {
    avvia();
    partita_nuova(P, true);
    posizionale_inizializzazione(P, ("fen " + fen).c_str());
    ASSERT_TRUE(bordo_legittimo) << fen;
    radice_prepara(P);
    P->height = (uint8_t)altezza;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
}

bool bianco() { return P->bianco_en_mossa != 0; }
int sca() { return (bianco() ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0; }
uint64_t Z() { return P->DIN->Zobrist; }

enum Nodo { TAGLIATO, TOTALE, ESCLUDO };

// The node of the kind for the side to move, in its in-check form when the
// side is in check.
int cerca_nodo(Nodo n, int VALU, int abisso, uint32_t mossa = 0) {
    const bool b = bianco(), s = sca();
    switch (n) {
    case TAGLIATO:
        return s ? (b ? nodo_tagliato_scacco_bianco : nodo_tagliato_scacco_nero)(P, VALU, abisso)
                 : (b ? nodo_tagliato_bianco : nodo_tagliato_nero)(P, VALU, abisso);
    case TOTALE:
        return s ? (b ? nodo_totale_scacco_bianco : nodo_totale_scacco_nero)(P, VALU, abisso)
                 : (b ? nodo_totale_bianco : nodo_totale_nero)(P, VALU, abisso);
    default:
        return s ? (b ? escludo_scacco_bianco : escludo_scacco_nero)(P, VALU, abisso, mossa)
                 : (b ? escludo_bianco : escludo_nero)(P, VALU, abisso, mossa);
    }
}
int cerca_pv(int BASSO, int ALTO, int abisso) {
    return (bianco() ? nodo_pv_bianco : nodo_pv_nero)(P, BASSO, ALTO, abisso, sca());
}
const char* nome(Nodo n) { return n == TAGLIATO ? "cut" : n == TOTALE ? "all" : "exclusion"; }

// Move text to move, for the side to move.
uint32_t mossa(const char* t) {
    const int da = (t[0] - 'a') + 8 * (t[1] - '1'), a = (t[2] - 'a') + 8 * (t[3] - '1');
    return (uint32_t)(da << 6 | a);
}

// Table entries of a key: the deepest bound stored (-1 without an entry), and
// how many entries match.
int profondita(uint64_t K) {
    int d = -1;
    tipo_zobrist* e = zobrist_secchio(K);
    for (int i = 0; i < 4; i++, e++)
        if (e->zobrist == zobrist_controllo(K)) d = std::max(d, (int)std::max(e->abisso_basso, e->abisso_alto));
    return d;
}
int voci(uint64_t K) {
    int n = 0;
    tipo_zobrist* e = zobrist_secchio(K);
    for (int i = 0; i < 4; i++, e++) n += e->zobrist == zobrist_controllo(K);
    return n;
}
tipo_zobrist* voce(uint64_t K) {
    tipo_zobrist* e = zobrist_secchio(K);
    for (int i = 0; i < 4; i++, e++)
        if (e->zobrist == zobrist_controllo(K)) return e;
    return nullptr;
}

// Key of the position after a move, and of the null move.
uint64_t chiave_dopo(uint32_t m) {
    fare(P, m);
    const uint64_t k = P->DIN->Zobrist;
    annullare(P, m);
    return k;
}
uint64_t chiave_esclusa(uint32_t m) {
    const int re = bianco() ? re_bianco : re_nero, re_loro = bianco() ? re_nero : re_bianco;
    return Z() ^ ZOBRIST[re][MOSSA_DA(m)] ^ ZOBRIST[re_loro][MOSSA_A(m)];
}
uint64_t chiave_nulla() {
    return Z() ^ zobrist_mossa_bianca ^ (P->DIN->en_passant ? zobrist_ep[P->DIN->en_passant & 7] : 0);
}

// Legal moves of the side to move.
std::vector<uint32_t> legali() {
    tipo_lista_mossa lista[512];
    if (sca()) evasione_mossa(P, lista, ~0ULL);
    else ordinaria_mossa(P, cattura_mossa(P, lista, ~0ULL));
    std::vector<uint32_t> r;
    for (tipo_lista_mossa* l = lista; l->mossa; l++) {
        const uint32_t m = l->mossa & 0x7fff;
        const bool b = bianco();
        fare(P, m);
        valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, m);
        if (!(b ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco)) r.push_back(m);
        annullare(P, m);
    }
    return r;
}

// The same position, and move, with the colours exchanged and the board flipped.
using mosse_aiuto::specchio_fen;
using mosse_aiuto::specchio_mossa;

std::string testo(uint32_t m) {
    char t[8];
    return mossa_notazione(m, t);
}

// Each fixture once as given and once mirrored.
std::vector<std::string> due_lati(const std::string& fen) { return {fen, specchio_fen(fen)}; }

}  // namespace

// ------------------------------------------------------------ null move

// King, queen and rook against a bare king: the null move always fails high.
const char* const FORTE = "4k3/8/8/8/8/8/8/R2QK3 w - - 0 1";

TEST(NodoNullo, DepthFollowsMargin) {
    const struct {
        int abisso, margine, attesa;
    } casi[] = {
        {8, 100, 1},   // 8 - 8 - 3 < 1: leaf quiescence, which stores depth 1
        {8, 0, 1},     // depth 0 as well
        {12, 20, 4},   // shallow search at 4
        {16, 40, 7},   // 16 - 8 - 1: shallow search at 7
        {16, 20, 8},   // 16 - 8 - 0: the node of the other kind at 8
        {19, 96, 8},   // 19 - 8 - 3
    };
    for (Nodo n : {TAGLIATO, TOTALE, ESCLUDO})
        for (const std::string& fen : due_lati(FORTE))
            for (auto c : casi) {
                posa(fen);
                const int VALU = P->DIN->valu - c.margine;
                const int v = cerca_nodo(n, VALU, c.abisso, mossa(bianco() ? "a1a2" : "a8a7"));
                ASSERT_GE(v, VALU) << nome(n) << " " << fen << " " << c.abisso;
                EXPECT_EQ(profondita(chiave_nulla()), c.attesa) << nome(n) << " " << fen << " " << c.abisso;
            }
}

TEST(NodoNullo, FailHighStoresOnlyWithoutTableMove) {
    for (Nodo n : {TAGLIATO, TOTALE})
        for (const std::string& fen : due_lati(FORTE)) {
            posa(fen);
            int VALU = P->DIN->valu - 20;
            int v = cerca_nodo(n, VALU, 12);
            ASSERT_GE(v, VALU);
            tipo_zobrist* e = voce(Z());
            ASSERT_NE(e, nullptr) << nome(n) << " " << fen;
            EXPECT_EQ(e->abisso_basso, 12);
            EXPECT_EQ(e->abisso_alto, 0);
            EXPECT_EQ(e->valu_bassa, v);
            EXPECT_EQ(e->mossa, 0);
            EXPECT_EQ(e->pietras, n == TOTALE ? 9 : 1) << nome(n);

            // A shallow entry with a move: the node takes it as its table move
            // and leaves the table as it was.
            posa(fen);
            const uint32_t m = mossa(bianco() ? "d1d2" : "d8d7");
            Zobrist_basso(Z(), m, 2, -20000);
            VALU = P->DIN->valu - 20;
            v = cerca_nodo(n, VALU, 12);
            ASSERT_GE(v, VALU);
            EXPECT_EQ(voci(Z()), 1) << nome(n) << " " << fen;
            e = voce(Z());
            EXPECT_EQ(e->abisso_basso, 2);
            EXPECT_EQ(e->valu_bassa, -20000);
            EXPECT_EQ(e->mossa, m);
        }
}

// ------------------------------------------------------------ table marks

TEST(NodoMarchi, CutAndAllTrustDifferentBounds) {
    // Scores no search of these positions can produce.
    constexpr int ALTO = 12345, BASSO = -12345;
    enum Scrittura { BASSO_TOTALE, ALTO_TAGLIATO, BASSO_SENZA_MOSSA, BASSO_CON_MOSSA };
    const struct {
        const char* fen;
        Scrittura s;
        bool taglia_cut, taglia_all;
    } casi[] = {
        // Quiet position, White has a rook.
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1", BASSO_TOTALE, false, true},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1", ALTO_TAGLIATO, true, false},
        {"4k3/8/8/8/8/8/4P3/R3K3 w - - 0 1", BASSO_SENZA_MOSSA, true, true},
        // White has only pawns: a lower bound without a move is not trusted.
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", BASSO_SENZA_MOSSA, false, false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", BASSO_CON_MOSSA, true, true},
        // In check: the material rule is gone, the marks stay.
        {"4k3/8/8/8/8/8/4P3/4K2r w - - 0 1", BASSO_TOTALE, false, true},
        {"4k3/8/8/8/8/8/4P3/4K2r w - - 0 1", ALTO_TAGLIATO, true, false},
        {"4k3/8/8/8/8/8/4P3/4K2r w - - 0 1", BASSO_SENZA_MOSSA, true, true},
    };
    for (auto c : casi)
        for (const std::string& fen : due_lati(c.fen))
            for (Nodo n : {TAGLIATO, TOTALE}) {
                posa(fen);
                const uint32_t m = mossa(bianco() ? "e1d2" : "e8d7");
                switch (c.s) {
                case BASSO_TOTALE: Zobrist_basso_totale(P, m, 30, ALTO); break;
                case ALTO_TAGLIATO: Zobrist_alto_tagliato(P, 30, BASSO); break;
                case BASSO_SENZA_MOSSA: Zobrist_basso(Z(), 0, 30, ALTO); break;
                case BASSO_CON_MOSSA: Zobrist_basso(Z(), m, 30, ALTO); break;
                }
                anno_incremento();
                const int v = cerca_nodo(n, 0, 8);
                const bool taglia = n == TAGLIATO ? c.taglia_cut : c.taglia_all;
                const std::string cosa = std::string(nome(n)) + " " + fen + " " + std::to_string(c.s);
                if (taglia) {
                    EXPECT_EQ(v, c.s == ALTO_TAGLIATO ? BASSO : ALTO) << cosa;
                    EXPECT_EQ(P->nodes, 0u) << cosa;
                    EXPECT_EQ(voce(Z())->anni, (uint8_t)(uint64_t)ANNI) << "a cutoff refreshes the age: " << cosa;
                } else {
                    EXPECT_NE(v, ALTO) << cosa;
                    EXPECT_NE(v, BASSO) << cosa;
                    EXPECT_GT(P->nodes, 0u) << cosa;
                }
            }
}

// ------------------------------------------------------------ singular moves

// White wins the queen with e3xd4; every other move leaves it en prise.
TEST(NodoSingolare, TableMoveDepthByExtension) {
    const struct {
        const char* fen;
        const char* m;
        int altezza, abisso, attesa;
    } casi[] = {
        // Quiet recapture: searched at abisso - 2 + SINGOLARE.
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 16, 16},  // 1 + 1
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 3, 16, 17},  // 2 + 1
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 1, 16, 18},  // 2 + 1 + 1
        // No test at 15 and below; the pawn on d4 is passed, which extends the
        // table move by 1.
        {"4k3/8/8/8/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 14, 13},
        // Recapture with check: abisso - 2 + max(ESTENSIONE, 1).
        {"8/8/8/2k5/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 16, 16},
        {"8/8/8/2k5/3q4/4P3/8/4K3 w - - 0 1", "e3d4", 5, 14, 13},
    };
    for (auto c : casi)
        for (int lato = 0; lato < 2; lato++) {
            const std::string fen = lato ? specchio_fen(c.fen) : c.fen;
            const std::string mt = lato ? specchio_mossa(c.m) : c.m;
            posa(fen, c.altezza);
            const uint32_t m = mossa(mt.c_str());
            Zobrist_basso(Z(), m, 2, -20000);
            const int VALU = -200;
            const int v = cerca_nodo(TAGLIATO, VALU, c.abisso);
            EXPECT_GE(v, VALU) << fen;
            EXPECT_EQ((P->DIN + 1)->mossa, m) << "the cutoff move is left behind: " << fen;
            EXPECT_EQ(profondita(chiave_dopo(m)), c.attesa) << fen << " height " << c.altezza << " depth " << c.abisso;
        }
}

// ------------------------------------------------------------ reductions and pruning

// The first quiet moves of the ordinary list (cnt below 4) are reduced by 8
// half plies, later ones by more; none is searched deeper when all fail low.
TEST(NodoTagliato, FirstQuietMovesReducedBy8) {
    for (const std::string& fen : due_lati("4k3/pp3ppp/8/8/8/8/PP3PPP/4K3 w - - 0 1")) {
        posa(fen);
        const int abisso = 12;
        const int VALU = P->DIN->valu + 60;
        const std::vector<uint32_t> mosse = legali();
        ASSERT_EQ(cerca_nodo(TAGLIATO, VALU, abisso), VALU - 1) << fen;
        int massima = -1, a_otto = 0;
        for (uint32_t m : mosse) {
            const int d = profondita(chiave_dopo(m));
            massima = std::max(massima, d);
            a_otto += d == abisso - 8;
        }
        EXPECT_EQ(massima, abisso - 8) << fen;
        EXPECT_GE(a_otto, 1) << fen;
        EXPECT_LE(a_otto, 4) << fen;
    }
}

// At depth 20 nothing is pruned by gain or futility, however hopeless: every
// legal move is searched and leaves an entry behind.
TEST(NodoTagliato, NoGainPruningOrFutilityAtDepth20) {
    for (const std::string& fen : due_lati("qqq1k2r/8/8/8/8/3K4/P1P1P1PP/8 w - - 0 1")) {
        posa(fen);
        ASSERT_FALSE(sca());
        ASSERT_LT(P->DIN->valu, -3000) << "the margins of both rules would be passed: " << fen;
        const std::vector<uint32_t> mosse = legali();
        ASSERT_GE(mosse.size(), 7u);
        const int VALU = 29990;
        EXPECT_EQ(cerca_nodo(TAGLIATO, VALU, 20), VALU - 1);
        for (uint32_t m : mosse) EXPECT_GE(profondita(chiave_dopo(m)), 1) << testo(m) << " " << fen;
    }
}

TEST(NodoTagliato, FailLowIsExactlyValuMinusOne) {
    const char* const fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "4k3/pp3ppp/8/8/8/8/PP3PPP/4K3 w - - 0 1",
        "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1",
    };
    int cadute = 0;
    for (const char* f : fens)
        for (const std::string& fen : due_lati(f))
            for (Nodo n : {TAGLIATO, TOTALE, ESCLUDO})
                for (int abisso : {8, 10})
                    for (int margine : {30, 200, 700}) {
                        posa(fen);
                        const int VALU = P->DIN->valu + margine;
                        const uint32_t escl = legali()[0];
                        const int v = cerca_nodo(n, VALU, abisso, escl);
                        if (v < VALU) {
                            EXPECT_EQ(v, VALU - 1) << nome(n) << " " << fen << " " << abisso << " " << margine;
                            cadute++;
                        }
                    }
    EXPECT_GT(cadute, 20);
}

// ------------------------------------------------------------ exclusion search

TEST(Escludo, OnlyLegalMoveExcluded) {
    const struct {
        const char* fen;
        const char* m;
        int altezza;
        int attesa;  // with VALU = 0
    } casi[] = {
        {"8/8/8/8/8/8/2k5/K7 w - - 0 1", "a1a2", 0, -1},            // not in check: VALU - 1
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", 0, -30000},       // in check: mated
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", 3, 3 - 30000},
    };
    for (auto c : casi)
        for (int lato = 0; lato < 2; lato++) {
            const std::string fen = lato ? specchio_fen(c.fen) : c.fen;
            const std::string mt = lato ? specchio_mossa(c.m) : c.m;
            posa(fen, c.altezza);
            ASSERT_EQ(legali().size(), 1u) << fen;
            EXPECT_EQ(cerca_nodo(ESCLUDO, 0, 8, mossa(mt.c_str())), c.attesa) << fen;
            // The same move as the search's table move and as a killer is
            // skipped too.
            posa(fen, c.altezza);
            const uint32_t m = mossa(mt.c_str());
            Zobrist_basso(chiave_esclusa(m), m, 2, -20000);
            P->DIN->uccisore_uno = (uint16_t)m;
            EXPECT_EQ(cerca_nodo(ESCLUDO, 0, 8, m), c.attesa) << fen;
        }
}

TEST(Escludo, OwnRecordsPerExcludedMove) {
    for (const std::string& fen : due_lati("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")) {
        posa(fen);
        const uint32_t A = mossa(bianco() ? "f1b5" : "f8b4"), B = mossa(bianco() ? "d2d4" : "d7d5");
        auto chiave = chiave_esclusa;

        // A bound of the position itself that would end any normal node.
        Zobrist_basso(Z(), A, 50, 12345);
        const int valu = P->DIN->valu;
        const int vA = cerca_nodo(ESCLUDO, valu, 10, A);
        EXPECT_NE(vA, 12345) << fen;
        const int vB = cerca_nodo(ESCLUDO, valu, 10, B);
        EXPECT_NE(vB, 12345) << fen;
        EXPECT_EQ(voci(Z()), 1) << "the normal record is left alone: " << fen;
        EXPECT_EQ(voce(Z())->abisso_basso, 50);
        ASSERT_NE(chiave(A), chiave(B));
        EXPECT_EQ(profondita(chiave(A)), 10) << fen;
        EXPECT_EQ(profondita(chiave(B)), 10) << fen;
        const tipo_zobrist* e = voce(chiave(A));
        EXPECT_EQ(e->abisso_basso ? (int)e->valu_bassa : (int)e->valu_alta, vA);

        // And each reads back its own record.
        P->nodes = 0;
        EXPECT_EQ(cerca_nodo(ESCLUDO, valu, 10, A), vA);
        EXPECT_EQ(P->nodes, 0u) << fen;
    }
}

// ------------------------------------------------------------ PV nodes

TEST(NodoPv, DepthOneIsThePvQuiescence) {
    const char* const fens[] = {
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1",
        "4k3/8/8/8/8/8/4P3/4K2r w - - 0 1",  // in check
    };
    for (const char* f : fens)
        for (const std::string& fen : due_lati(f))
            for (int abisso : {1, 0, -2}) {
                posa(fen);
                const int v = cerca_pv(-50, 80, abisso);
                const uint64_t n = P->nodes;
                posa(fen);
                const bool b = bianco();
                const int q = sca() ? (b ? pv_cerca_fine_scacco_bianco : pv_cerca_fine_scacco_nero)(P, -50, 80, 1)
                                    : (b ? pv_cerca_fine_bianco : pv_cerca_fine_nero)(P, -50, 80, 1);
                EXPECT_EQ(v, q) << fen << " " << abisso;
                EXPECT_EQ(n, P->nodes) << fen << " " << abisso;
            }
}

TEST(NodoPv, ExactEntryEndsTheNodeExceptInAnalysis) {
    const uint8_t analisi = ANALISI;
    for (const std::string& fen : due_lati("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3")) {
        for (int a : {0, 1}) {
            posa(fen);
            const uint32_t m = mossa(bianco() ? "f1c4" : "f8c5");
            Zobrist_preciso(P, m, 12, 1234, 16);
            anno_incremento();
            ANALISI = (uint8_t)a;
            const int v = cerca_pv(-30000, 30000, 10);
            ANALISI = analisi;
            EXPECT_EQ(voce(Z())->anni, (uint8_t)(uint64_t)ANNI) << fen;
            if (!a) {
                EXPECT_EQ(v, 1234) << fen;
                EXPECT_EQ(P->nodes, 0u);
                EXPECT_EQ((P->DIN + 1)->mossa, m) << "the table move is left behind";
            } else {
                EXPECT_NE(v, 1234) << fen;
                EXPECT_GT(P->nodes, 0u);
            }
        }
        // Not deep enough: searched in any mode.
        posa(fen);
        Zobrist_preciso(P, mossa(bianco() ? "f1c4" : "f8c5"), 9, 1234, 16);
        EXPECT_NE(cerca_pv(-30000, 30000, 10), 1234);
        EXPECT_GT(P->nodes, 0u);
    }
}

// Internal deepening runs the node itself at abisso - 8 and abisso - 4 with a
// window widened by abisso: the node at 20 costs exactly those two searches
// plus a node at 20 that finds their result in the table.
TEST(NodoPv, InternalDeepeningAt12And16) {
    const char* const f = "6k1/5ppp/8/3p4/3P4/2N5/5PPP/6K1 w - - 0 1";
    for (const std::string& fen : due_lati(f))
        for (int con_mossa = 0; con_mossa < 2; con_mossa++) {
            const int BASSO = -100, ALTO = 200;
            auto prepara = [&]() {
                posa(fen);
                if (con_mossa) Zobrist_basso(Z(), mossa(bianco() ? "g1f1" : "g8f8"), 10, -20000);
            };
            prepara();
            const int v = cerca_pv(BASSO, ALTO, 20);
            const uint64_t n = P->nodes;
            const uint16_t m = (P->DIN + 1)->mossa;

            prepara();
            const int v12 = cerca_pv(BASSO - 20, ALTO + 20, 12);
            const uint64_t n12 = P->nodes;
            ASSERT_GT(v12, BASSO - 20) << "the fixture needs the first search above the widened bound";
            P->nodes = 0;
            const int v16 = cerca_pv(BASSO - 20, ALTO + 20, 16);
            const uint64_t n16 = P->nodes;
            ASSERT_GT(v16, BASSO - 20);
            P->nodes = 0;
            EXPECT_EQ(cerca_pv(BASSO, ALTO, 20), v) << fen;
            EXPECT_EQ(n12 + n16 + P->nodes, n) << fen << " with table move " << con_mossa;
            EXPECT_EQ((P->DIN + 1)->mossa, m);
        }
}

// A single legal evasion that is the table move is searched at the node's own
// depth (SINGOLARE 2), one of two at one half ply less (SINGOLARE 1). Without
// a table move the extension is cleared at the first move like any other.
TEST(NodoPv, SingleEvasionSearchedAtFullDepth) {
    const struct {
        const char* fen;
        const char* m;
        bool tras;
        int attesa;
    } casi[] = {
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", true, 4},
        {"8/8/8/8/8/8/3k4/K6r w - - 0 1", "a1a2", true, 3},
        {"8/8/8/8/8/8/3k4/K6r w - - 0 1", "a1b2", true, 3},
        {"8/8/8/8/8/8/2k5/K6r w - - 0 1", "a1a2", false, 2},
    };
    for (auto c : casi)
        for (int lato = 0; lato < 2; lato++) {
            const std::string fen = lato ? specchio_fen(c.fen) : c.fen;
            const std::string mt = lato ? specchio_mossa(c.m) : c.m;
            posa(fen);
            ASSERT_TRUE(sca());
            const uint32_t m = mossa(mt.c_str());
            if (c.tras) Zobrist_basso(Z(), m, 2, -20000);
            cerca_pv(-30000, 30000, 4);
            EXPECT_EQ(profondita(chiave_dopo(m)), c.attesa) << fen << " " << mt;
        }
}

TEST(NodoPv, NoMovesMateOrStalemate) {
    const struct {
        const char* fen;
        int altezza, attesa;
    } casi[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 0, 0},          // stalemate
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 0, -30000},     // mate
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 5, -29995},
    };
    for (auto c : casi)
        for (const std::string& fen : due_lati(c.fen))
            for (int abisso : {2, 10}) {
                posa(fen, c.altezza);
                EXPECT_EQ(cerca_pv(-30000, 30000, abisso), c.attesa) << fen;
                EXPECT_EQ((P->DIN + 1)->mossa, 0) << fen;
            }
}

// ------------------------------------------------------------ castling in check

// A table entry can hand an in-check node a castling move (another position
// under the same check key). The validity check accepts it and the legality
// test only looks at the king's new square, so it would be played out of
// check. Such a move must fare like any table move the validity check
// rejects: the same score, the same tree.
TEST(NodoScacco, CastlingTableMoveIsNeverPlayed) {
    const char* const fen = "1k2r3/8/8/8/8/8/8/R3K2R w KQ - 0 1";  // the rook on e8 gives check
    const struct {
        Nodo n;  // the PV node when pv is set
        bool pv;
        int abisso;
    } casi[] = {
        {TAGLIATO, false, 8}, {TAGLIATO, false, 16}, {TOTALE, false, 8},
        {ESCLUDO, false, 8},  {TAGLIATO, true, 16},  {TAGLIATO, true, 18},
    };
    for (int lato = 0; lato < 2; lato++)
        for (const char* arrocco : {"e1g1", "e1c1"})
            for (auto c : casi) {
                const std::string f = lato ? specchio_fen(fen) : fen;
                auto m = [&](const char* t) { return mossa((lato ? specchio_mossa(t) : std::string(t)).c_str()); };
                const uint32_t escl = m("e1d2");  // the exclusion search leaves out a real evasion
                // Deep enough that the PV node keeps it as its table move, too
                // low to end any node.
                auto cerca = [&](uint32_t tras, uint64_t& nodi) {
                    posa(f);
                    Zobrist_basso(c.n == ESCLUDO ? chiave_esclusa(escl) : Z(), tras, c.abisso, -20000);
                    const int v = c.pv ? cerca_pv(-30000, 30000, c.abisso) : cerca_nodo(c.n, 0, c.abisso, escl);
                    nodi = P->nodes;
                    return v;
                };
                const std::string cosa = (c.pv ? std::string("PV") : nome(c.n)) + " " + f + " " + arrocco +
                                         " depth " + std::to_string(c.abisso);
                posa(f);
                ASSERT_TRUE(sca()) << cosa;
                const uint32_t a = m(arrocco) | flag_arrocco;
                ASSERT_TRUE(bianco() ? garantire_bianco(P, a) : garantire_nero(P, a)) << cosa;
                const uint32_t nessuna = m("b3b4");  // no piece on b3: rejected
                ASSERT_FALSE(bianco() ? garantire_bianco(P, nessuna) : garantire_nero(P, nessuna)) << cosa;

                uint64_t n_arrocco = 0, n_nessuna = 0;
                const int v_arrocco = cerca(a, n_arrocco);
                // Too shallow to reach that position by three ordinary moves.
                if (c.abisso <= 8) {
                    EXPECT_EQ(profondita(chiave_dopo(a)), -1) << "castling out of check was searched: " << cosa;
                }
                const int v_nessuna = cerca(nessuna, n_nessuna);
                EXPECT_EQ(v_arrocco, v_nessuna) << cosa;
                EXPECT_EQ(n_arrocco, n_nessuna) << cosa;
            }
}

// The castling code on a move to any other square is an ordinary move of its
// piece for the validity check and for make: such a table move is played
// first like any other.
TEST(NodoScacco, CastlingCodeOnAnOrdinaryKingMoveIsPlayed) {
    const std::string fen = "1k2r3/8/8/8/8/8/8/R3K2R w KQ - 0 1";
    for (int lato = 0; lato < 2; lato++)
        for (Nodo n : {TAGLIATO, TOTALE}) {
            const std::string f = lato ? specchio_fen(fen) : fen;
            posa(f);
            ASSERT_TRUE(sca());
            const uint32_t m = mossa(lato ? "e8f8" : "e1f1") | flag_arrocco;
            ASSERT_TRUE(bianco() ? garantire_bianco(P, m) : garantire_nero(P, m));
            Zobrist_basso(Z(), m, 2, -20000);
            const int VALU = -1000;  // a rook up: the first evasion fails high
            EXPECT_GE(cerca_nodo(n, VALU, 8), VALU) << nome(n) << " " << f;
            EXPECT_EQ((P->DIN + 1)->mossa, m) << nome(n) << " " << f;
        }
}

// ------------------------------------------------------------ through zolvane-tool

namespace {
struct Risultato {
    int score = 0;
    std::string mossa;
    unsigned long long nodes = 0;
};
std::vector<Risultato> strumento(const std::string& fens, int abisso) {
    Esito e = esegui(ZOLVANE_TOOL, {"search", std::to_string(abisso)}, fens, 300);
    EXPECT_EQ(e.status, 0) << e.err;
    std::vector<Risultato> r;
    for (const std::string& riga : righe(e.out)) {
        Risultato x;
        char m[16] = {0};
        if (sscanf(riga.c_str(), "score %d move %15s nodes %llu", &x.score, m, &x.nodes) == 3) {
            x.mossa = m;
            r.push_back(x);
        }
    }
    return r;
}
}  // namespace

TEST(StrumentoSearch, ChessSanity) {
    const struct {
        const char* fen;
        int score;
        const char* mossa;  // nullptr: any move
    } casi[] = {
        {"6k1/5ppp/8/8/8/8/2Q2PPP/2R3K1 w - - 0 1", 29999, "c2c8"},    // mate in 1
        {"2r3k1/5ppp/8/8/8/8/3R1PPP/3R2K1 w - - 0 1", 29997, "d2d8"},  // mate in 2
        {"6k1/8/8/5K2/8/8/8/R7 w - - 0 1", 29995, nullptr},            // mate in 3
        {"7k/8/6K1/8/8/8/8/1R6 b - - 0 1", -29998, nullptr},           // mated in 1
        {"7k/5Q2/8/8/6r1/8/7P/7K b - - 0 1", 0, "g4g1"},               // stalemate trap
        {"4k3/pp6/8/3q4/4P3/8/PP6/R3K3 w - - 0 1", 0x7fffffff, "e4d5"},  // hanging queen
    };
    std::string fens;
    for (auto c : casi) fens += std::string(c.fen) + "\n" + specchio_fen(c.fen) + "\n";
    const std::vector<Risultato> r = strumento(fens, 16);
    ASSERT_EQ(r.size(), 2 * (sizeof casi / sizeof casi[0]));
    for (size_t i = 0; i < r.size(); i++) {
        auto c = casi[i / 2];
        if (c.score != 0x7fffffff) {
            EXPECT_EQ(r[i].score, c.score) << c.fen << (i % 2 ? " mirrored" : "");
        } else {
            EXPECT_GT(r[i].score, 400) << c.fen;
        }
        if (c.mossa) {
            EXPECT_EQ(r[i].mossa, i % 2 ? specchio_mossa(c.mossa) : std::string(c.mossa)) << c.fen;
        }
    }
}

TEST(StrumentoSearch, NodeCountsAreDeterministic) {
    const std::string fens =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n"
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1\n";
    const std::vector<Risultato> a = strumento(fens, 10), b = strumento(fens, 10);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].nodes, b[i].nodes);
        EXPECT_EQ(a[i].score, b[i].score);
        EXPECT_EQ(a[i].mossa, b[i].mossa);
        EXPECT_GT(a[i].nodes, 0u);
    }
    // In process as well: a new game gives the same count again.
    posa("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    cerca_pv(-30000, 30000, 10);
    EXPECT_EQ(P->nodes, a[1].nodes);
}
