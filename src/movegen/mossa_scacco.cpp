/*
 * Builds two move lists for side C from the bitboards and the attack and x-ray sets of DIN, which
 * must be current. One collects checking moves, first those that uncover a line to the opposing
 * king, then direct checks; the other collects moves onto empty squares whose entry in the gain
 * table reaches a threshold, and sorts them. Pins of the mover's own pieces are not tested, so a
 * listed move can still leave its king attacked.
 */
#include "movegen/mossa_scacco.h"

#include <cstring>

#include "movegen/SEE.h"

namespace {

// Squares from which a pawn of colour X attacks t.
template <Colore X>
inline uint64_t pedone_da(int t) {
    return X == BIANCO ? attaco_pedone_bianco[t] : attaco_pedone_nero[t];
}

// Rank r as seen from colour C (r = T1 is C's first rank).
template <Colore C>
inline uint64_t traversa(int r) {
    return pila_traversa[C == BIANCO ? r : 7 - r];
}

// Target in the low six bits, origin above: 12 to 28 gives 12 * 64 + 28 = 796.
inline tipo_lista_mossa* metti(tipo_lista_mossa* L, int da, int a) {
    L->mossa = (uint32_t)(da << 6 | a);
    return L + 1;
}

}  // namespace

template <Colore C>
tipo_lista_mossa* scacco_zitto_colore(tipo_posizione* P, tipo_lista_mossa* LISTA, uint64_t cel) {
    using L = Lato<C>;
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint8_t* qu = P->qu;
    const int k = L::re_quadretto_loro(P);
    // A cel holding all opponent pieces leaves only empty squares here. A narrower one also lets
    // in captures of the pieces it does not name; those it names the picker has handed out before.
    const uint64_t T = ~(cel | bb[L::occupato]);
    const uint64_t loro = bb[L::occupato_loro];
    const uint64_t xray = L::xray_noi(D);
    // Own pieces whose departure uncovers a check; the opponent's in the
    // same set are pinned to their king.
    const uint64_t scoperti = xray & bb[L::occupato];
    // Taken out of the guards below: a pawn or knight pinned to its king is not counted on to
    // capture the checking piece.
    const uint64_t inchiodati = xray & loro;
    const int avanti = L::avanti;

    // 1. Discovered checks; the king must leave every line of the other king.
    for (uint64_t b = scoperti; b; b = bit_libero(b)) {
        const int s = BSF(b);
        const int pezzo = qu[s];
        uint64_t a;
        if (pezzo == L::pedone) {
            // On the seventh rank every move is a promotion: the capture list's.
            if (L::traversa_relativa(s) == T7) continue;
            // A push on the king's own file would keep the line blocked, hence the file test.
            const int p = s + avanti;
            if (COLONNA(s) != COLONNA(k) && !qu[p]) {
                LISTA = metti(LISTA, s, p);
                if (L::traversa_relativa(s) == T2 && !qu[p + avanti]) LISTA = metti(LISTA, s, p + avanti);
            }
            if (COLONNA(s) != CH && (loro & T & quadretto_fisso[p + 1])) LISTA = metti(LISTA, s, p + 1);
            if (COLONNA(s) != CA && (loro & T & quadretto_fisso[p - 1])) LISTA = metti(LISTA, s, p - 1);
            continue;
        }
        // A bishop in this set stands on a rank or file of the king and a rook on a diagonal,
        // since on its own kind of line it would already give check; so each of their moves opens
        // the line. A queen would give check on either kind. The king must leave the kind of line
        // it shares with k: from the same rank or file, it goes to a square off both of k's.
        if (pezzo == L::cavallo)
            a = attaco_cavallo[s] & T;
        else if (pezzo == L::chiaro || pezzo == L::scuro)
            a = attacco_diagonale(P, s) & T;
        else if (pezzo == L::torre)
            a = attacco_ortogonale(P, s) & T;
        else if (pezzo == L::re)
            a = attaco_re[s] & T & ~L::attacco_loro(D) &
                ((COLONNA(s) == COLONNA(k) || TRAVERSA(s) == TRAVERSA(k)) ? non_ortogonale[k]
                                                                         : non_diagonale[k]);
        else
            a = 0;  // queen: none
        for (; a; a = bit_libero(a)) LISTA = metti(LISTA, s, BSF(a));
    }

    // 2. Pawn captures that check, toward the lower file first.
    {
        const uint64_t pedoni = bb[L::pedone];
        // No pawn captures onto its own first rank (the origin would lie off the board).
        const uint64_t bersagli = loro & T & ~traversa<C>(T8) & ~traversa<C>(T1) & pedone_da<C>(k);
        // The origin lies one rank back and one file up, so a target on the last file has none.
        // For white, t = 28 gives 28 - 8 + 1 = 21.
        for (uint64_t a = bersagli & ~pila_colonna[CH]; a; a = bit_libero(a)) {
            const int t = BSF(a);
            if (pedoni & quadretto_fisso[t - avanti + 1]) LISTA = metti(LISTA, t - avanti + 1, t);
        }
        for (uint64_t a = bersagli & ~pila_colonna[CA]; a; a = bit_libero(a)) {
            const int t = BSF(a);
            if (pedoni & quadretto_fisso[t - avanti - 1]) LISTA = metti(LISTA, t - avanti - 1, t);
        }
    }

    // Direct checks must not simply lose the checking piece.
    const uint64_t pedoni_loro = bb[L::pedone_loro] & ~inchiodati;
    const uint64_t cavalli_loro = bb[L::cavallo_loro] & ~inchiodati;
    // Lines run both ways: a slider gives check from the squares that the same slider would reach
    // from k. Both sets use the occupancy before the move.
    const uint64_t orto_k = attacco_ortogonale(P, k), diag_k = attacco_diagonale(P, k);

    // 3. Queens.
    for (uint64_t b = bb[L::donna]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t a = attacco_donna(P, s) & T & (orto_k | diag_k); a; a = bit_libero(a)) {
            const int t = BSF(a);
            // A capture by an unpinned pawn or knight would win the queen for less, so these
            // squares are dropped before the exchange test is called.
            if ((pedone_da<L::loro>(t) & pedoni_loro) || (attaco_cavallo[t] & cavalli_loro)) continue;
            if (SEE_colore<C>(P, (uint32_t)(s << 6 | t))) LISTA = metti(LISTA, s, t);
        }
    }
    // 4. Rooks.
    for (uint64_t b = bb[L::torre]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t a = attacco_ortogonale(P, s) & T & orto_k; a; a = bit_libero(a)) {
            const int t = BSF(a);
            if ((pedone_da<L::loro>(t) & pedoni_loro) || (attaco_cavallo[t] & cavalli_loro)) continue;
            if (SEE_colore<C>(P, (uint32_t)(s << 6 | t))) LISTA = metti(LISTA, s, t);
        }
    }
    // 5. Bishops, both codes together.
    for (uint64_t b = bb[L::chiaro] | bb[L::scuro]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t a = attacco_diagonale(P, s) & T & diag_k; a; a = bit_libero(a)) {
            const int t = BSF(a);
            if (pedone_da<L::loro>(t) & pedoni_loro) continue;
            if (SEE_colore<C>(P, (uint32_t)(s << 6 | t))) LISTA = metti(LISTA, s, t);
        }
    }
    // 6. Knights.
    for (uint64_t b = bb[L::cavallo]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t a = attaco_cavallo[s] & attaco_cavallo[k] & T; a; a = bit_libero(a)) {
            const int t = BSF(a);
            if (pedone_da<L::loro>(t) & pedoni_loro) continue;
            if (SEE_colore<C>(P, (uint32_t)(s << 6 | t))) LISTA = metti(LISTA, s, t);
        }
    }

    // 7. Pawn pushes onto a square next to the king, when that square is
    //    defended once the pawn stands there. Side one has the higher file.
    if (L::traversa_relativa(k) >= T4) {
        const uint64_t pedoni = bb[L::pedone];
        const uint64_t torri = bb[L::torre] | bb[L::donna];
        for (int lato = 0; lato < 2; lato++) {
            if (lato == 0 ? COLONNA(k) == CH : COLONNA(k) == CA) continue;
            // For white and k = 36, p is 36 - 8 + 1 = 29, then 27. The pawn for 29 comes from 21,
            // or from 13 when 21 is empty; that double step ends beside the king only if the king
            // is on T5.
            const int p = k - avanti + (lato == 0 ? 1 : -1);
            if (qu[p]) continue;
            int da = -1;
            if (pedoni & quadretto_fisso[p - avanti])
                da = p - avanti;
            else if (L::traversa_relativa(k) == T5 && !qu[p - avanti] &&
                     (pedoni & quadretto_fisso[p - 2 * avanti]))
                da = p - 2 * avanti;
            if (da < 0) continue;
            // The attack set dates from when the pawn stood on da and may have blocked a rook or
            // queen behind it, so that support is looked up from the origin.
            const bool difeso = (L::attacco_noi(D) & quadretto_fisso[p]) || (attacco_linea3(P, da) & torri);
            if (difeso && SEE_colore<C>(P, (uint32_t)(da << 6 | p))) LISTA = metti(LISTA, da, p);
        }
    }

    LISTA->mossa = 0;
    return LISTA;
}

template <Colore C>
tipo_lista_mossa* guadagno_colore(tipo_posizione* P, tipo_lista_mossa* LISTA, int32_t av) {
    using L = Lato<C>;
    const uint64_t* bb = P->bitbordo;
    const int16_t(*G)[4096] = massimo_posizionale_guadagno[P->cpu];
    const uint64_t vuoti = ~P->occupato_nero_bianco;
    tipo_lista_mossa* const inizio = LISTA;
    auto prova = [&](int pezzo, int da, int a) {
        const uint32_t m = (uint32_t)(da << 6 | a);
        // The move number is also the table index. A gain of 5 for move 796 is stored as 5 << 16 |
        // 796 = 328476; a gain of -1 puts 0xffff in the high half.
        const int32_t g = G[pezzo][m];
        if (g >= av) (LISTA++)->mossa = m | (uint32_t)(uint16_t)g << 16;
    };
    auto pezzi = [&](int pezzo, auto attacco) {
        for (uint64_t b = bb[pezzo]; b; b = bit_libero(b)) {
            const int s = BSF(b);
            for (uint64_t a = attacco(s) & vuoti; a; a = bit_libero(a)) prova(pezzo, s, BSF(a));
        }
    };

    // 1. Pawn pushes by target square, the double push before the single one.
    const uint64_t pedoni = bb[L::pedone] & ~traversa<C>(T7);
    uint64_t spinte = (C == BIANCO ? pedoni << 8 : pedoni >> 8) & vuoti;
    for (; spinte; spinte = bit_libero(spinte)) {
        const int t = BSF(spinte);
        // The mask has already shown t to be empty, so only the landing square is tested. A white
        // pawn on 12 has t = 20 and gives 12 to 28, then 12 to 20.
        if (L::traversa_relativa(t) == T3 && !P->qu[t + L::avanti]) prova(L::pedone, t - L::avanti, t + L::avanti);
        prova(L::pedone, t - L::avanti, t);
    }
    // 2.-3. Knights, light bishops, dark bishops, rooks, queens.
    pezzi(L::cavallo, [](int s) { return attaco_cavallo[s]; });
    pezzi(L::chiaro, [P](int s) { return attacco_diagonale(P, s); });
    pezzi(L::scuro, [P](int s) { return attacco_diagonale(P, s); });
    pezzi(L::torre, [P](int s) { return attacco_ortogonale(P, s); });
    pezzi(L::donna, [P](int s) { return attacco_donna(P, s); });
    // 4. King steps onto squares the opponent does not attack.
    {
        const int s = L::re_quadretto_noi(P);
        for (uint64_t a = attaco_re[s] & vuoti & ~L::attacco_loro(P->DIN); a; a = bit_libero(a))
            prova(L::re, s, BSF(a));
    }
    LISTA->mossa = 0;

    // 5. Insertion sort from the end, descending by whole unsigned entry.
    for (tipo_lista_mossa* i = LISTA - 2; i >= inizio; i--) {
        const uint32_t m = i->mossa;
        tipo_lista_mossa* j = i;
        for (; j + 1 < LISTA && j[1].mossa > m; j++) j->mossa = j[1].mossa;
        j->mossa = m;
    }
    return LISTA;
}

// The header only declares the templates, so both colours are instantiated here for callers
// elsewhere, such as the picker.
template tipo_lista_mossa* scacco_zitto_colore<BIANCO>(tipo_posizione*, tipo_lista_mossa*, uint64_t);
template tipo_lista_mossa* scacco_zitto_colore<NERO>(tipo_posizione*, tipo_lista_mossa*, uint64_t);
template tipo_lista_mossa* guadagno_colore<BIANCO>(tipo_posizione*, tipo_lista_mossa*, int32_t);
template tipo_lista_mossa* guadagno_colore<NERO>(tipo_posizione*, tipo_lista_mossa*, int32_t);

tipo_lista_mossa* scacco_zitto_bianco(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel) {
    return scacco_zitto_colore<BIANCO>(POSIZIONE, LISTA, cel);
}
tipo_lista_mossa* scacco_zitto_nero(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel) {
    return scacco_zitto_colore<NERO>(POSIZIONE, LISTA, cel);
}
tipo_lista_mossa* guadagno_bianco(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, int32_t av) {
    return guadagno_colore<BIANCO>(POSIZIONE, LISTA, av);
}
tipo_lista_mossa* guadagno_nero(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, int32_t av) {
    return guadagno_colore<NERO>(POSIZIONE, LISTA, av);
}
