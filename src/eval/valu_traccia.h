// The evaluation's terms one by one, for people at the board. The passes of
// the evaluation take a record type: the search's (Senza_traccia) has empty
// calls and compiles to the evaluation as it was; the trace's (Con_traccia)
// adds each term to its row as the evaluation adds it to the score, so the
// rows are the evaluation's own sums and not a second copy of its rules.
#pragma once
#include <cstdint>
#include <string>

#include "motore.h"

// Rows of the positional sum: each a packed pair per side, from that side's
// own view (more is better for it), indexed by Colore.
enum valu_termine : int {
    VT_STATICO,     // piece-square table
    VT_STRUTTURA,   // pawn islands, doubled, isolated, backward, split and blocked pawns
    VT_LIBERI,      // passed and candidate pawns
    VT_RE,          // king shelter, storm and attack, castling rights, defenders
    VT_ATTIVITA_RE, // the king's distance to the nearest pawn
    VT_MOBILITA,    // squares the pieces reach
    VT_CAVALLI,     // knights: outposts
    VT_ALFIERI,     // bishops: pawns on their colour, outposts, traps, x-rays
    VT_TORRI,       // rooks: files, ranks, outposts, x-rays, shut in by the king
    VT_DONNE,       // queens: seventh rank, x-rays
    VT_MINACCE,     // attacks on enemy men, men attacked by pawns
    VT_NUMERO
};

// Steps after the sum, each changing the score as a whole (White's view).
enum valu_passo : int {
    VP_SCALA,           // the material's score scale (drawish material)
    VP_PATTA_PEDONI,    // few pawn files for the side ahead
    VP_ALFIERE_CAVALLO, // bishop and knight: the bare king driven to the corner
    VP_CINQUANTA,       // fifty-move rule
    VP_PATTA_NOTA,      // known draws
    VP_CORSA,           // pawn endings: an unstoppable pawn
    VP_SENZA_PEDONI,    // pawn endings: the side ahead has no pawn
    VP_ANGOLO,          // pawn endings: rook pawns against the king in the corner
    VP_KPK,             // king and pawn against king: the table's answer
    VP_NUMERO
};

struct tipo_valu_traccia {
    int32_t termine[VT_NUMERO][2];
    int32_t materiale[2];        // each side's material as the table weighs it here, own view
    int32_t materiale_bilancio;  // the table's balance before its draw scale, White's view
    int32_t materiale_valu;      // the balance the evaluation used
    int32_t segno;               // score scale in 128ths
    int32_t posizionale;         // the positional sum, packed, White's view
    int fase;                    // 0 (endgame) to 32 (opening)
    int32_t miscela;             // the sum blended by the phase
    int32_t passo[VP_NUMERO];    // change of the score by each step
    int32_t corrente;            // the score after the last step
    int32_t totale;              // final score, White's view
};

// The search's record: nothing is kept. A term passes through unchanged,
// so `v += tr.piu(C, k, d)` is `v += d` and `v -= tr.meno(C, k, d)` is `v -= d`.
struct Senza_traccia {
    static constexpr int32_t piu(int, int, int32_t d) { return d; }
    static constexpr int32_t meno(int, int, int32_t d) { return d; }
    static void miscela(int32_t, int, int32_t, int32_t) {}
    static void passo(int, int32_t) {}
};

// The trace's record: term k of side `colore` (its own view) gains d
// (piu) or loses d (meno).
struct Con_traccia {
    tipo_valu_traccia* T;
    int32_t piu(int colore, int k, int32_t d) const {
        T->termine[k][colore] += d;
        return d;
    }
    int32_t meno(int colore, int k, int32_t d) const {
        T->termine[k][colore] -= d;
        return d;
    }
    // The blend x of the packed sum, with the material balance it is added to.
    void miscela(int32_t posizionale, int fase, int32_t x, int32_t materiale_valu) const {
        T->posizionale = posizionale;
        T->fase = fase;
        T->miscela = x;
        T->corrente = x + materiale_valu;
    }
    // The score t after step k.
    void passo(int k, int32_t t) const {
        T->passo[k] += t - T->corrente;
        T->corrente = t;
    }
};

// The full evaluation of the current position with every term in *T: the
// path the evaluation takes with the full window and an empty cache. Leaves
// the record's maps and sets and the pawn hash as valutazione does, not the
// record's score fields nor the evaluation cache. Returns the score, White's view.
int32_t valu_traccia(tipo_posizione* POSIZIONE, tipo_valu_traccia* T);

// The console's table of the current position: a row per term, the side to
// move and the total, which is `valu` (the evaluation's score, side to
// move's view) in White's view. Lines end with '\n'.
std::string valu_tabella(tipo_posizione* POSIZIONE, const tipo_valu_traccia& T, int32_t valu);
