// FEN text in and out. In: for the tool commands that inspect positions, each
// argument is one FEN, or, without arguments, each non-empty line of standard
// input. Out: the FEN of a position, for the tests and the fuzzer.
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

// FEN of P with the en passant field `ep` (0 writes "-") and the full-move
// number `numero`. Callers choose both: the tests write the record's square
// and 1, the fuzzer its own square after any double step and its game's count.
inline std::string fen_testo(const tipo_posizione* P, int ep, int numero) {
    static const char lettere[] = " PNKBBRQ pnkbbrq";
    std::string f;
    for (int r = 7; r >= 0; r--) {
        int vuoti = 0;
        for (int c = 0; c < 8; c++) {
            const int p = P->qu[QUADRETTO(c, r)];
            if (!p) {
                vuoti++;
                continue;
            }
            if (vuoti) f += char('0' + vuoti), vuoti = 0;
            f += lettere[p];
        }
        if (vuoti) f += char('0' + vuoti);
        if (r) f += '/';
    }
    f += P->bianco_en_mossa ? " w " : " b ";
    const int oo = P->DIN->arrocco;
    std::string a;
    if (oo & 1) a += 'K';
    if (oo & 2) a += 'Q';
    if (oo & 4) a += 'k';
    if (oo & 8) a += 'q';
    f += a.empty() ? "-" : a;
    f += ' ';
    if (ep) f += char('a' + COLONNA(ep)), f += char('1' + TRAVERSA(ep));
    else f += '-';
    return f + " " + std::to_string(P->DIN->mossa50) + " " + std::to_string(numero);
}
