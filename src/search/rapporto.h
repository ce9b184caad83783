// What a search reports while it runs, and the input poll it makes: an
// interface that the front end fills in at start-up, so that the search
// prints nothing itself and never reads a command.
#pragma once
#include <cstdint>

#include "motore.h"

struct tipo_rapporto {
    // A principal-variation line: elapsed time x (microseconds), the score
    // valu found in the window (BASSO, ALTO), the variation from `mossa` at
    // depth `abisso` (half plies), as line `linea` of several (0: the only
    // one). POSIZIONE stands at the search root and is returned there.
    void (*linea)(tipo_posizione* POSIZIONE, int64_t x, int BASSO, int valu, int ALTO, uint32_t mossa, int linea,
                  int abisso);
    // The root move being searched, and its number from 1.
    void (*mossa_corrente)(uint32_t mossa, int numero);
    // A new iteration of `abisso` plies begins.
    void (*abisso)(int abisso);
    // The status line at elapsed time x (microseconds).
    void (*notizia)(int64_t x);
    // Deals with the input lines that are waiting, never blocking; true once
    // the input has ended.
    bool (*sonda)(tipo_posizione* POSIZIONE);
};

// Until the front end fills it in, a search reports nothing and reads no input.
extern tipo_rapporto RAPPORTO;

// Points the make step's clock poll and the parallel search's worker hooks
// at the search: once at start-up, before any search.
void ricerca_collega();
