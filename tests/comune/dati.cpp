/*
 * Resolves names against the test data folder ZOLVANE_DATA and reads a file whole into lines,
 * throwing when it cannot be opened or is empty.
 */
#include "comune/dati.h"

#include <fstream>
#include <stdexcept>

std::string percorso_dati(const std::string& percorso) { return std::string(ZOLVANE_DATA) + "/" + percorso; }

std::vector<std::string> righe_dati(const std::string& percorso) { return righe_file(percorso_dati(percorso)); }

std::vector<std::string> righe_file(const std::string& nome) {
    std::ifstream in(nome);
    if (!in) throw std::runtime_error("data file missing or unreadable: " + nome);
    std::vector<std::string> v;
    // getline strips only the newline, so a '\r' before it stays for the caller to trim.
    for (std::string riga; std::getline(in, riga);) v.push_back(riga);
    if (v.empty()) throw std::runtime_error("data file is empty: " + nome);
    return v;
}
