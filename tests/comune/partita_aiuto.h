// Helpers for the tests of whole searches: the engine library set up in the
// test process (to list legal moves with the engine's own generators, or to
// run a search there) and checks of the lines a search prints.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "eval/mobilita.h"
#include "frontend/cerca.h"
#include "frontend/ingresso.h"
#include "frontend/parametri.h"
#include "frontend/partita.h"
#include "movegen/mossa_gen.h"
#include "comune/processo.h"

inline void prepara_qui() {
    static bool fatto = false;
    if (!fatto) tavole_inizializzazione();
    fatto = true;
    partita_nuova(&ROOT_POSIZIONE0, true);
}

// Sets up ROOT_POSIZIONE0 from the arguments of a "position" command.
inline void posizione_qui(const std::string& arg) {
    prepara_qui();
    static char buf[65536];
    snprintf(buf, sizeof buf, "%s", arg.c_str());
    posizionale_inizializzazione(&ROOT_POSIZIONE0, buf);
}

// Runs the search of a "go" line on the position of `pos` in the test
// process; returns what it prints.
inline std::string cerca_qui(const std::string& pos, const char* go) {
    posizione_qui(pos);
    static char riga[256];
    snprintf(riga, sizeof riga, "%s", go);
    cerca_inizializzazione(&ROOT_POSIZIONE0, riga);
    testing::internal::CaptureStdout();
    cerca(&ROOT_POSIZIONE0);
    return testing::internal::GetCapturedStdout();
}

// Legal moves of ROOT_POSIZIONE0, in UCI text, by the engine's generators.
inline std::vector<std::string> legali() {
    tipo_posizione* P = &ROOT_POSIZIONE0;
    mobilita(P);
    tipo_lista_mossa L[256];
    bool bianco = P->bianco_en_mossa;
    bool scacco = bianco ? (P->DIN->attacco_nero & P->bitbordo[re_bianco]) != 0
                         : (P->DIN->attacco_bianco & P->bitbordo[re_nero]) != 0;
    if (scacco)
        evasione_mossa(P, L, ~0ULL);
    else
        ordinaria_mossa(P, cattura_mossa(P, L, ~0ULL));
    std::vector<std::string> v;
    for (tipo_lista_mossa* l = L; l->mossa; l++) {
        uint32_t m = l->mossa & 0x7fff;
        fare(P, m);
        mobilita(P);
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

inline std::vector<std::string> dopo_banner(const std::string& out) {
    auto v = righe(out);
    size_t i = 0;
    while (i < v.size() && v[i] != "Capitalist multicore mode compiled") i++;
    return std::vector<std::string>(v.begin() + std::min(i + 1, v.size()), v.end());
}

// Words of a line split at blanks.
inline std::vector<std::string> parole(const std::string& r) { return dividi(r, ' '); }

inline bool numero(const std::string& w, bool segno = false) {
    size_t i = segno && !w.empty() && w[0] == '-' ? 1 : 0;
    if (i >= w.size()) return false;
    for (; i < w.size(); i++)
        if (w[i] < '0' || w[i] > '9') return false;
    return true;
}

inline bool mossa_testo(const std::string& w) {
    if (w.size() != 4 && w.size() != 5) return false;
    if (w[0] < 'a' || w[0] > 'h' || w[1] < '1' || w[1] > '8' || w[2] < 'a' || w[2] > 'h' || w[3] < '1' ||
        w[3] > '8')
        return false;
    return w.size() == 4 || std::string("nbrq").find(w[4]) != std::string::npos;
}

// A principal-variation line: "info time T nodes N nps S [multipv K] score
// <cp|mate> V [wdl W D L] [lowerbound|upperbound] depth D seldepth 0 pv M...".
struct Info {
    std::string limite, tipo, pv;  // limite: "score" for an exact score, else the bound word
    int valu = 0, profondita = -1, linea = 0;
    int wdl[3] = {-1, -1, -1};     // the odds, when the line has them
};

inline bool riga_info(const std::string& r, Info* info = nullptr) {
    auto w = parole(r);
    if (w.size() < 16 || w[0] != "info" || w[1] != "time" || !numero(w[2]) || w[3] != "nodes" ||
        !numero(w[4]) || w[5] != "nps" || !numero(w[6]))
        return false;
    size_t i = 7;
    int linea = 0;
    if (w[i] == "multipv") {
        if (!numero(w[i + 1]) || w[i + 1] == "0") return false;
        linea = std::stoi(w[i + 1]);
        i += 2;
    }
    if (i + 9 > w.size() || w[i] != "score") return false;
    if ((w[i + 1] != "cp" && w[i + 1] != "mate") || !numero(w[i + 2], true)) return false;
    std::string limite = "score";
    size_t j = i + 3;
    int wdl[3] = {-1, -1, -1};
    if (w[j] == "wdl") {
        if (j + 4 > w.size()) return false;
        for (int k = 0; k < 3; k++) {
            if (!numero(w[j + 1 + k])) return false;
            wdl[k] = std::stoi(w[j + 1 + k]);
        }
        j += 4;
    }
    if (w[j] == "lowerbound" || w[j] == "upperbound") limite = w[j++];
    if (j + 5 > w.size() || w[j] != "depth" || !numero(w[j + 1]) || w[j + 2] != "seldepth" || w[j + 3] != "0" ||
        w[j + 4] != "pv")
        return false;
    if (!(w.size() == j + 6 && w[j + 5] == "NULL"))
        for (size_t k = j + 5; k < w.size(); k++)
            if (!mossa_testo(w[k])) return false;
    if (info) {
        info->limite = limite;
        info->tipo = w[i + 1];
        info->valu = std::stoi(w[i + 2]);
        info->profondita = std::stoi(w[j + 1]);
        info->linea = linea;
        std::copy(wdl, wdl + 3, info->wdl);
        info->pv = r.substr(r.find(" pv ") + 4);
    }
    return true;
}

inline bool riga_profondita(const std::string& r) {
    auto w = parole(r);
    return w.size() == 3 && w[0] == "info" && w[1] == "depth" && numero(w[2]);
}

inline bool riga_stato(const std::string& r) {
    auto w = parole(r);
    return w.size() == 9 && w[0] == "info" && w[1] == "time" && numero(w[2]) && w[3] == "nodes" &&
           numero(w[4]) && w[5] == "nps" && numero(w[6]) && w[7] == "cpuload" && numero(w[8]);
}

inline bool riga_mossa_corrente(const std::string& r) {
    auto w = parole(r);
    return w.size() == 5 && w[0] == "info" && w[1] == "currmove" && mossa_testo(w[2]) &&
           w[3] == "currmovenumber" && numero(w[4]);
}

inline bool riga_hash(const std::string& r) {
    auto w = parole(r);
    return w.size() == 2 && w[0] == "hash" && numero(w[1], true);
}

// Checks the lines of one search and returns its bestmove text.
inline std::string controlla_ricerca(const std::vector<std::string>& v, int profondita_finale = -1) {
    EXPECT_GE(v.size(), 2u);
    if (v.size() < 2) return "";
    const std::string& ultima = v.back();
    EXPECT_EQ(ultima.rfind("bestmove ", 0), 0u) << ultima;
    std::string bm = ultima.substr(9);
    size_t fine_info = v.size() - 1;
    if (bm != "NULL") {
        EXPECT_TRUE(riga_hash(v[v.size() - 2])) << v[v.size() - 2];
        fine_info--;
    }
    const std::string& finale = v[fine_info - 1];
    Info info;
    EXPECT_TRUE(riga_info(finale, &info)) << finale;
    EXPECT_EQ(info.limite, "score") << finale;
    if (profondita_finale >= 0) {
        EXPECT_EQ(info.profondita, profondita_finale) << finale;
    }
    if (bm != "NULL") {
        EXPECT_EQ(info.pv.substr(0, bm.size()), bm) << finale;
    }
    for (size_t i = 0; i + 1 < fine_info; i++)
        EXPECT_TRUE(riga_info(v[i]) || riga_profondita(v[i]) || riga_stato(v[i]) || riga_mossa_corrente(v[i]))
            << v[i];
    return bm;
}
