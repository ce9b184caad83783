// Validity check for moves that do not come from a generator of the current
// position (hash, killer and principal-variation moves): true when the move
// may be given to the make routine of the side to move. Pseudo-legality
// only, except that a king may not step onto an attacked square. Needs the
// opponent's attack set of DIN to be current.
#pragma once
#include "motore.h"

bool garantire_bianco(tipo_posizione* POSIZIONE, uint32_t mossa);
bool garantire_nero(tipo_posizione* POSIZIONE, uint32_t mossa);
