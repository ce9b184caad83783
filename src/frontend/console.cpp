/*
 * Answers the keyboard commands that look at a position or exercise the engine, printing through
 * TRASMISSIONE. The first three work on the position they are handed, while the bench ends by
 * resetting the global ROOT_POSIZIONE0. ingresso_riga calls them after its check for a running
 * search, so they can use the position's records and the evaluation cache undisturbed.
 */
#include "frontend/console.h"

#include <cstdio>
#include <string>

#include "board/posizione.h"
#include "eval/valu.h"
#include "eval/valu_traccia.h"
#include "frontend/bench.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "movegen/perft.h"
#include "sistema/righe.h"

void console_d(tipo_posizione* POSIZIONE) {
    static const char lettere[] = " PNKBBRQ pnkbbrq";
    const tipo_posizione* P = POSIZIONE;
    TRASMISSIONE("\n +---+---+---+---+---+---+---+---+\n");
    for (int r = 7; r >= 0; r--) {
        std::string riga = " |";
        for (int c = 0; c < 8; c++) {
            riga += ' ';
            // The piece code is the index: 0 prints a blank, 1 to 7 give capitals and 9 to 15
            // small letters. Codes 4 and 5 both print B, so the string must keep its double
            // letter.
            riga += lettere[P->qu[QUADRETTO(c, r)]];
            riga += " |";
        }
        TRASMISSIONE("%s %d\n +---+---+---+---+---+---+---+---+\n", riga.c_str(), r + 1);
    }
    TRASMISSIONE("   a   b   c   d   e   f   g   h\n\n");
    // Half-moves become a full-move number: 0 and 1 give 1, 5 gives 3.
    const std::string fen = fen_testo(P, P->DIN->en_passant, SEMIMOSSE_PARTITA / 2 + 1);
    TRASMISSIONE("Fen: %s\nKey: %016llX\n", fen.c_str(), (unsigned long long)P->DIN->Zobrist);
}

void console_eval(tipo_posizione* POSIZIONE) {
    // A full evaluation, not the cached score: the cache slot of this
    // position is emptied for it and given back afterwards, so that the next
    // search finds the cache as it was.
    tipo_posizione* P = POSIZIONE;
    std::atomic<uint64_t>& voce = valu_zobrist_voce(P, P->DIN->Zobrist);
    const uint64_t prima = voce.load(std::memory_order_relaxed);
    voce.store(0, std::memory_order_relaxed);
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    voce.store(prima, std::memory_order_relaxed);
    // Its terms row by row, for people; the last line is that score.
    tipo_valu_traccia T;
    valu_traccia(P, &T);
    // DIN->valu is read here, after valutazione has run.
    TRASMISSIONE("%s", valu_tabella(P, T, P->DIN->valu).c_str());
}

void console_perft(tipo_posizione* POSIZIONE, int profondita) {
    static tipo_divide radice[PERFT_LISTA];
    tipo_posizione* P = POSIZIONE;
    mobilita(P);
    const int k = perft_divide(P, profondita, radice);
    uint64_t totale = 0;
    char M[8];
    for (int i = 0; i < k; i++) {
        // M is overwritten for each move, so its text is printed at once.
        TRASMISSIONE("%s: %llu\n", mossa_notazione(radice[i].mossa, M), (unsigned long long)radice[i].foglie);
        totale += radice[i].foglie;
    }
    TRASMISSIONE("\nNodes searched: %llu\n\n", (unsigned long long)totale);
}

void console_bench(const char* argomento) {
    // No argument means the default depth; a result of 0 from bench_abisso marks a bad one.
    const int abisso = *argomento ? bench_abisso(argomento) : BENCH_ABISSO;
    if (!abisso) {
        TRASMISSIONE("info string bench: the depth must be a whole number from 1 to 125\n");
        return;
    }
    bench_esegui(abisso);
    partita_nuova(&ROOT_POSIZIONE0, true);
}
