// Large hash tables (transposition table, pawn hash) in mappings of their
// own. A table is mapped zeroed and commits memory only as its pages are
// first written, or all at once when the engine is asked whether it is
// ready (memoria_popola), so that no search pays for the first touch; it is
// aligned to 2 MB and uses transparent huge pages where the system offers
// them (a large table once the searches have filled it, or once committed).
// Clearing touches only the pages in memory, with every core, and leaves
// the others unmapped: a table that no isready committed and no search
// filled never takes the memory it was given.
#pragma once
#include <cstddef>

struct tipo_memoria {
    void* base = nullptr;
    size_t byte = 0;
    bool enorme = false;             // the mapping asks for huge pages
    unsigned char* pezzi = nullptr;  // large tables: 1 per 2 MB piece moved to a huge page
    bool intatta = false;            // mapped, memoria_popola not yet called
};

// Maps `byte` zeroed bytes, 2 MB aligned; false, with nothing mapped, when
// the system refuses (the caller tries a smaller size).
bool memoria_mappa(tipo_memoria* m, size_t byte);
// A table of `byte` bytes (a power of two), cleared: the table kept when it
// already has that size (its pages in use stay, which a GUI setting the same
// size at every start is glad of), otherwise a new mapping of the largest
// of byte, byte / 2, ... down to `minimo` that the system grants, the old
// one given back (a large one by a thread of its own, so that the command
// does not wait for the system to take gigabytes back). Returns the size
// mapped, 0 when not even `minimo` could be.
size_t memoria_dimensiona(tipo_memoria* m, size_t byte, size_t minimo);
// Gives the pages back to the system.
void memoria_libera(tipo_memoria* m);
// Makes every byte zero again. Pages in memory are zeroed in place (they
// stay, so the next search takes no page faults on them); pages never
// written are left unmapped, and any that were swapped out are dropped. A
// large table that the searches have written all over is moved to huge
// pages a part at a time, each clear spending at most about 0.1 s on it.
// Only between searches: no other thread may touch the table meanwhile.
void memoria_azzera(tipo_memoria* m);
// Commits every page of a table mapped since the last call, without
// changing what it holds (the system writes the pages' zeros; a search may
// have written into some already). A large table is shared among threads as
// a clear is. Nothing for a table already committed. Only between searches.
void memoria_popola(tipo_memoria* m);
// Pieces of a large table moved to huge pages so far.
size_t memoria_pezzi_enormi(const tipo_memoria* m);
// Bytes of the table now in memory.
size_t memoria_residente(const tipo_memoria* m);
// Resident memory of process `pid` (0: this one) in kB, -1 if unknown; for
// the tools and tests that watch what the tables commit.
long residente_kb(int pid);
