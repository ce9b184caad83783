#include "eval/pedone_valu.h"

// Placeholder: reports the size the table will have, allocates nothing yet.
int pedone_zobrist_inizializzazione(int64_t mb) {
    if (mb < 1) mb = 1;
    if (mb > 1024) mb = 1024;
    int64_t p = 1;
    while (p * 2 <= mb) p *= 2;
    return (int)p;
}
void pedone_inizializzazione() {}
