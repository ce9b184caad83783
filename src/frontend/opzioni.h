// The UCI options: one table gives the "uci" reply, the "setoption"
// handling and the README's list (zolvane-tool options prints it), so a new
// option is one entry.
#pragma once
#include <cstdint>

#include "motore.h"

// Most search threads the option Threads offers: all the parallel search has.
constexpr int THREADS_MASSIMO = SMP_CPUS;

enum class Tipo_opzione : uint8_t { spin, check, button, string };

struct tipo_opzione {
    const char* nome;
    Tipo_opzione tipo;
    int predefinito, minimo, massimo;  // check: 0 or 1 as the default; button: unused
    // Called with the value text (null for a button); a spin or check
    // option without "value" in its line is not called.
    void (*imposta)(const char* valore);
    const char* testo;        // string: the default text; others: null
    const char* descrizione;  // for the README: what it does, what it replies
};

extern const tipo_opzione OPZIONI[];
extern const int OPZIONI_NUMERO;

// Ponder: bestmove carries a ponder move. The values of the other options
// live with the rooms that use them (MultiPV and Move Overhead in the
// search, the thread count in the parallel search, the table sizes with
// their tables).
extern uint8_t PONDER_MOSSA;

// The option lines of the "uci" reply, in table order.
void opzioni_uci();
// The README's table of the options, in Markdown.
void opzioni_tabella();
// SyzygyPath: loads the endgame tables of the path and says in info
// strings what it found and what it left out.
void syzygy_percorso(const char* valore);
// A "setoption name ..." line.
void opzione(const char* riga);
