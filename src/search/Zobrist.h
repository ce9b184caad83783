// Transposition table and PV table.
#pragma once
#include <cstdint>

// (Re)sizes and clears the tables; returns the size in MB actually used.
int inizializzazione_zobrist(int64_t mb);
