/*
 * Generates the chess moves of one side as 32-bit entries: a sort key in the upper 16 bits, a mark
 * in bit 15, and promotion or en passant flags, origin and target below. Three colour templates
 * cover captures with queen promotions, quiet moves, and replies to check; thin wrappers at the
 * end pick the colour. Each generator appends from the pointer it is given, writes a 0 entry as
 * terminator and returns a pointer to that 0. Keys come from cattura_valu and storia_valu, so
 * inizializzazione_cattura has to run before captures or evasions are generated. sorta_ordinaria
 * then orders a quiet list by those keys.
 */
#include "movegen/mossa_gen.h"

// Ready-made upper bits of a move, indexed by moving piece and by the piece on the target square;
// column 0 serves moves onto empty squares.
uint32_t cattura_valu[16][16];
// History scores by CPU, piece code and target square. Sixteen bits wide so that a score shifted
// left by 16 fills the key exactly.
uint16_t storia_valu[SMP_CPUS][16][64];

namespace {

constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = 0x8080808080808080ULL;
constexpr uint32_t PASSO_PEDONE = 0x06008000;  // a pawn step onto an empty square
constexpr uint32_t SCACCO = 0x8000;                  // quiet move giving a direct check

// Shift by a signed number of squares.
template <int N>
constexpr uint64_t sposta(uint64_t b) {
    // The branch has to be chosen at compile time, since shifting by a negative count is undefined
    // and Black's steps are negative.
    if constexpr (N > 0) return b << N;
    else return b >> -N;
}

// Ranks counted from the side's own first rank.
template <Colore C>
constexpr uint64_t traversa(int r) {
    return 0xffULL << (8 * (C == BIANCO ? r : 7 - r));
}

// Squares from which a pawn of this side attacks q.
template <Colore C>
inline uint64_t da_pedone(int q) {
    return C == BIANCO ? attaco_pedone_bianco[q] : attaco_pedone_nero[q];
}

// Does no bounds check: the array needs room for the moves and for the closing 0.
inline tipo_lista_mossa* metti(tipo_lista_mossa* L, uint32_t v) {
    L->mossa = v;
    return L + 1;
}

// Origin in bits 6-11, target in bits 0-5: e2-e4 (12 to 28) is 12 * 64 + 28 = 796.
inline uint32_t mossa(int da, int a) { return (uint32_t)(da << 6 | a); }

// ------------------------------------------------------------- captures

template <Colore C>
tipo_lista_mossa* cattura(tipo_posizione* P, tipo_lista_mossa* L, uint64_t cel) {
    using S = Lato<C>;
    // cel is used as it comes, so it must hold enemy-occupied squares only: a pawn would otherwise
    // be moved diagonally onto an empty square. Pins and defended targets are not examined here,
    // so the moves are pseudo-legal.
    constexpr int av = S::avanti;
    const tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;

    // 0 can stand for "none" because a1 is never an en passant target. The file tests stop the
    // neighbour index from wrapping round the board edge: for d6 (43) White looks at e5 (36) and
    // c5 (34). cel plays no part in these moves.
    if (const int e = D->en_passant) {
        const uint32_t k = cattura_valu[S::pedone][S::pedone_loro] | flag_en_passant;
        if (COLONNA(e) != CH && P->qu[e - av + 1] == S::pedone) L = metti(L, k | mossa(e - av + 1, e));
        if (COLONNA(e) != CA && P->qu[e - av - 1] == S::pedone) L = metti(L, k | mossa(e - av - 1, e));
    }

    // A side whose attack map misses cel altogether has no ordinary capture, so all the piece
    // loops can be skipped. Promotions stay outside this test because a pawn push needs no
    // attacked square.
    if (cel & (C == BIANCO ? D->attacco_bianco : D->attacco_nero)) {
        // Captures onto the last rank are left to the promotion loop below, which adds the flags;
        // without this mask they would also appear as plain pawn moves.
        const uint64_t fuori = ~traversa<C>(T8);
        // The edge file is removed before the shift; afterwards an a-file pawn would have landed
        // on the h-file of another rank.
        for (uint64_t b = sposta<av - 1>(bb[S::pedone] & ~COLONNA_A) & cel & fuori; b; b = bit_libero(b)) {
            int t = BSF(b);
            L = metti(L, cattura_valu[S::pedone][P->qu[t]] | mossa(t - av + 1, t));
        }
        for (uint64_t b = sposta<av + 1>(bb[S::pedone] & ~COLONNA_H) & cel & fuori; b; b = bit_libero(b)) {
            int t = BSF(b);
            L = metti(L, cattura_valu[S::pedone][P->qu[t]] | mossa(t - av - 1, t));
        }
        for (uint64_t b = bb[S::cavallo]; b; b = bit_libero(b)) {
            int s = BSF(b);
            for (uint64_t x = attaco_cavallo[s] & cel; x; x = bit_libero(x)) {
                int t = BSF(x);
                L = metti(L, cattura_valu[S::cavallo][P->qu[t]] | mossa(s, t));
            }
        }
        for (uint64_t b = bb[S::chiaro] | bb[S::scuro]; b; b = bit_libero(b)) {
            int s = BSF(b);
            for (uint64_t x = attacco_diagonale(P, s) & cel; x; x = bit_libero(x)) {
                int t = BSF(x);
                // Both bishop colours can share the chiaro row, since inizializzazione_cattura
                // fills the two rows alike.
                L = metti(L, cattura_valu[S::chiaro][P->qu[t]] | mossa(s, t));
            }
        }
        for (uint64_t b = bb[S::torre]; b; b = bit_libero(b)) {
            int s = BSF(b);
            for (uint64_t x = attacco_ortogonale(P, s) & cel; x; x = bit_libero(x)) {
                int t = BSF(x);
                L = metti(L, cattura_valu[S::torre][P->qu[t]] | mossa(s, t));
            }
        }
        for (uint64_t b = bb[S::donna]; b; b = bit_libero(b)) {
            int s = BSF(b);
            for (uint64_t x = attacco_donna(P, s) & cel; x; x = bit_libero(x)) {
                int t = BSF(x);
                L = metti(L, cattura_valu[S::donna][P->qu[t]] | mossa(s, t));
            }
        }
        {
            const int s = S::re_quadretto_noi(P);
            // Unlike the quiet king moves, these are not filtered by the enemy attack map, so a
            // capture of a defended piece can be in the list.
            for (uint64_t x = attaco_re[s] & cel; x; x = bit_libero(x)) {
                int t = BSF(x);
                L = metti(L, cattura_valu[S::re][P->qu[t]] | mossa(s, t));
            }
        }
    }

    const uint64_t re_loro = bb[S::re_loro];
    for (uint64_t b = bb[S::pedone] & traversa<C>(T7); b; b = bit_libero(b)) {
        const int s = BSF(b);
        const int t = s + av;
        if (P->qu[t] == 0) {
            // 0xd8 ranks above every plain capture, the highest of which is pawn takes queen at
            // 0xd0. The checking knight's 0xc2 falls in the gap between rook victims (0xc3 to
            // 0xc8) and bishop victims (up to 0xc0).
            L = metti(L, 0xd8007000u | mossa(s, t));
            if (attaco_cavallo[t] & re_loro) L = metti(L, 0xc2004000u | mossa(s, t));
        }
        // -1 marks a side that is off the board and must be tested before it is used as a shift or
        // index.
        const int lati[2] = {COLONNA(s) != CA ? t - 1 : -1, COLONNA(s) != CH ? t + 1 : -1};
        for (int x : lati) {
            if (x < 0 || !(cel & quadretto_fisso[x])) continue;
            const uint32_t k = cattura_valu[S::pedone][P->qu[x]];
            // The additions lift capturing promotions without overflowing 32 bits: taking a queen
            // gives 0xd0 + 0x28 = 0xf8, taking a knight 0xb8 + 0x28 = 0xe0, still above the plain
            // push at 0xd8.
            L = metti(L, (k + 0x28000000u) | flag_promozione_donna | mossa(s, x));
            if (attaco_cavallo[x] & re_loro) L = metti(L, (k + 0x1a000000u) | flag_promozione_cavallo | mossa(s, x));
        }
    }
    L->mossa = 0;
    return L;
}

// ------------------------------------------------------------- quiet moves

template <Colore C>
tipo_lista_mossa* ordinaria(tipo_posizione* P, tipo_lista_mossa* L) {
    using S = Lato<C>;
    constexpr int av = S::avanti;
    const tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint64_t occ = P->occupato_nero_bianco, vuoto = ~occ;
    const uint64_t attacco_loro = C == BIANCO ? D->attacco_nero : D->attacco_bianco;
    const uint16_t (*storia)[64] = storia_valu[P->cpu];
    // Leaves the low 16 bits free for the move and the check mark.
    auto chiave = [&](int pezzo, int t) { return (uint32_t)storia[pezzo][t] << 16; };

    // Castling, short then long: the squares between king, rook and their
    // targets empty, the king's path not attacked (we are not in check, so
    // its own square is not). In Chess960 the rook leaving can still open a
    // line onto the king's target: the caller's legality test sees that.
    if (D->arrocco & (C == BIANCO ? ooK | ooQ : ook | ooq)) {
        // Entries 0 and 1 are White's short and long castling, 2 and 3 Black's, and the same index
        // selects the bit in D->arrocco. The history key uses the king's g- or c-file square,
        // whatever target A.mossa encodes.
        const tipo_arrocco_schema& A = P->arrocco;
        for (int i = C == BIANCO ? 0 : 2, lato = 0; lato < 2; i++, lato++)
            if ((D->arrocco & (1 << i)) && !(occ & A.vuoto[i]) && !(attacco_loro & A.sicuro[i]))
                L = metti(L, chiave(S::re, S::relativo(lato ? C1 : G1)) | A.mossa[i]);
    }

    // Squares from which each kind of piece would check the enemy king.
    const int k = S::re_quadretto_loro(P);
    const uint64_t scacco_pedone = C == BIANCO ? attaco_pedone_bianco[k] : attaco_pedone_nero[k];
    // Without a piece that moves this way the set would have no user, so the lookup is saved. A
    // queen forces both sets to be computed.
    const uint64_t scacco_orto = (bb[S::torre] | bb[S::donna]) ? attacco_ortogonale(P, k) : 0;
    const uint64_t scacco_diag = (bb[S::chiaro] | bb[S::scuro] | bb[S::donna]) ? attacco_diagonale(P, k) : 0;
    const uint64_t scacco_cavallo = attaco_cavallo[k];
    auto segno = [](uint64_t insieme, int t) { return (insieme & quadretto_fisso[t]) ? SCACCO : 0u; };

    // Pawns one step from promotion are held back for the under-promotion loop; pushed here they
    // would reach the last rank without a flag.
    const uint64_t pedoni = bb[S::pedone] & ~(traversa<C>(T1) | traversa<C>(T7) | traversa<C>(T8));
    for (uint64_t b = sposta<av>(pedoni) & vuoto; b; b = bit_libero(b)) {
        const int t = BSF(b);
        // A double step is found from its first half: the single step has landed on the third rank
        // and the next square is empty too. For White's e2 pawn t is e3 (20), giving 12 to 28.
        if ((traversa<C>(T3) & quadretto_fisso[t]) && P->qu[t + av] == 0)
            L = metti(L, chiave(S::pedone, t + av) | segno(scacco_pedone, t + av) | mossa(t - av, t + av));
        L = metti(L, chiave(S::pedone, t) | segno(scacco_pedone, t) | mossa(t - av, t));
    }
    for (uint64_t b = bb[S::donna]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t x = attacco_donna(P, s) & vuoto; x; x = bit_libero(x)) {
            const int t = BSF(x);
            L = metti(L, chiave(S::donna, t) | segno(scacco_orto | scacco_diag, t) | mossa(s, t));
        }
    }
    for (uint64_t b = bb[S::torre]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t x = attacco_ortogonale(P, s) & vuoto; x; x = bit_libero(x)) {
            const int t = BSF(x);
            L = metti(L, chiave(S::torre, t) | segno(scacco_orto, t) | mossa(s, t));
        }
    }
    for (uint64_t b = bb[S::chiaro] | bb[S::scuro]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        // History is kept per piece code, so here the bishop's real code is needed, unlike in the
        // capture table.
        const int pezzo = (QUADRETTI_SCURI & quadretto_fisso[s]) ? S::scuro : S::chiaro;
        for (uint64_t x = attacco_diagonale(P, s) & vuoto; x; x = bit_libero(x)) {
            const int t = BSF(x);
            L = metti(L, chiave(pezzo, t) | segno(scacco_diag, t) | mossa(s, t));
        }
    }
    {
        const int s = S::re_quadretto_noi(P);
        // Attacked squares are dropped at once. No check mark is set, as a king can only uncover a
        // check, not give one directly.
        for (uint64_t x = attaco_re[s] & vuoto & ~attacco_loro; x; x = bit_libero(x)) {
            const int t = BSF(x);
            L = metti(L, chiave(S::re, t) | mossa(s, t));
        }
    }
    for (uint64_t b = bb[S::cavallo]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        for (uint64_t x = attaco_cavallo[s] & vuoto; x; x = bit_libero(x)) {
            const int t = BSF(x);
            L = metti(L, chiave(S::cavallo, t) | segno(scacco_cavallo, t) | mossa(s, t));
        }
    }

    // Under-promotions; the checking knight ones are in the capture list.
    const uint64_t loro = bb[S::occupato_loro], re_loro = quadretto_fisso[k];
    for (uint64_t b = bb[S::pedone] & traversa<C>(T7); b; b = bit_libero(b)) {
        const int s = BSF(b);
        const int t = s + av;
        // Capturing under-promotions belong to this list as well, keyed by pawn history and not by
        // victim. The file test comes first so that t - 1 and t + 1 are never used across the
        // edge.
        const int bersagli[3] = {P->qu[t] == 0 ? t : -1,
                                 COLONNA(s) != CA && (loro & quadretto_fisso[t - 1]) ? t - 1 : -1,
                                 COLONNA(s) != CH && (loro & quadretto_fisso[t + 1]) ? t + 1 : -1};
        for (int x : bersagli) {
            if (x < 0) continue;
            const uint32_t m = chiave(S::pedone, x) | mossa(s, x);
            if (!(attaco_cavallo[x] & re_loro)) L = metti(L, m | flag_promozione_cavallo);
            L = metti(L, m | flag_promozione_torre);
            L = metti(L, m | flag_promozione_alfiere);
        }
    }
    L->mossa = 0;
    return L;
}

// ------------------------------------------------------------- check evasions

template <Colore C>
tipo_lista_mossa* evasione(tipo_posizione* P, tipo_lista_mossa* L, uint64_t c2) {
    using S = Lato<C>;
    // Valid only when the side's king is in check: scacchi must have a bit set for BSF to give a
    // checker. c2 limits the targets of every reply, king moves included. Pins are not tested
    // here.
    constexpr int av = S::avanti;
    const tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint64_t occ = P->occupato_nero_bianco;
    const uint64_t attacco_loro = C == BIANCO ? D->attacco_nero : D->attacco_bianco;
    const uint64_t scacchi = C == BIANCO ? D->bianco_re_scacco : D->nero_re_scacco;
    const int K = S::re_quadretto_noi(P);
    const int Q = BSF(scacchi);

    // A pawn checks from next to the king and along no line.
    uint64_t fuga = P->qu[Q] == S::pedone_loro ? attaco_re[K] : EVASIONE[K][Q];
    // Only own men are removed, so the king may also take an undefended piece, the checker among
    // them; the key then follows from what stands on the target.
    fuga &= ~attacco_loro & ~bb[S::occupato] & c2;
    // Clearing the lowest bit leaves the second checker, if there is one. Its line narrows the
    // king's steps as well.
    const uint64_t altri = bit_libero(scacchi);
    if (altri) {
        const int Q2 = BSF(altri);
        if (P->qu[Q2] != S::pedone_loro) fuga &= EVASIONE[K][Q2];
    }
    for (; fuga; fuga = bit_libero(fuga)) {
        const int t = BSF(fuga);
        L = metti(L, cattura_valu[S::re][P->qu[t]] | mossa(K, t));
    }
    // The squares that answer a single check: the checker's own and those between it and the king.
    // The checker's square has to be in the set, as the capture test below looks for it there.
    const uint64_t T = INTERPOSIZIONE[K][Q] & c2;
    // Against two checkers no single capture or block helps, so the king moves already listed are
    // all there is.
    if (altri || !T) {
        L->mossa = 0;
        return L;
    }

    if (T & quadretto_fisso[Q]) {
        const uint32_t k = cattura_valu[S::pedone][P->qu[Q]];
        for (uint64_t b = da_pedone<C>(Q) & bb[S::pedone]; b; b = bit_libero(b)) {
            const uint32_t m = mossa(BSF(b), Q);
            if (traversa<C>(T8) & quadretto_fisso[Q]) {
                // The queen promotion is raised above plain captures, while the other three get
                // key 0 and sort last; their entries are still nonzero through the move bits, so
                // they do not end the list.
                L = metti(L, (k + 0x20000000u) | flag_promozione_donna | m);
                L = metti(L, flag_promozione_cavallo | m);
                L = metti(L, flag_promozione_torre | m);
                L = metti(L, flag_promozione_alfiere | m);
            } else {
                L = metti(L, k | m);
            }
        }
    }
    if (const int e = D->en_passant) {
        // The pawn taken en passant stands one step behind e. Since squares between king and
        // checker are empty, finding it in T means that this pawn is the checker.
        if (T & quadretto_fisso[e - av]) {
            const uint32_t k = cattura_valu[S::pedone][S::pedone_loro] | flag_en_passant;
            for (uint64_t b = da_pedone<C>(e) & bb[S::pedone]; b; b = bit_libero(b))
                L = metti(L, k | mossa(BSF(b), e));
        }
    }
    // Taking out the checker's square leaves pure blocks, the only targets a pawn push can have.
    const uint64_t vuoti = T & ~occ;
    // Works backwards from the blocking squares to the pawns that can reach them, which avoids
    // trying every pawn.
    for (uint64_t b = sposta<-av>(vuoti) & bb[S::pedone]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        const uint32_t m = mossa(s, s + av);
        if (traversa<C>(T7) & quadretto_fisso[s]) {
            L = metti(L, PASSO_PEDONE | flag_promozione_donna | m);
            L = metti(L, flag_promozione_cavallo | m);
            L = metti(L, flag_promozione_torre | m);
            L = metti(L, flag_promozione_alfiere | m);
        } else {
            L = metti(L, PASSO_PEDONE | m);
        }
    }
    // Two steps back from a fourth-rank block, with the square in between required to be empty:
    // for White e4 (28), e3 (20), e2 (12).
    for (uint64_t b = sposta<-av>(sposta<-av>(vuoti & traversa<C>(T4)) & ~occ) & bb[S::pedone]; b;
         b = bit_libero(b)) {
        const int s = BSF(b);
        L = metti(L, PASSO_PEDONE | mossa(s, s + 2 * av));
    }
    // Knights, bishops, rooks, queens onto the checker or the line.
    auto pezzi = [&](uint64_t insieme, int riga, auto attacco) {
        // One table lookup serves captures and blocks: an empty target reads column 0, so a knight
        // block gets 0x05008000, while the checker's square gives the capture key.
        for (uint64_t b = insieme; b; b = bit_libero(b)) {
            const int s = BSF(b);
            for (uint64_t x = attacco(s) & T; x; x = bit_libero(x)) {
                const int t = BSF(x);
                L = metti(L, cattura_valu[riga][P->qu[t]] | mossa(s, t));
            }
        }
    };
    pezzi(bb[S::cavallo], S::cavallo, [](int s) { return attaco_cavallo[s]; });
    pezzi(bb[S::chiaro] | bb[S::scuro], S::chiaro, [P](int s) { return attacco_diagonale(P, s); });
    pezzi(bb[S::torre], S::torre, [P](int s) { return attacco_ortogonale(P, s); });
    pezzi(bb[S::donna], S::donna, [P](int s) { return attacco_donna(P, s); });
    L->mossa = 0;
    return L;
}

}  // namespace

// ------------------------------------------------------------- tables

void inizializzazione_cattura() {
    // Nominal kind of a piece code: 0 pawn, 1 knight, 2 bishop, 3 rook, 4 queen, 5 king.
    auto tipo = [](int c) {
        // Bit 3 of a piece code is the colour, so the mask treats both sides alike. Code 3, the
        // king, goes to the default branch.
        switch (c & 7) {
        case 1: return 0;
        case 2: return 1;
        case 4: case 5: return 2;
        case 6: return 3;
        case 7: return 4;
        default: return 5;
        }
    };
    // Victim classes lie 8 apart and the attacker's kind subtracts at most 5, so the victim always
    // decides first and the cheaper attacker second: pawn takes queen 0xd0, king takes queen 0xcb,
    // pawn takes rook 0xc8.
    static const uint32_t base[5] = {0xb0, 0xb8, 0xc0, 0xc8, 0xd0};
    static const int valore[6] = {1, 3, 3, 5, 9, 0};
    // All of these lie below the lowest capture key, king takes pawn at 0xb0 - 5 = 0xab.
    static const uint32_t vuoto[6] = {0x06008000, 0x05008000, 0x04008000, 0x03008000, 0x02008000, 0x07000000};
    for (int x = 0; x < 16; x++)
        for (int y = 0; y < 16; y++) cattura_valu[x][y] = 0;
    for (int x = 1; x < 16; x++) {
        if (x == 8) continue;
        const int ta = tipo(x);
        cattura_valu[x][0] = vuoto[ta];
        for (int y = 1; y < 16; y++) {
            const int tv = tipo(y);
            // Own men, the unused code 8 and kings as victims keep 0. The king has to be skipped
            // before the lookup because base has no sixth element.
            if ((y >> 3) == (x >> 3) || y == 8 || tv == 5) continue;
            uint32_t classe = 0;
            // Records whether the victim is worth more (2), the same (1) or less (0) than the
            // attacker, with 0 for a king. Knight takes rook becomes (0xc8 - 1) << 24 | 2 << 20 =
            // 0xc7200000; rook takes knight becomes 0xb5000000.
            if (ta != 5) classe = valore[tv] > valore[ta] ? 2 : valore[tv] == valore[ta] ? 1 : 0;
            cattura_valu[x][y] = (base[tv] - (uint32_t)ta) << 24 | classe << 20;
        }
    }
}

void storia_reset() {
    // Resets the tables of every CPU, not just the caller's. With all scores equal,
    // sorta_ordinaria falls back on the low 16 bits, which puts moves marked as checks first.
    for (auto& c : storia_valu)
        for (auto& p : c)
            for (auto& q : p) q = 2048;
}

// ------------------------------------------------------------- entry points

tipo_lista_mossa* cattura_bianca(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel) {
    return cattura<BIANCO>(POSIZIONE, LISTA, cel);
}
tipo_lista_mossa* cattura_nera(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t cel) {
    return cattura<NERO>(POSIZIONE, LISTA, cel);
}
tipo_lista_mossa* cattura_mossa(tipo_posizione* POSIZIONE, tipo_lista_mossa* lista, uint64_t cel) {
    // Adds the mask that cattura_bianca and cattura_nera leave to their callers, so any set of
    // target squares may be passed here.
    if (POSIZIONE->bianco_en_mossa) return cattura<BIANCO>(POSIZIONE, lista, cel & POSIZIONE->bitbordo[occupato_nero]);
    return cattura<NERO>(POSIZIONE, lista, cel & POSIZIONE->bitbordo[occupato_bianco]);
}

tipo_lista_mossa* ordinaria_bianca(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA) {
    return ordinaria<BIANCO>(POSIZIONE, LISTA);
}
tipo_lista_mossa* ordinaria_nera(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA) {
    return ordinaria<NERO>(POSIZIONE, LISTA);
}
tipo_lista_mossa* ordinaria_mossa(tipo_posizione* POSIZIONE, tipo_lista_mossa* lista) {
    return POSIZIONE->bianco_en_mossa ? ordinaria<BIANCO>(POSIZIONE, lista) : ordinaria<NERO>(POSIZIONE, lista);
}

tipo_lista_mossa* evasione_bianco(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t c2) {
    return evasione<BIANCO>(POSIZIONE, LISTA, c2);
}
tipo_lista_mossa* evasione_nero(tipo_posizione* POSIZIONE, tipo_lista_mossa* LISTA, uint64_t c2) {
    return evasione<NERO>(POSIZIONE, LISTA, c2);
}
tipo_lista_mossa* evasione_mossa(tipo_posizione* POSIZIONE, tipo_lista_mossa* lista, uint64_t cel) {
    return POSIZIONE->bianco_en_mossa ? evasione<BIANCO>(POSIZIONE, lista, cel) : evasione<NERO>(POSIZIONE, lista, cel);
}

// ------------------------------------------------------------- history sort

void sorta_ordinaria(tipo_lista_mossa* m1, tipo_lista_mossa* m2, uint32_t s1, uint32_t s2, uint32_t s3) {
    // m2 must point at the terminating 0, as returned by the quiet generator. An empty list ends
    // here, before m2 - 1 could point in front of it.
    if (m1 == m2) return;
    // Compares flags, origin and target only, dropping history and the check mark. s1 to s3 must
    // therefore come in the same 15-bit form, or they will not match.
    auto escluso = [&](uint32_t e) {
        const uint32_t m = e & 0x7fff;
        return m == s1 || m == s2 || m == s3;
    };
    // Finds the last entry to keep, which becomes the one-element sorted tail; excluded moves
    // behind it turn into 0. If everything is excluded, the test against m1 returns before p can
    // step below the array.
    tipo_lista_mossa* p = m2 - 1;
    while (p >= m1 && escluso(p->mossa)) {
        p->mossa = 0;
        if (p == m1) return;
        p--;
    }
    // [p, m2) is sorted from here on: descending, zeros last.
    while (p > m1) {
        --p;
        const uint32_t e = p->mossa;
        if (escluso(e)) {
            // Closes the gap by moving the sorted tail down one place and filling its end with 0.
            // m2 stays put, so a reader has to stop at the first 0 and not count up to m2.
            for (tipo_lista_mossa* q = p; q + 1 < m2; q++) q->mossa = (q + 1)->mossa;
            (m2 - 1)->mossa = 0;
            continue;
        }
        // The terminating 0 at m2 ends the walk: no entry is below it.
        tipo_lista_mossa* q = p;
        // Larger entries move down until e fits. For 5, 9, 7 the tail starts as 7, 9 stays in
        // front of it, then 5 passes both and stops at the 0, giving 9, 7, 5.
        while ((q + 1)->mossa > e) {
            q->mossa = (q + 1)->mossa;
            q++;
        }
        q->mossa = e;
    }
}
