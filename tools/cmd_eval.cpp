// zolvane-tool eval ["FEN" ...]: the full evaluation of each FEN (the
// arguments, else the lines of standard input), one line per position, in a
// fixed format meant for comparing evaluations at scale.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/posizione.h"
#include "eval/ruvek.h"
#include "eval/valu.h"
#include "frontend/ingresso.h"
#include "frontend/utilita.h"
#include "tool.h"

// A FEN cut short of its counters gets "0 1", so that set-up finds six fields.
std::string fen_completa(std::string fen) {
    fen.erase(0, fen.find_first_not_of(" \t"));
    const size_t fine = fen.find_last_not_of(" \t\r\n");
    fen.erase(fine == std::string::npos ? 0 : fine + 1);
    int campi = 0;
    for (size_t i = 0; i < fen.size(); i++)
        if (fen[i] != ' ' && (i == 0 || fen[i - 1] == ' ')) campi++;
    if (campi == 4) fen += " 0 1";
    if (campi == 5) fen += " 1";
    return fen;
}

static void valuta(tipo_posizione* P, const std::string& fen) {
    valu_zobrist_libero();
    legge_fen(P, fen.c_str());
    const tipo_dinamico* D = P->DIN;
    printf("valu=%d posizionale=%d pietras=0x%02x attacco_bianco=0x%016" PRIx64 " attacco_nero=0x%016" PRIx64
           " bianco_re_scacco=0x%016" PRIx64 " nero_re_scacco=0x%016" PRIx64 " bianco_xray=0x%016" PRIx64
           " nero_xray=0x%016" PRIx64 "\n",
           D->valu, D->valu_posizionale, D->pietras, D->attacco_bianco, D->attacco_nero, D->bianco_re_scacco,
           D->nero_re_scacco, D->bianco_xray, D->nero_xray);
    fflush(stdout);
}

static int esegui_eval(int argc, char** argv) {
    tavole_inizializzazione();
    kpk_inizializzazione();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    if (argc > 1) {
        for (int i = 1; i < argc; i++) valuta(P, fen_completa(argv[i]));
        return 0;
    }
    char riga[RIGA_SIZE];
    while (fgets(riga, sizeof riga, stdin)) {
        const std::string fen = fen_completa(riga);
        if (!fen.empty()) valuta(P, fen);
    }
    return 0;
}

static ComandoTool cmd("eval", "[FEN ...]: full evaluation of each FEN (arguments or stdin lines)", esegui_eval);
