// Moves written in standard algebraic notation (SAN), as PGN files and
// other programs write them.
#pragma once
#include <cstdint>
#include <string>

#include "motore.h"

// The legal move `mossa` of P is the move written `san`: piece, target,
// capture and promotion equal, any disambiguation naming the origin's file
// or rank; "O-O" and "O-O-O" (or with zeros) are the castlings to the h and
// a side. Check marks and annotation marks ("+#!?") are ignored.
bool mossa_e_san(const tipo_posizione* P, uint32_t mossa, const std::string& san);

// The legal move of the side to move written `san` (low 16 bits), 0 when no
// legal move or more than one fits. The attack maps are current afterwards.
uint32_t mossa_da_san(tipo_posizione* P, const std::string& san);
