// zolvane-tool tb --path DIR [FEN ...]: the endgame tables' answer for each
// FEN (the arguments, else the lines of standard input), one line each:
//   wdl W dtz D move M
// W for the side to move (Win, CursedWin, Draw, BlessedLoss, Loss), D the DTZ
// as Fathom gives it, M the table's move in UCI text or "none"; a position
// the tables do not cover prints "wdl none". What the loading left out goes
// to standard error.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/posizione.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "tablebase/syzygy.h"
#include "tool.h"

namespace {

const char* nome_wdl(int wdl) {
    switch (wdl) {
    case wdl_vincita: return "Win";
    case wdl_vincita_maledetta: return "CursedWin";
    case wdl_patta: return "Draw";
    case wdl_perdita_salvata: return "BlessedLoss";
    default: return "Loss";
    }
}

int esegui_tb(int argc, char** argv) {
    std::string percorso;
    std::vector<char*> fen{argv[0]};
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--path") && i + 1 < argc) percorso = argv[++i];
        else if (!strncmp(argv[i], "--path=", 7)) percorso = argv[i] + 7;
        else fen.push_back(argv[i]);
    }
    if (percorso.empty()) {
        fprintf(stderr, "usage: zolvane-tool tb --path DIR[:DIR...] [FEN ...]\n");
        return 2;
    }
    tavole_inizializzazione();
    const tipo_syzygy_carico c = syzygy_carica(percorso);
    for (const std::string& a : c.avvisi) fprintf(stderr, "%s\n", a.c_str());
    fprintf(stderr, "%d tables (up to %d pieces)\n", c.tavole, c.pezzi);
    return per_ogni_fen((int)fen.size(), fen.data(), [](tipo_posizione* P, const char*) {
        tipo_syzygy_radice R;
        if (!syzygy_sonda_radice(P, &R)) {
            printf("wdl none\n");
        } else {
            char M[16];
            printf("wdl %s dtz %d move %s\n", nome_wdl(R.wdl), R.dtz, R.mossa ? mossa_notazione(R.mossa, M) : "none");
        }
        fflush(stdout);
    });
}

ComandoTool cmd("tb", "--path DIR [FEN ...]: WDL, DTZ and move of the endgame tables per FEN", esegui_tb);

}  // namespace
