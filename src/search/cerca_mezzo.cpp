/*
 * Searches interior nodes of the null-window search, between the deeper levels and the leaf
 * quiescence in cerca_fine. One routine handles nodes not in check, the other nodes in check, and
 * they call each other by whether a move gives check, dropping to the leaf routines when too
 * little depth is left. Both work fail-soft against VALU, first trying bound clamps, draw tests
 * and the table, then moves one at a time, and storing the result as a lower or upper bound. D
 * stays on the node's own record while POSIZIONE->DIN moves with make and take back, so each made
 * move must be undone before any exit.
 */
#include "search/cerca_mezzo.h"

#include "eval/guadagno.h"
#include "search/cerca_comune.h"
#include "search/cerca_fine.h"

// Not in check. Depending on how far the static score lies below the bound:
// every move, or captures and quiet checks, or those and positional-gain moves.
template <Colore C>
static int32_t mezzo(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    using L = Lato<C>;
    constexpr Colore O = L::loro;
    tipo_dinamico* const D = POSIZIONE->DIN;

    // Scores lie within mate distance of 30000, so a bound outside this range is already decided
    // and no move needs searching.
    if (VALU < -29999) return -29999;
    if (VALU > 29999) return 29999;
    // From here on it holds the move that settled the node, 0 if none.
    (D + 1)->mossa = 0;
    // Hopeless: not even a queen would reach the bound.
    if (D->valu + 1125 < VALU) return VALU - 1;
    // Draws come before the table probe, so a stored bound cannot override the draw score.
    if (prove_ingresso(POSIZIONE)) return 0;

    uint32_t mossa_tras;
    int32_t tavola = 0;
    if (zobrist_sonda(D->Zobrist, 0, mossa_tras, [&](tipo_zobrist* e) {
            const int32_t vb = e->valu_bassa;
            // A stored bound counts only if it was searched at least as deep as this node and
            // falls on the deciding side of VALU. The fail-high case also hands its move on
            // through (D + 1)->mossa.
            if (e->abisso_basso >= abisso && vb >= VALU) {
                (D + 1)->mossa = e->mossa;
                tavola = vb;
                return true;
            }
            const int32_t va = e->valu_alta;
            if (e->abisso_alto >= abisso && va < VALU) {
                tavola = va;
                return true;
            }
            return false;
        }))
        return tavola;

    // Static cutoff with a margin that grows with depth: at abisso 4 the score must exceed VALU by
    // at least 110.
    if (D->valu - 10 * abisso - 70 >= VALU) return D->valu;
    // Capped at VALU - 1, so a good static score alone does not count as a fail high; a reply must
    // prove it.
    int32_t valu_migliore = D->valu < VALU - 1 ? D->valu : VALU - 1;

    // Null move: if passing still holds the bound, a real move should too. The reply is searched
    // only by the leaf quiescence, whatever abisso is.
    if (D->valu >= VALU && (D->pietras & pietras_pezzi<C>)) {
        mossa_nulla_fare(POSIZIONE);
        const int32_t v = -cerca_fine_colore<O>(POSIZIONE, 1 - VALU, 0);
        mossa_nulla_annullare(POSIZIONE);
        // After a stop the score is meaningless, so it must leave before anything is stored; the
        // caller makes the same test and discards the 0.
        if (fermo(POSIZIONE)) return 0;
        if (v >= VALU) {
            Zobrist_basso(D->Zobrist, mossa_tras, abisso, v);
            return v;
        }
    }

    // Mode.
    tipo_prossimo PROSSIMO;
    const int32_t s = D->valu, a = abisso;
    const uint64_t* B = POSIZIONE->bitbordo;
    // With s = 0 and a = 2, a VALU above 66 gives captures and checks, 9 to 66 adds
    // positional-gain moves, and 8 or less gives every move. From a = 4 up the middle mode is not
    // used.
    if (s + 8 * a + 50 < VALU) {
        uint64_t targa = B[L::occupato_loro];
        PROSSIMO.fase = TRAS2;
        if (VALU >= s + 32 * a + 75) {
            // Cheap victims cannot reach the bound: do not even generate them,
            // and count what they would give instead.
            targa &= ~B[L::pedone_loro];
            // Example with s = 0, a = 2, VALU = 700: pawns go (limit 139), then minor pieces
            // (464), then rooks (664), leaving queens as victims. If a pawn was attacked,
            // valu_migliore ends at 0 + 125 + 300 + 200 = 625.
            if (B[L::pedone_loro] & L::attacco_noi(D)) valu_migliore += 125;
            if (a <= 3 && VALU >= s + 32 * a + 400) {
                valu_migliore += 300;
                targa &= ~(B[L::cavallo_loro] | B[L::chiaro_loro] | B[L::scuro_loro]);
                if (VALU >= s + 32 * a + 600) {
                    valu_migliore += 200;
                    targa &= ~B[L::torre_loro];
                }
            }
        }
        PROSSIMO.targa = targa;
    } else if (a <= 3 && s + 4 * a < VALU) {
        PROSSIMO.fase = TRAS3;
        PROSSIMO.celare = VALU - s + 4 * a + 5;
    } else {
        PROSSIMO.fase = TRAS;
    }
    PROSSIMO.cb = 0;
    PROSSIMO.mossa = 0;
    PROSSIMO.mossa_tras = mossa_tras;

    // The side's own previous move, two plies back. A move undoes it when its from and to squares,
    // swapped, give the same code.
    const uint32_t precedente = (D - 1)->mossa;
    const uint64_t pezzi = B[L::occupato] ^ B[L::pedone] ^ B[L::re];
    // Counts moves searched or pruned, not those found illegal. It tightens the pruning of later
    // moves and, if still 0 at the end, marks stalemate.
    int cnt = 0;
    while (const uint32_t m = prossimo_colore<C>(POSIZIONE, &PROSSIMO)) {
        const int da = MOSSA_DA(m), a_ = MOSSA_A(m);
        const bool vuoto = POSIZIONE->qu[a_] == 0;
        // Taking back one's own previous move wastes two plies; it is worth 0 at most.
        if (VALU > 0 && D->mossa50 > 1 && (uint32_t)((a_ << 6) | da) == precedente && vuoto) {
            cnt++;
            if (valu_migliore < 0) valu_migliore = 0;
            continue;
        }
        const bool scopre = (L::xray_noi(D) & quadretto_fisso[da]) != 0;
        // Late quiet moves are dropped unmade when even their recorded best gain leaves them
        // short. At abisso 4 and cnt 6 that means static score plus gain below VALU + 44.
        if (cnt >= abisso && PROSSIMO.fase == mossa_ordinaria && (m & 0xe000) == 0 && !scopre && pezzi &&
            D->valu + 2 * abisso + massimo_posizionale_guadagno[POSIZIONE->cpu][POSIZIONE->qu[da]][m & 0xfff] <
                VALU + 2 * cnt + 40) {
            cnt++;
            continue;
        }
        // Moves that lose material by exchange are skipped: quiet ones at any depth, captures only
        // up to abisso 5. Discovered attacks, king moves, en passant and the table move are
        // exempt.
        if ((vuoto || (abisso <= 5 && (m & 0x300000) == 0)) && !scopre && POSIZIONE->qu[da] != L::re &&
            MOSSA_SPECIALE(m) != flag_en_passant && m != PROSSIMO.mossa_tras && !SEE_colore<C>(POSIZIONE, m)) {
            cnt++;
            continue;
        }

        // An illegal move needs no annullare_colore here; the other paths below must call it.
        const conto_figlio f = passo_figlio<C>(POSIZIONE, m, VALU - 150, VALU + 150);
        if (f == figlio_illegale) continue;
        if (f == figlio_scacco && PROSSIMO.fase == guadagno) {
            // Checks were tried in their own phase.
            annullare_colore<C>(POSIZIONE, m & 0x7fff);
            continue;
        }
        int32_t v;
        if (f == figlio_scacco) {
            v = -cerca_mezzo_scacco_colore<O>(POSIZIONE, 1 - VALU, abisso - 1);
        } else {
            // (D + 1)->valu is the child's static score seen from the opponent, hence the minus.
            // With abisso 4, cnt 10, VALU 50 and a child score of -45, 8 + 45 = 53 is below 60 and
            // the move is taken back unsearched.
            if (cnt >= abisso && 2 * abisso - (D + 1)->valu < VALU + cnt) {
                annullare_colore<C>(POSIZIONE, m & 0x7fff);
                cnt++;
                continue;
            }
            // A quiet reply costs two plies, a check only one. Depth 4 goes on at 2, while 3 or
            // less falls to the leaf quiescence.
            v = abisso > 3 ? -cerca_mezzo_colore<O>(POSIZIONE, 1 - VALU, abisso - 2)
                           : -cerca_fine_colore<O>(POSIZIONE, 1 - VALU, 0);
        }
        cnt++;
        annullare_colore<C>(POSIZIONE, m & 0x7fff);
        if (fermo(POSIZIONE)) return 0;
        if (v >= VALU) {
            // Runs after the take back, so the history helpers see the position the move was
            // played from.
            if (storia_ammessa(POSIZIONE, m)) storia_bonus(POSIZIONE, m, abisso);
            Zobrist_basso(D->Zobrist, m & 0x7fff, abisso, v);
            return v;
        }
        if (v >= valu_migliore) valu_migliore = v;
        // A failed move is penalised only when the static score was within 50 of the bound or
        // above it; further below, failure says little about the move.
        if (storia_ammessa(POSIZIONE, m) && D->valu > VALU - 50) storia_malus(POSIZIONE, m, abisso);
    }
    // Full width and nothing to play: stalemate. The capture modes cannot tell.
    if (cnt == 0 && PROSSIMO.fase <= TRAS2) return 0;
    Zobrist_alto(D->Zobrist, abisso, valu_migliore);
    return valu_migliore;
}

// In check: the table move, then every evasion, quiet ones by killers and history.
template <Colore C>
static int32_t mezzo_scacco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    using L = Lato<C>;
    constexpr Colore O = L::loro;
    tipo_dinamico* const D = POSIZIONE->DIN;

    if (VALU < -29999) return -29999;
    if (VALU > 29999) return 29999;
    if (prove_ingresso(POSIZIONE)) return 0;

    uint32_t mossa_tras;
    int32_t tavola = 0;
    if (sonda_nulla(D->Zobrist, VALU, abisso, mossa_tras, tavola)) return tavola;
    // The validity check lets castling through, which is never an evasion.
    if (mossa_tras && (MOSSA_ARROCCO(mossa_tras) || MOSSA_ARROCCO960(mossa_tras) ||
                       !garantire_colore<C>(POSIZIONE, mossa_tras)))
        mossa_tras = 0;

    // Score of being mated here, returned if no evasion is legal. It rises with height, so a later
    // mate is preferred: height 6 gives -29994.
    int32_t valu_migliore = POSIZIONE->height - 30000;
    // Bounds are stored with depth 1 at least, because the PV quiescence probe reads depth 0 as no
    // bound.
    const int d = abisso > 1 ? abisso : 1;
    int j = 0;

    tipo_lista_mossa LISTA[256];
    const int n = (int)(evasione_colore<C>(POSIZIONE, LISTA, ~0ULL) - LISTA);
    // Keyed from the end and kept sorted (descending) by insertion; the copy
    // of the table move becomes 0 and sinks to the end of the list.
    for (int i = n - 1; i >= 0; i--) {
        uint32_t x = LISTA[i].mossa;
        const uint32_t mm = x & 0x7fff;
        if (mm == mossa_tras) {
            x = 0;
        } else if (x <= 0x80000000u) {
            // The sort key goes in the bits above the 15 that hold the move, so the move can still
            // be read back. Killers get nearly all key bits, other quiet moves half their history
            // value: a cell of 1000 adds 500 << 16.
            if (mm == D->uccisore_uno) x |= 0x7fff8000;
            else if (mm == D->uccisore_due) x |= 0x7fff0000;
            else x |= (uint32_t)(storia_cella(POSIZIONE, x) >> 1) << 16;
        }
        int k = i;
        // Entries after i are already in order, so x only has to slide past the larger ones.
        while (k + 1 < n && LISTA[k + 1].mossa > x) {
            LISTA[k].mossa = LISTA[k + 1].mossa;
            k++;
        }
        LISTA[k].mossa = x;
    }

    const uint32_t precedente = (D - 1)->mossa;
    // Index -1 stands for the table move, which is tried before the sorted list; a zero entry ends
    // the loop.
    for (int i = mossa_tras ? -1 : 0;; i++) {
        const bool tras = i < 0;
        const uint32_t m = tras ? mossa_tras : LISTA[i].mossa;
        if (!m) break;
        const int da = MOSSA_DA(m), a_ = MOSSA_A(m);
        if (VALU > 0 && D->mossa50 > 1 && (uint32_t)((a_ << 6) | da) == precedente && POSIZIONE->qu[a_] == 0) {
            if (valu_migliore < 0) valu_migliore = 0;
            continue;
        }
        // Nothing is pruned once VALU is down in the mate range, since there every evasion
        // matters. j remembers that the list was not fully searched.
        if ((m & 0x8000) && VALU > -25000 && !tras && !SEE_colore<C>(POSIZIONE, m)) {
            j++;
            continue;
        }
        const conto_figlio f = passo_figlio<C>(POSIZIONE, m, VALU - 150, VALU + 150);
        if (f == figlio_illegale) continue;
        // Checks are extended while the game is still full of pieces.
        const int e = (POSIZIONE->DIN->materiale & 0xff) > 17 ? 1 : 0;
        int32_t v;
        if (f == figlio_scacco) {
            v = -cerca_mezzo_scacco_colore<O>(POSIZIONE, 1 - VALU, abisso - 1 + e);
        } else {
            // With e = 1, abisso 4 continues at 3; with e = 0, abisso 3 leaves t = 1 and goes to
            // the leaf quiescence. A check given in reply costs no depth at all when e is 1.
            const int t = abisso - 2 + e;
            v = t > 1 ? -cerca_mezzo_colore<O>(POSIZIONE, 1 - VALU, t) : -cerca_fine_colore<O>(POSIZIONE, 1 - VALU, 0);
        }
        annullare_colore<C>(POSIZIONE, m & 0x7fff);
        if (fermo(POSIZIONE)) return 0;
        if (v > valu_migliore) {
            valu_migliore = v;
            if (v >= VALU) {
                Zobrist_basso(D->Zobrist, m & 0x7fff, d, v);
                return v;
            }
        }
    }
    // Pruned evasions might have saved the king: no mate is claimed then.
    if (j > 0 && valu_migliore < -25000) valu_migliore = VALU - 1;
    Zobrist_alto(D->Zobrist, d, valu_migliore);
    return valu_migliore;
}

// The templates are static to this file, so other files reach them through these four functions.
int32_t cerca_mezzo_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return mezzo<BIANCO>(POSIZIONE, VALU, abisso);
}
int32_t cerca_mezzo_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return mezzo<NERO>(POSIZIONE, VALU, abisso);
}
int32_t cerca_mezzo_scacco_bianco(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return mezzo_scacco<BIANCO>(POSIZIONE, VALU, abisso);
}
int32_t cerca_mezzo_scacco_nero(tipo_posizione* POSIZIONE, int32_t VALU, int32_t abisso) {
    return mezzo_scacco<NERO>(POSIZIONE, VALU, abisso);
}
