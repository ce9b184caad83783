// Helpers of the opening-book tests: books written by the tests, a folder
// for them, and the Polyglot form of moves and positions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "comune/aiuto.h"

// One entry as the file holds it.
struct Voce {
    uint64_t chiave;
    uint16_t mossa, peso;
    uint32_t impara = 0;
};

// A folder under /tmp removed with everything in it at the end of the test.
struct CartellaLibri {
    std::string nome;
    CartellaLibri();
    ~CartellaLibri();
    std::string file(const std::string& n) const { return nome + "/" + n; }
};

// A file that is no book, made in a folder, and the start of the problem
// the reader names for it.
struct FileGuasto {
    std::string nome, problema;
};
// Makes them in c: missing, a symbolic-link loop, a path through a file, a
// directory, a named pipe, empty, 17 bytes, two entries swapped, noise of
// 64 kB (checked whole) and of 1 MB (checked by samples), no name.
std::vector<FileGuasto> file_guasti(const CartellaLibri& c);

// Writes the entries in the given order (big-endian, 16 bytes each).
void scrivi_libro(const std::string& nome, const std::vector<Voce>& voci);
// The bytes of a file.
std::string contenuto(const std::string& nome);
void scrivi_file(const std::string& nome, const std::string& byte);

// The Polyglot key of a FEN, by the engine.
uint64_t chiave_fen(const std::string& fen);
// The entry move of UCI text as the file writes it ("e1h1", "a7a8q").
uint16_t grezza(const std::string& uci);

// The small book of tests/data/libro (made by Polyglot from piccolo.pgn).
std::string libro_piccolo();
// Debian's book and reader, "" when they are not installed.
std::string libro_debian();
std::string polyglot_debian();
