// Colour symmetry of the evaluation over positions from random legal games,
// and agreement of the piece pass with the cheap attack-map pass.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../../tools/fen_righe.h"
#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "eval/mobilita.h"
#include "movegen/mossa_gen.h"
#include "comune/aiuto.h"
#include "comune/mosse_aiuto.h"
#include "comune/valu_aiuto.h"

namespace {

struct Caso {
    uint64_t s;
    uint64_t prossimo() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
};

// FEN of the position, or of its twin with the board flipped top to bottom
// and the colours exchanged.
std::string fen_di(const tipo_posizione* P, bool capovolto) {
    const std::string f = fen_testo(P, P->DIN->en_passant, 1);
    return capovolto ? mosse_aiuto::specchio_fen(f) : f;
}

tipo_posizione* gemello() {
    static tipo_posizione Q;
    static tipo_dinamico din[DINAMICO_SIZE];
    Q.din_iniz = Q.DIN = din;
    return &Q;
}

uint64_t capovolto(uint64_t b) { return __builtin_bswap64(b); }

// A full evaluation, not a cache hit.
void valuta_fresco(tipo_posizione* P, uint32_t mossa) {
    valu_zobrist[P->DIN->Zobrist & (VALU_ZOBRIST_SIZE - 1)].store(0);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, mossa);
}

// Squares strictly between a king and the sliders of `pezzi` checking it.
uint64_t tra_scacchi(const tipo_posizione* P, uint64_t scacco, int re) {
    uint64_t tra = 0;
    for (uint64_t b = scacco; b; b = bit_libero(b)) {
        const int s = BSF(b), c = P->qu[s] & 7;
        if (c >= chiaro_bianco) tra |= INTERPOSIZIONE[re][s] & ~(1ULL << s);
    }
    return tra;
}

struct Conti {
    int posizioni = 0, diverse = 0, fuori_tavola = 0, finali_pedoni = 0, scacchi = 0, cinquanta = 0, escluse = 0, errori = 0;
};

void errore(Conti& n, const std::string& fen, const char* cosa) {
    if (n.errori++ < 8) ADD_FAILURE() << cosa << " differs: " << fen;
}

void confronta(tipo_posizione* P, Conti& n) {
    const std::string fen = fen_di(P, false);
    tipo_dinamico* D = P->DIN;
    const tipo_dinamico pieno = *D;
    n.posizioni++;
    n.finali_pedoni += (D->materiale & 0xff) == 0;
    n.scacchi += (P->bianco_en_mossa ? D->bianco_re_scacco : D->nero_re_scacco) != 0;
    n.cinquanta += D->mossa50 > 50;
    n.fuori_tavola += (D->materiale & MATERIALE_TRABOCCO) != 0;

    // The cheap pass gives the same maps; the x-rays differ only by the
    // squares between a checking slider and the king.
    uint8_t lista_b[64], lista_n[64];
    memcpy(lista_b, P->xray_bianco_lista, 64);
    memcpy(lista_n, P->xray_nero_lista, 64);
    mobilita(P);
    if (D->attacco_bianco != pieno.attacco_bianco || D->attacco_nero != pieno.attacco_nero) errore(n, fen, "mobilita attack map");
    if (D->bianco_re_scacco != pieno.bianco_re_scacco || D->nero_re_scacco != pieno.nero_re_scacco) errore(n, fen, "mobilita check set");
    if ((D->bianco_xray | tra_scacchi(P, pieno.nero_re_scacco, P->nero_re_quadretto)) != pieno.bianco_xray ||
        (D->nero_xray | tra_scacchi(P, pieno.bianco_re_scacco, P->bianco_re_quadretto)) != pieno.nero_xray)
        errore(n, fen, "mobilita x-ray set");
    for (uint64_t b = D->bianco_xray; b; b = bit_libero(b))
        if (P->xray_bianco_lista[BSF(b)] != lista_b[BSF(b)]) errore(n, fen, "mobilita x-ray list");
    for (uint64_t b = D->nero_xray; b; b = bit_libero(b))
        if (P->xray_nero_lista[BSF(b)] != lista_n[BSF(b)]) errore(n, fen, "mobilita x-ray list");
    const uint64_t xb = D->bianco_xray, xn = D->nero_xray;  // one-square x-rays only
    *D = pieno;
    memcpy(P->xray_bianco_lista, lista_b, 64);
    memcpy(P->xray_nero_lista, lista_n, 64);

    tipo_posizione* Q = gemello();
    legge_fen(Q, fen_di(P, true).c_str());
    valuta_fresco(Q, 0);
    const tipo_dinamico* E = Q->DIN;
    if (asimmetria_documentata(P)) {
        n.escluse++;
        n.diverse += D->valu != E->valu;
    } else {
        if (D->valu != E->valu) errore(n, fen, "valu");
        if (D->valu_posizionale != -E->valu_posizionale) errore(n, fen, "valu_posizionale");
    }
    const uint8_t pietras = (uint8_t)((E->pietras & 0x9c) | (E->pietras & 1) << 1 | (E->pietras & 2) >> 1 |
                                      (E->pietras & 0x20) << 1 | (E->pietras & 0x40) >> 1);
    if (D->pietras != pietras) errore(n, fen, "pietras");
    if (D->attacco_bianco != capovolto(E->attacco_nero) || D->attacco_nero != capovolto(E->attacco_bianco))
        errore(n, fen, "attack map");
    if (D->bianco_re_scacco != capovolto(E->nero_re_scacco) || D->nero_re_scacco != capovolto(E->bianco_re_scacco))
        errore(n, fen, "check set");
    if (D->bianco_xray != capovolto(E->nero_xray) || D->nero_xray != capovolto(E->bianco_xray)) errore(n, fen, "x-ray set");
    // The list entry of a checking slider sits on the lowest square between
    // it and the king for both colours, so only one-square x-rays mirror.
    for (uint64_t b = xb; b; b = bit_libero(b))
        if ((P->xray_bianco_lista[BSF(b)] ^ 56) != Q->xray_nero_lista[BSF(b) ^ 56]) errore(n, fen, "x-ray list");
    for (uint64_t b = xn; b; b = bit_libero(b))
        if ((P->xray_nero_lista[BSF(b)] ^ 56) != Q->xray_bianco_lista[BSF(b) ^ 56]) errore(n, fen, "x-ray list");
}

// One random legal game from `fen`, captures preferred so that material
// comes off and every phase is reached; every position is compared.
void partita(const char* fen, Caso& caso, int mosse, Conti& n) {
    tipo_posizione* P = posizione(fen);
    valuta_fresco(P, 0);
    for (int ply = 0; ply < mosse; ply++) {
        confronta(P, n);
        tipo_lista_mossa lista[256];
        tipo_dinamico* D = P->DIN;
        const bool scacco = (P->bianco_en_mossa ? D->bianco_re_scacco : D->nero_re_scacco) != 0;
        tipo_lista_mossa* fine;
        int catture = 0;
        if (scacco) {
            fine = evasione_mossa(P, lista, ~0ULL);
        } else {
            fine = cattura_mossa(P, lista, ~0ULL);
            catture = (int)(fine - lista);
            fine = ordinaria_mossa(P, fine);
        }
        const int k = (int)(fine - lista);
        if (!k) return;
        // Shuffle, then with odds of 3 in 4 try the captures first.
        for (int i = k - 1; i > 0; i--) std::swap(lista[i], lista[caso.prossimo() % (i + 1)]);
        if (catture && caso.prossimo() % 4)
            std::stable_partition(lista, lista + k, [P](const tipo_lista_mossa& m) { return P->qu[m.mossa & 63] != 0; });
        bool mossa_fatta = false;
        for (int i = 0; i < k && !mossa_fatta; i++) {
            const uint32_t m = lista[i].mossa & 0x7fff;
            fare(P, m);
            mobilita(P);
            if ((P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco) != 0) {
                annullare(P, m);
                continue;
            }
            valuta_fresco(P, m);
            mossa_fatta = true;
        }
        if (!mossa_fatta) return;
        if (POPCNT(P->occupato_nero_bianco) == 2) return;
    }
}

TEST(ValuSimmetria, PartiteCasualiEGemelliCapovolti) {
    valu_tavole();
    const char* partenze[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 0 1",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1",
        "2b1k1n1/pppppppp/8/8/8/8/PPPPPPPP/1N2KB2 w - - 0 1",
        "r3k3/pppppppp/8/8/8/8/PPPPPPPP/R3K3 b Qq - 0 1",
        "3qk3/pppppppp/8/8/8/8/PPPPPPPP/3QK3 w - - 0 1",
        "4k3/2p2p2/1p4p1/8/8/1P4P1/2P2P2/4K3 b - - 0 1",
        "1q2k1q1/pppppppp/8/8/8/8/PPPPPPPP/1Q2K1Q1 w - - 0 1",
        "4k3/PPP5/8/8/8/8/5ppp/1K6 w - - 0 1",
    };
    Conti n;
    Caso caso{0x9e3779b97f4a7c15ULL};
    for (const char* fen : partenze)
        for (int g = 0; g < 30; g++) partita(fen, caso, 200, n);
    EXPECT_GE(n.posizioni, 10000);
    EXPECT_GE(n.finali_pedoni, 1000);
    EXPECT_GE(n.scacchi, 300);
    EXPECT_GE(n.cinquanta, 300);
    EXPECT_LE(n.escluse, n.posizioni / 100);
    EXPECT_GE(n.fuori_tavola, 100);
    printf("positions %d, pawn endings %d, in check %d, past 50 plies %d, material off the table %d, "
           "excluded %d (%d differ)\n",
           n.posizioni, n.finali_pedoni, n.scacchi, n.cinquanta, n.fuori_tavola, n.escluse, n.diverse);
}

// The same from Chess960 start arrays, castling rights by rook file (the
// twin's FEN swaps the case of the letters); the rules are symmetric there.
TEST(ValuSimmetria, Chess960PartiteCasualiEGemelliCapovolti) {
    valu_tavole();
    Modo960 modo;
    Conti n;
    Caso caso{0x960960960ULL};
    for (int g = 0; g < 60; g++) {
        const std::string fen = fen960((int)(caso.prossimo() % 960));
        partita(fen.c_str(), caso, 120, n);
    }
    EXPECT_GE(n.posizioni, 4000);
    EXPECT_LE(n.escluse, n.posizioni / 100);
}

}  // namespace
