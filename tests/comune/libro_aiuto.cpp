/*
 * Builds the files the opening-book tests read, well-formed and broken, and encodes moves and
 * positions in the form a book entry uses. Regular files are written through scrivi_file as raw
 * bytes, usually inside a CartellaLibri folder. That folder's destructor deletes its contents, so
 * paths into it are of use only while the object lives.
 */
#include "comune/libro_aiuto.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "comune/dati.h"
#include "libro/libro.h"

CartellaLibri::CartellaLibri() {
    char modello[] = "/tmp/zolvane-libro-test-XXXXXX";
    // mkdtemp fills in the X's in place, so modello has to be a writable array. On failure nome is
    // empty and the destructor removes nothing.
    nome = mkdtemp(modello) ? modello : "";
}

CartellaLibri::~CartellaLibri() {
    std::error_code e;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (!nome.empty()) std::filesystem::remove_all(nome, e);
}

void scrivi_libro(const std::string& nome, const std::vector<Voce>& voci) {
    std::string b;
    for (const Voce& v : voci) {
        // Each pair is a value and its width in bytes, 16 in total. Move and weight share one
        // field with the move on top: move 0x0123 and weight 5 give 01 23 00 05.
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

std::vector<FileGuasto> file_guasti(const CartellaLibri& c) {
    const std::string buono = contenuto(libro_piccolo());
    scrivi_file(c.file("vuoto.bin"), "");
    scrivi_file(c.file("17.bin"), buono.substr(0, 17));
    // Exchanges the first two 16-byte entries and keeps the rest, so the order first breaks at
    // entry 1.
    scrivi_file(c.file("disordinato.bin"), buono.substr(16, 16) + buono.substr(0, 16) + buono.substr(32));
    Caso caso(7);
    std::string rumore;
    while (rumore.size() < (1 << 20)) {
        const uint64_t r = caso();
        rumore.append((const char*)&r, 8);
    }
    // Both noise sizes are multiples of 16, so the size check cannot be what rejects them.
    scrivi_file(c.file("rumore.bin"), rumore.substr(0, 1 << 16));
    scrivi_file(c.file("rumore_grande.bin"), rumore);
    mkdir(c.file("cartella.bin").c_str(), 0755);
    (void)!symlink(c.file("anello.bin").c_str(), c.file("anello.bin").c_str());
    mkfifo(c.file("fifo.bin").c_str(), 0644);
    return {
        {c.file("mancante.bin"), "cannot open (No such file or directory)"},
        {c.file("anello.bin"), "cannot open (Too many levels of symbolic links)"},
        {libro_piccolo() + "/x", "cannot open (Not a directory)"},
        {c.file("cartella.bin"), "is a directory"},
        {c.file("fifo.bin"), "not a regular file"},
        {c.file("vuoto.bin"), "empty file"},
        {c.file("17.bin"), "size 17 bytes is not a multiple of 16"},
        {c.file("disordinato.bin"), "entries out of key order (entry 1): not a sorted Polyglot book"},
        {c.file("rumore.bin"), "entries out of key order (entry "},
        {c.file("rumore_grande.bin"), "entries out of key order (entry "},
        {"", "no file named"},
    };
}

uint64_t chiave_fen(const std::string& fen) {
    Posizione P;
    imposta(P, fen);
    return libro_chiave(P);
}

uint16_t grezza(const std::string& uci) {
    // Squares count from a1 = 0 by rank: "e2e4" gives 12 and 28, packed as 28 | 12 << 6 = 796.
    const int da = (uci[0] - 'a') + 8 * (uci[1] - '1'), a = (uci[2] - 'a') + 8 * (uci[3] - '1');
    // The index in " nbrq" is the piece code, n = 1 to q = 4; the leading blank keeps 0 for no
    // promotion.
    const int promozione = uci.size() > 4 ? (int)std::string(" nbrq").find(uci[4]) : 0;
    return (uint16_t)(a | da << 6 | promozione << 12);
}

std::string libro_piccolo() { return percorso_dati("libro/piccolo.bin"); }

static std::string se_esiste(const char* nome) { return access(nome, R_OK) == 0 ? nome : ""; }
std::string libro_debian() { return se_esiste("/usr/share/games/gnuchess/book.bin"); }
std::string polyglot_debian() { return se_esiste("/usr/games/polyglot"); }
