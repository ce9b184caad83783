// The move picker over a perft walk, read through `zolvane-tool moves`: at
// every node it hands out each pseudo-legal move once, the legal ones among
// them.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "comune/dati.h"
#include "comune/mosse_aiuto.h"
#include "comune/processo.h"

using namespace mosse_aiuto;

namespace {

// One position of the walk: its FEN is the tool's input line, and its legal moves, as UCI text,
// are what the picker must cover.
struct Nodo {
    std::string fen;
    std::set<std::string> legali;
};

// Appends P and its descendants down to `profondita` more plies, each parent before its children;
// the test relies on that order. P->DIN must be current on entry, since the check flags are read
// before anything is computed.
void cammina(tipo_posizione* P, int profondita, std::vector<Nodo>& nodi) {
    tipo_lista_mossa L[256];
    const bool scacco = (P->bianco_en_mossa ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0;
    if (scacco)
        evasione_mossa(P, L, ~0ULL);
    else
        ordinaria_mossa(P, cattura_mossa(P, L, ~0ULL));
    Nodo n{fen_di(P), {}};
    std::vector<uint32_t> legali;
    for (tipo_lista_mossa* l = L; l->mossa; l++) {
        const uint32_t m = l->mossa & 0x7fff;
        fare(P, m);
        mobilita(P);
        // fare has passed the turn: if White is now to move, Black has just moved and it is
        // Black's king that must not be in check.
        if (!(P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco)) legali.push_back(m);
        annullare(P, m);
    }
    for (uint32_t m : legali) n.legali.insert(uci(m));
    nodi.push_back(n);
    // The deepest nodes still record their legal moves but are not entered further.
    if (!profondita) return;
    for (uint32_t m : legali) {
        fare(P, m);
        mobilita(P);
        cammina(P, profondita - 1, nodi);
        annullare(P, m);
    }
}

std::set<std::string> da_esadecimali(const std::string& riga) {
    std::set<std::string> s;
    auto p = parole(riga);
    // Starts at 1 to pass over the label; the remaining words are read in base 16.
    for (size_t i = 1; i < p.size(); i++) s.insert(uci((uint32_t)std::stoul(p[i], nullptr, 16)));
    return s;
}

TEST(Prossimo, PerftCamminoPermutazione) {
    // Suite lines (start, Kiwipete, castling, rooks, pawns, promotions for
    // both sides): every position of the walk to depth 2.
    const std::vector<std::string> righe_suite = righe_dati("perft/standard.epd");
    // The list below counts lines from 1 and goes up to 126.
    ASSERT_GE(righe_suite.size(), 126u);
    uint64_t attese = 0, contate = 0;
    std::vector<Nodo> nodi;
    for (int linea : {1, 2, 30, 58, 74, 122, 126}) {
        const std::string& r = righe_suite[linea - 1];
        const std::string fen = r.substr(0, r.find(';'));
        const size_t d3 = r.find(";D3 ");
        ASSERT_NE(d3, std::string::npos);
        // Skips the four characters of ";D3 "; stoull stops at the first character after the
        // digits.
        attese += std::stoull(r.substr(d3 + 4));
        tipo_posizione* P = posizione(fen);
        std::vector<Nodo> questi;
        cammina(P, 2, questi);
        // The depth-2 nodes' legal moves add up to perft 3. Nodes are in walk
        // order; `somma` returns the index after the subtree rooted at i.
        std::function<size_t(size_t, int)> somma = [&](size_t i, int d) -> size_t {
            if (d == 2) {
                contate += questi[i].legali.size();
                return i + 1;
            }
            size_t j = i + 1;
            // Each legal move owns one subtree, laid end to end. From the starting position, the
            // first child is at 1 and its 20 replies at 2 to 21, so its subtree ends at 22.
            for (size_t k = 0; k < questi[i].legali.size(); k++) j = somma(j, d + 1);
            return j;
        };
        // Equality shows that the list has exactly the shape its move counts describe.
        EXPECT_EQ(somma(0, 0), questi.size());
        nodi.insert(nodi.end(), questi.begin(), questi.end());
    }
    EXPECT_EQ(contate, attese);
    EXPECT_GT(nodi.size(), 4000u);

    std::string ingresso;
    for (const Nodo& n : nodi) ingresso += n.fen + "\n";
    Esito e = esegui(ZOLVANE_TOOL, {"moves"}, ingresso, 120);
    ASSERT_EQ(e.status, 0) << e.err;
    auto v = righe(e.out);
    size_t i = 0, k = 0;
    for (; k < nodi.size() && i < v.size(); k++) {
        const Nodo& n = nodi[k];
        std::set<std::string> pseudo, scacchi;
        std::vector<std::string> picker;
        // The lines of a node come in a fixed order, and each v[i++] consumes one; finding the
        // label at position 0 proves that the reading is still in step.
        ASSERT_EQ(v[i].rfind("captures:", 0), 0u) << v[i];
        pseudo = da_esadecimali(v[i++]);
        ASSERT_EQ(v[i].rfind("quiet:", 0), 0u);
        // insert reports false for a move already listed as a capture, so the two generators must
        // not overlap.
        for (auto& m : da_esadecimali(v[i++])) EXPECT_TRUE(pseudo.insert(m).second) << n.fen << " " << m;
        // Present for a side in check and not compared: the picker is held against captures plus
        // quiet moves there too.
        if (v[i].rfind("evasions:", 0) == 0) i++;
        ASSERT_EQ(v[i++].rfind("checks:", 0), 0u);
        ASSERT_EQ(v[i].rfind("picker:", 0), 0u);
        auto p = parole(v[i++]);
        picker.assign(p.begin() + 1, p.end());
        ASSERT_EQ(v[i++].rfind("see:", 0), 0u);

        std::set<std::string> visti(picker.begin(), picker.end());
        // The set drops repeats, so unequal sizes mean that a move was handed out twice.
        EXPECT_EQ(visti.size(), picker.size()) << "repeated move: " << n.fen;
        EXPECT_EQ(visti, pseudo) << n.fen;
        for (const std::string& m : n.legali) EXPECT_TRUE(visti.count(m)) << n.fen << " misses " << m;
    }
    // The loop stops when either side runs out; both must end together, or output was missing or
    // left over.
    EXPECT_EQ(k, nodi.size());
    EXPECT_EQ(i, v.size());
}

}  // namespace
