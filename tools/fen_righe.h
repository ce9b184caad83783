// FEN text in and out. In: for the tool commands that inspect positions, each
// argument is one FEN, or, without arguments, each non-empty line of standard
// input. The FEN of a position is fen_testo (board/posizione.h).
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "board/posizione.h"
#include "motore.h"

// legge_fen needs all six fields; missing counters (EPD lines, hand-typed
// FENs) read as "0 1".
inline std::string sei_campi(const std::string& fen) {
    std::string testo = fen;
    int campi = 0;
    bool dentro = false;
    for (char c : testo) {
        if (c != ' ' && c != '\t' && !dentro) campi++;
        dentro = c != ' ' && c != '\t';
    }
    if (campi == 4) testo += " 0 1";
    if (campi == 5) testo += " 1";
    return testo;
}

// Sets up each FEN in a position record of its own and calls fn(P, fen).
template <typename F>
int per_ogni_fen(int argc, char** argv, F fn) {
    static tipo_dinamico din[DINAMICO_SIZE];
    static tipo_posizione P;
    auto una = [&](const std::string& fen) {
        memset((void*)&P, 0, sizeof P);
        P.din_iniz = P.DIN = din;
        legge_fen(&P, sei_campi(fen).c_str());
        fn(&P, fen.c_str());
    };
    if (argc > 1) {
        for (int i = 1; i < argc; i++) una(argv[i]);
        return 0;
    }
    char riga[4096];
    while (fgets(riga, sizeof riga, stdin)) {
        size_t n = strlen(riga);
        while (n && (riga[n - 1] == '\n' || riga[n - 1] == '\r' || riga[n - 1] == ' ')) riga[--n] = 0;
        if (n) una(riga);
    }
    return 0;
}
