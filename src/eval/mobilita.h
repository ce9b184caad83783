// Attack maps, check sets and x-ray sets of both sides, without scores: what
// move generation and the legality test read after every make, on the paths
// that skip the scored piece pass.
#pragma once
#include "motore.h"

// Fills DIN->attacco_bianco / attacco_nero (pawns, pieces and king zones),
// bianco_re_scacco / nero_re_scacco (a king next to the other king counts
// among the checkers), bianco_xray / nero_xray and the x-ray lists.
// Sliders that attack the enemy king directly get no x-ray entry.
void mobilita(tipo_posizione* POSIZIONE);
