// zolvane-tool search <depth>: runs the PV-node search on every FEN read from
// standard input (one per line, each after a new game) with the full window at
// <depth> half plies, and prints the score, the move the node leaves in
// (DIN + 1)->mossa and the node count. A development aid below the root
// search, and a benchmark of the node routines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/posizione.h"
#include "eval/valu.h"
#include "fen_righe.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "search/Zobrist.h"
#include "search/guida.h"
#include "search/nodo_pv.h"
#include "sistema/orologio.h"
#include "tool.h"

static int esegui_search(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: zolvane-tool search <depth>  (FENs on standard input)\n");
        return 2;
    }
    long abisso = 0;
    if (!numero_argomento(argv[1], 1, 250, &abisso)) {
        fprintf(stderr, "search: depth must be 1 to 250 half plies\n");
        return 2;
    }
    tavole_inizializzazione();
    tipo_posizione* P = &ROOT_POSIZIONE0;

    char riga[4096];
    uint64_t totale = 0;
    int64_t inizio = orologio();
    while (fgets(riga, sizeof riga, stdin)) {
        riga[strcspn(riga, "\r\n")] = 0;
        const char* fen = riga;
        while (*fen == ' ' || *fen == '\t') fen++;
        if (!*fen || *fen == '#') continue;

        partita_nuova(P, true);
        std::string comando = "fen " + sei_campi(fen);
        posizionale_inizializzazione(P, comando.c_str());
        if (!bordo_legittimo) {
            printf("illegal position\n");
            fflush(stdout);
            continue;
        }
        radice_prepara(P);
        anno_incremento();
        valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
        int v;
        if (P->bianco_en_mossa)
            v = nodo_pv_bianco(P, -30000, 30000, (int)abisso, P->DIN->bianco_re_scacco != 0);
        else
            v = nodo_pv_nero(P, -30000, 30000, (int)abisso, P->DIN->nero_re_scacco != 0);
        char testo[8];
        printf("score %d move %s nodes %llu\n", v, mossa_notazione((P->DIN + 1)->mossa, testo),
               (unsigned long long)P->nodes);
        fflush(stdout);
        totale += P->nodes;
    }
    int64_t t = orologio() - inizio;
    fprintf(stderr, "nodes %llu time %lld ms nps %llu\n", (unsigned long long)totale, (long long)(t / 1000),
            t > 0 ? (unsigned long long)(totale * 1000000 / (uint64_t)t) : 0ULL);
    return 0;
}

static ComandoTool cmd("search", "<depth>: PV-node search of each FEN on standard input", esegui_search);
