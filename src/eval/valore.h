// Material table: every piece-count combination of a normal game, balanced,
// phase-blended and scaled for drawish endings once at start-up.
#pragma once
#include <cstdint>

#include "motore.h"

struct tipo_materiale {
    int16_t valu;     // centipawns, White's view, blended and draw-scaled
    uint8_t segno;    // final score scale in 128ths
    uint8_t pietras;  // flag byte, see below
};

constexpr int MATERIALE_SIZE = 419904;
extern tipo_materiale MATERIALE[MATERIALE_SIZE];

// Flag byte: side has pieces, endgame class, lone minors, bishop and knight.
constexpr uint8_t PIETRAS_NERO = 0x01;
constexpr uint8_t PIETRAS_BIANCO = 0x02;
constexpr uint8_t PIETRAS_CLASSE = 0x1c;
constexpr uint8_t PIETRAS_BIANCO_MINORE = 0x20;
constexpr uint8_t PIETRAS_NERO_MINORE = 0x40;
constexpr uint8_t PIETRAS_ALFIERE_CAVALLO = 0x80;
// Endgame classes (pietras & PIETRAS_CLASSE).
constexpr uint8_t CLASSE_DONNAS = 0x04;
constexpr uint8_t CLASSE_TORRES = 0x08;
constexpr uint8_t CLASSE_ALFIERI_UGUALI = 0x0c;
constexpr uint8_t CLASSE_ALFIERI_OPPOSTI = 0x10;
constexpr uint8_t CLASSE_CAVALLI = 0x14;
constexpr uint8_t CLASSE_CAVALLO_ALFIERE = 0x18;
constexpr uint8_t CLASSE_PEDONE = 0x1c;

void inizializzazione_valore();

// The record's material beyond the table's counts (bit 31 of the material
// key): counts the board; when every count fits the table again, clears the
// bit and returns false, else returns true with the balance in *VALU.
bool materiale_contato(tipo_posizione* POSIZIONE, int32_t* VALU, int32_t* SEGNO);

// Each side's material as the balance weighs it at this phase, own view,
// into lato[Colore] (a minor-piece majority counts for the side that has
// it); returns the balance before the table's draw scale, White's view.
int32_t materiale_lati(const tipo_posizione* POSIZIONE, int32_t lato[2]);

// Material balance (White's view) of the current record, with its scale in
// *SEGNO; writes DIN->pietras. Counts the board when bit 31 of the material
// key is set, clearing it once every count fits the table again. Inline: the
// evaluation looks it up for every position.
inline int32_t materiale_consulta(tipo_posizione* POSIZIONE, int32_t* SEGNO) {
    tipo_dinamico* D = POSIZIONE->DIN;
    int32_t v;
    if ((D->materiale & MATERIALE_TRABOCCO) && materiale_contato(POSIZIONE, &v, SEGNO)) return v;
    const tipo_materiale& m = MATERIALE[(D->materiale >> 8) & 0x7ffff];
    D->pietras = m.pietras;
    *SEGNO = m.segno;
    return m.valu;
}
