// zolvane-tool perft <depth> [--divide] [--per-leaf] [--960]: leaf counts of
// the FEN lines on standard input (anything from a ';' on is ignored, so EPD
// lines work). The last ply is counted in bulk; --per-leaf makes every leaf.
// Chess960 castling fields (Shredder or X-FEN) are read too; --960 writes
// castling in the divide as the king taking its rook.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/posizione.h"
#include "frontend/ingresso.h"
#include "movegen/perft.h"
#include "sistema/orologio.h"
#include "sistema/righe.h"
#include "tool.h"

static int esegui_perft(int argc, char** argv) {
    bool divide = false, per_foglia = false, testo960 = false;
    for (int i = 2; i < argc; i++) {
        if (!strcmp(argv[i], "--divide")) divide = true;
        else if (!strcmp(argv[i], "--per-leaf")) per_foglia = true;
        else if (!strcmp(argv[i], "--960")) testo960 = true;
        else argc = 0;
    }
    long profondita = 0;
    if (argc < 2 || !numero_argomento(argv[1], 0, 64, &profondita)) {
        fprintf(stderr, "usage: zolvane-tool perft <depth 0-64> [--divide] [--per-leaf] [--960]\n");
        return 2;
    }
    tavole_inizializzazione();
    // A standard FEN reads the same either way; X-FEN and Shredder fields
    // need it.
    UCI_CHESS960 = true;
    tipo_posizione* P = &ROOT_POSIZIONE0;

    uint64_t totale = 0;
    int64_t tempo = 0;
    char riga[RIGA_SIZE];
    while (fgets(riga, sizeof riga, stdin)) {
        riga[strcspn(riga, ";\r\n")] = 0;
        std::string fen(riga);
        while (!fen.empty() && fen.back() == ' ') fen.pop_back();
        if (fen.empty()) continue;
        legge_fen(P, fen.c_str());
        const int64_t t0 = orologio();
        uint64_t n = 0;
        if (divide) {
            static tipo_divide radice[PERFT_LISTA];
            const int k = perft_divide(P, profondita, radice, per_foglia);
            char M[8];
            for (int i = 0; i < k; i++) {
                printf("%s %llu\n", mossa_testo(radice[i].mossa, M, testo960), (unsigned long long)radice[i].foglie);
                n += radice[i].foglie;
            }
        } else {
            n = perft(P, profondita, per_foglia);
        }
        tempo += orologio() - t0;
        totale += n;
        printf("%s %llu\n", fen.c_str(), (unsigned long long)n);
        fflush(stdout);
    }
    fprintf(stderr, "perft %ld: %llu leaves in %.3f s, %.0f nps\n", profondita, (unsigned long long)totale,
            tempo / 1e6, tempo > 0 ? totale * 1e6 / tempo : 0.0);
    return 0;
}

static ComandoTool cmd("perft", "<depth> [--divide] [--per-leaf] [--960]: leaf counts of FEN lines from stdin (last ply in bulk)",
                       esegui_perft);
