#include "board/pila.h"

#include "motore.h"

// Placeholder: the tables arrive with their own change.
void pila_inizializzazione() {}
