// Piece-square table.
#pragma once
void statico_inizializzazione();
