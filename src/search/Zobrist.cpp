#include "search/Zobrist.h"

// Placeholder: reports the size the table will have, allocates nothing yet.
int inizializzazione_zobrist(int64_t mb) {
    if (mb < 1) mb = 1;
    if (mb > 16384) mb = 16384;
    int64_t p = 1;
    while (p * 2 <= mb) p *= 2;
    return (int)p;
}
