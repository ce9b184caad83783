// Pawn structure, pawn hash and king shelter.
#pragma once
#include <cstdint>

// (Re)sizes and clears the pawn hash; returns the size in MB actually used.
int pedone_zobrist_inizializzazione(int64_t mb);
void pedone_inizializzazione();
