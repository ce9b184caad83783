// Shared helpers of the board and move-generation tests: positions with their
// own per-ply records, FEN text out, legal moves, seeded random games.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "comune/dati.h"
#include "motore.h"

// Runs the start-up tables once per test process.
void prepara();
// A test's own zeroed position record with its per-ply records; both are
// freed with the handle. Use it as a `tipo_posizione*` while the handle
// lives; taking the pointer out of a temporary does not compile, because
// the record would be freed at the end of the statement.
class Posizione {
public:
    Posizione();
    ~Posizione();
    Posizione(Posizione&& o) noexcept : P(o.P) { o.P = nullptr; }
    Posizione(const Posizione&) = delete;
    Posizione& operator=(const Posizione&) = delete;
    Posizione& operator=(Posizione&&) = delete;
    tipo_posizione* get() const { return P; }
    operator tipo_posizione*() const& { return P; }
    operator tipo_posizione*() && = delete;
    tipo_posizione* operator->() const { return P; }
    tipo_posizione& operator*() const { return *P; }

private:
    tipo_posizione* P;
};
Posizione nuova_posizione();
// Sets up from FEN (the text must be valid: an error ends the process).
void imposta(tipo_posizione* P, const std::string& fen);
// FEN of the current position (en passant field only when DIN has one).
std::string fen_di(const tipo_posizione* P);

std::string testo(uint32_t mossa);
// Entries of a generator's list, up to its terminating 0.
std::vector<uint32_t> voci(const tipo_lista_mossa* lista);
// The legal moves in generation order (low 16 bits of the entries).
std::vector<uint32_t> mosse_legali(tipo_posizione* P);
// The legal move with this UCI text; fails the test when there is none.
uint32_t mossa_da_testo(tipo_posizione* P, const std::string& t);

// Small deterministic generator.
struct Caso {
    uint64_t s;
    explicit Caso(uint64_t seme) : s(seme) {}
    uint64_t operator()() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    int sotto(int n) { return (int)((*this)() % (uint64_t)n); }
};

// Plays up to `plies` random legal moves from the current position, stopping
// early at mate or stalemate; returns the moves played.
std::vector<uint32_t> partita_casuale(tipo_posizione* P, Caso& caso, int plies);

// FENs of the perft suites (the part before the first ';').
std::vector<std::string> fen_della_suite(const std::string& file);

// UCI_Chess960 on for the life of the guard (FEN castling fields in
// Shredder or X-FEN form, castling text as the king taking its rook).
struct Modo960 {
    bool prima;
    Modo960();
    ~Modo960();
    Modo960(const Modo960&) = delete;
    Modo960& operator=(const Modo960&) = delete;
};
// Chess960 start array n (0-959, the usual numbering: 518 is the standard
// array) as a FEN with Shredder castling letters, White to move.
std::string fen960(int n);
