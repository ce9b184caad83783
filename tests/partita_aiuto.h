// Helpers for the tests of whole searches: the engine library set up in the
// test process (to list legal moves with the engine's own generators) and
// checks of the lines a search prints.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "eval/mobilita.h"
#include "frontend/ingresso.h"
#include "frontend/utilita.h"
#include "movegen/mossa_gen.h"
#include "processo.h"

// Building the tables is needed once per process, so the static flag guards it; the new game is
// started on every call, so a test does not inherit the last one's.
inline void prepara() {
    static bool fatto = false;
    if (!fatto) tavole_inizializzazione();
    fatto = true;
    partita_nuova(&ROOT_POSIZIONE0, true);
}

// Sets up ROOT_POSIZIONE0 from the arguments of a "position" command.
inline void posizione(const std::string& arg) {
    prepara();
    // snprintf cuts the text at 65535 characters instead of overrunning the buffer.
    static char buf[65536];
    snprintf(buf, sizeof buf, "%s", arg.c_str());
    posizionale_inizializzazione(&ROOT_POSIZIONE0, buf);
}

// Legal moves of ROOT_POSIZIONE0, in UCI text, by the engine's generators.
inline std::vector<std::string> legali() {
    tipo_posizione* P = &ROOT_POSIZIONE0;
    // Has to run first: the check test below reads the attack maps in P->DIN.
    mobilita(P);
    tipo_lista_mossa L[256];
    // Kept from before the moves are tried: inside the loop the other side is to move, yet the
    // question is about the king of the side that moved.
    bool bianco = P->bianco_en_mossa;
    bool scacco = bianco ? (P->DIN->attacco_nero & P->bitbordo[re_bianco]) != 0
                         : (P->DIN->attacco_bianco & P->bitbordo[re_nero]) != 0;
    if (scacco)
        evasione_mossa(P, L, ~0ULL);
    else
        ordinaria_mossa(P, cattura_mossa(P, L, ~0ULL));
    std::vector<std::string> v;
    for (tipo_lista_mossa* l = L; l->mossa; l++) {
        // The low 15 bits are the move as fare takes it; the bits above are list data.
        uint32_t m = l->mossa & 0x7fff;
        fare(P, m);
        mobilita(P);
        // The generators may leave the king attacked, so each move is played, the attacks are
        // computed again and the mover's king is tested.
        bool illegale = (bianco ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco) != 0;
        annullare(P, m);
        char t[8];
        if (!illegale) v.push_back(mossa_notazione(m, t));
    }
    return v;
}

inline bool contiene(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Without the banner i stops at v.size(), and the min keeps the start inside the vector: the
// result is empty.
inline std::vector<std::string> dopo_banner(const std::string& out) {
    auto v = righe(out);
    size_t i = 0;
    while (i < v.size() && v[i] != "Capitalist multicore mode compiled") i++;
    return std::vector<std::string>(v.begin() + std::min(i + 1, v.size()), v.end());
}

// controlla_ricerca reads groups 1 (score or bound), 3 (depth) and 4 (the whole line of play), so
// a new group must not shift these numbers.
inline const std::regex RIGA_INFO(
    "info time \\d+ nodes \\d+ nps \\d+ (score|lowerbound|upperbound) (cp -?\\d+|mate -?\\d+) depth (\\d+) "
    "seldepth 0 pv ([a-h][1-8][a-h][1-8][nbrq]?( [a-h][1-8][a-h][1-8][nbrq]?)*|NULL)");
inline const std::regex RIGA_PROFONDITA("info depth \\d+");
inline const std::regex RIGA_STATO("info time \\d+ nodes \\d+ nps \\d+ cpuload \\d+");
inline const std::regex RIGA_HASH("hash -?\\d+");

// Checks the lines of one search and returns its bestmove text.
inline std::string controlla_ricerca(const std::vector<std::string>& v, int profondita_finale = -1) {
    EXPECT_GE(v.size(), 2u);
    if (v.size() < 2) return "";
    const std::string& ultima = v.back();
    EXPECT_EQ(ultima.rfind("bestmove ", 0), 0u) << ultima;
    std::string bm = ultima.substr(9);
    // One past the last info line. With info, info, info, hash, bestmove it goes from 4 to 3, so
    // the final info line is v[2]; a NULL bestmove has no hash line to step over.
    size_t fine_info = v.size() - 1;
    if (bm != "NULL") {
        EXPECT_TRUE(std::regex_match(v[v.size() - 2], RIGA_HASH)) << v[v.size() - 2];
        fine_info--;
    }
    const std::string& finale = v[fine_info - 1];
    std::smatch sm;
    EXPECT_TRUE(std::regex_match(finale, sm, RIGA_INFO)) << finale;
    EXPECT_EQ(sm[1], "score") << finale;
    if (profondita_finale >= 0) {
        EXPECT_EQ(std::stoi(sm[3]), profondita_finale) << finale;
    }
    if (bm != "NULL") {
        // The line of play must open with the move announced.
        EXPECT_EQ(sm[4].str().substr(0, bm.size()), bm) << finale;
    }
    for (size_t i = 0; i + 1 < fine_info; i++)
        EXPECT_TRUE(std::regex_match(v[i], RIGA_INFO) || std::regex_match(v[i], RIGA_PROFONDITA) ||
                    std::regex_match(v[i], RIGA_STATO))
            << v[i];
    return bm;
}

