/*
 * Wraps the inline attack pass for ordinary calls.
 */
#include "eval/mobilita.h"

#include "eval/mobilita_in_linea.h"

// Bitboards and king squares must already be current.
void mobilita(tipo_posizione* POSIZIONE) { mobilita_in_linea(POSIZIONE); }
