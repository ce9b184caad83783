/*
 * Writes opening-book files for tests and computes the keys and raw moves that go into them. A
 * test turns FENs into keys and UCI text into 16-bit moves, and scrivi_libro packs the entries
 * into bytes that scrivi_file stores. CartellaLibri lends a temporary directory for these files
 * and removes it with its contents when it goes out of scope.
 */
#include "libro_aiuto.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dati.h"
#include "libro/libro.h"

CartellaLibri::CartellaLibri() {
    char modello[] = "/tmp/zolvane-libro-test-XXXXXX";
    nome = mkdtemp(modello) ? modello : "";
}

CartellaLibri::~CartellaLibri() {
    std::error_code e;
    if (!nome.empty()) std::filesystem::remove_all(nome, e);
}

void scrivi_libro(const std::string& nome, const std::vector<Voce>& voci) {
    std::string b;
    for (const Voce& v : voci) {
        // Sixteen bytes per entry, high byte first: the move fills bytes 8-9, the weight 10-11.
        const uint64_t campi[3][2] = {{v.chiave, 8}, {(uint64_t)v.mossa << 16 | v.peso, 4}, {v.impara, 4}};
        for (const auto& c : campi)
            for (int i = (int)c[1] - 1; i >= 0; i--) b += (char)(c[0] >> (8 * i) & 0xff);
    }
    scrivi_file(nome, b);
}

std::string contenuto(const std::string& nome) {
    std::ifstream in(nome, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void scrivi_file(const std::string& nome, const std::string& byte) {
    std::ofstream(nome, std::ios::binary) << byte;
}

uint64_t chiave_fen(const std::string& fen) {
    Posizione P;
    imposta(P, fen);
    return libro_chiave(P);
}

uint16_t grezza(const std::string& uci) {
    const int da = (uci[0] - 'a') + 8 * (uci[1] - '1'), a = (uci[2] - 'a') + 8 * (uci[3] - '1');
    // The index is the code: e7e8q gives 60 | 52 << 6 | 4 << 12 = 19772.
    const int promozione = uci.size() > 4 ? (int)std::string(" nbrq").find(uci[4]) : 0;
    return (uint16_t)(a | da << 6 | promozione << 12);
}

std::string libro_piccolo() { return percorso_dati("libro/piccolo.bin"); }

static std::string se_esiste(const char* nome) { return access(nome, R_OK) == 0 ? nome : ""; }
std::string libro_debian() { return se_esiste("/usr/share/games/gnuchess/book.bin"); }
std::string polyglot_debian() { return se_esiste("/usr/games/polyglot"); }
