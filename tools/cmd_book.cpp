// zolvane-tool book FILE ["FEN" ...]: the book entries of each FEN
// (arguments, else the lines of standard input), one line per FEN:
//   moves M1:W1 M2:W2 ...   every entry of the position's key in file order
//   moves none              no entry
// M is the move as the engine plays it (UCI text, castling as e1g1); an
// entry that is no legal move of the position is its move as the file
// writes it, followed by '?'. W is the weight.
#include <cstdio>
#include <vector>

#include "board/posizione.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "libro/libro.h"
#include "tool.h"

static int esegui_book(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: zolvane-tool book FILE [FEN ...]\n");
        return 2;
    }
    tavole_inizializzazione();
    static tipo_libro libro;
    const std::string e = libro_apri(&libro, argv[1]);
    if (!e.empty()) {
        fprintf(stderr, "book %s: %s\n", argv[1], e.c_str());
        return 1;
    }
    int esito = 0;
    per_ogni_fen(argc - 1, argv + 1, [&](tipo_posizione* P, const char*) {
        if (esito) return;
        std::vector<tipo_mossa_libro> voci;
        const std::string problema = libro_mosse(&libro, P, &voci);
        if (!problema.empty()) {
            fprintf(stderr, "book %s: %s\n", argv[1], problema.c_str());
            esito = 1;
            return;
        }
        std::string riga = "moves";
        char t[8];
        for (const tipo_mossa_libro& v : voci)
            riga += " " + (v.mossa ? std::string(mossa_notazione(v.mossa, t)) : libro_testo_grezzo(v.grezza) + "?") +
                    ":" + std::to_string(v.peso);
        printf("%s\n", voci.empty() ? "moves none" : riga.c_str());
        fflush(stdout);
    });
    return esito;
}

static ComandoTool cmd("book", "FILE [FEN ...]: the Polyglot book entries of each position, in file order",
                       esegui_book);
