/*
 * Builds the material table that the evaluation reads and values the piece counts that have no
 * entry in it. At start-up each side's counts are first valued alone at four phases. Each table
 * index is then decoded into two sets of counts, whose values are subtracted, blended by phase,
 * cut for drawish endings and stored with a score scale and a flag byte. Later calls count the
 * bitboards instead: materiale_contato when the key's overflow bit is set, materiale_lati to show
 * the two sides apart. inizializzazione_valore has to finish before a lookup, since both tables
 * hold zeros until then.
 */
#include "eval/valore.h"

#include <thread>

tipo_materiale MATERIALE[MATERIALE_SIZE];

namespace {

// Piece counts of one side, as the digits of a table index.
struct Forze {
    // No default values: whoever makes a Forze sets all six counts before reading it. Bishops are
    // split by square colour (chiaro light, scuro dark) because the pair bonus and the
    // opposite-bishop tests need it.
    int donna, torre, chiaro, scuro, cavallo, pedone;
    int alfieri() const { return chiaro + scuro; }
    int minori() const { return cavallo + alfieri(); }
    int peso() const { return minori() + 2 * torre + 4 * donna; }
    int punti() const { return 3 * minori() + 5 * torre + 9 * donna; }
    bool niente() const { return minori() + torre + donna == 0; }
    // Only a rook (weight 2, one rook), only a queen (weight 4, one queen).
    bool solo_torre() const { return peso() == 2 && torre == 1; }
    // The weight alone would not do: four minors or two rooks also weigh 4.
    bool solo_donna() const { return peso() == 4 && donna == 1; }
};

// Values at phase 32, 24, 8 and 0.
constexpr int V_PEDONE[4] = {80, 90, 110, 125};
constexpr int V_CAVALLO[4] = {265, 280, 320, 355};
constexpr int V_ALFIERE[4] = {280, 295, 325, 360};
constexpr int V_TORRE[4] = {405, 450, 550, 610};
constexpr int V_DONNA[4] = {800, 875, 1025, 1150};
constexpr int V_COPPIA[4] = {35, 40, 50, 55};
constexpr int V_DUE_TORRI[4] = {16, 20, 28, 32};
constexpr int V_RIDONDANZA[4] = {8, 10, 14, 16};
constexpr int V_MAGGIORANZA[4] = {20, 15, 10, 5};
constexpr int V_CAVALLO_PEDONI[4] = {0, 2, 4, 5};
constexpr int V_TORRE_PEDONI[4] = {5, 4, 2, 0};

// k picks the phase column: 0 for phase 32, 1 for 24, 2 for 8, 3 for 0.
int bilancio_lato(const Forze& L, int k) {
    int v = L.pedone * V_PEDONE[k] + L.cavallo * V_CAVALLO[k] + L.alfieri() * V_ALFIERE[k] +
            L.torre * V_TORRE[k] + L.donna * V_DONNA[k];
    if (L.chiaro && L.scuro) v += V_COPPIA[k];
    if (L.torre == 2) v -= V_DUE_TORRI[k];
    // Charged once, however many heavy pieces there are, and on top of the rook pair's charge: two
    // rooks at phase 0 lose 32 + 16 = 48.
    if (L.donna + L.torre >= 2) v -= V_RIDONDANZA[k];
    // Five pawns is the neutral point: knights gain with more pawns, rooks with fewer. At phase 0
    // a knight gets +15 with eight pawns and -25 with none; at phase 32 a rook gets -15 and +25.
    v += L.cavallo * (L.pedone - 5) * V_CAVALLO_PEDONI[k];
    v -= L.torre * (L.pedone - 5) * V_TORRE_PEDONI[k];
    return v;
}

// bilancio_lato depends on one side's counts alone: 648 combinations, worked
// out once for the whole table instead of eight times per entry.
int indice_lato(const Forze& L) {
    // Mixed-radix number with the pawns as lowest digit. A count above its digit's limit would
    // land on another combination's row, so callers with board counts test nella_tavola first. The
    // full set 1, 2, 1, 1, 2, 8 gives 647, the last row.
    return ((((L.donna * 3 + L.torre) * 2 + L.chiaro) * 2 + L.scuro) * 3 + L.cavallo) * 9 + L.pedone;
}
// Not only start-up scratch: materiale_lati reads it during play.
int lato_valu[2 * 3 * 2 * 2 * 3 * 9][4];
void lato_valu_inizializzazione() {
    Forze L;
    for (L.donna = 0; L.donna < 2; L.donna++)
        for (L.torre = 0; L.torre < 3; L.torre++)
            for (L.chiaro = 0; L.chiaro < 2; L.chiaro++)
                for (L.scuro = 0; L.scuro < 2; L.scuro++)
                    for (L.cavallo = 0; L.cavallo < 3; L.cavallo++)
                        for (L.pedone = 0; L.pedone < 9; L.pedone++)
                            for (int k = 0; k < 4; k++) lato_valu[indice_lato(L)][k] = bilancio_lato(L, k);
}

// The full starting set gives 8 + 12 + 12 = 32. Counts that fit the table cannot exceed this, so
// miscela needs no upper clamp.
int fase_di(const Forze& B, const Forze& N) {
    return B.minori() + N.minori() + 3 * (B.torre + N.torre) + 6 * (B.donna + N.donna);
}

// Values at phase 32, 24, 8 and 0 interpolated to this phase.
int miscela(int P32, int P24, int P8, int P0, int fase) {
    // The pieces meet without a jump: phase 8 falls in the second branch and gives exactly P8,
    // phase 24 in the third and gives exactly P24.
    if (fase < 8) return (P8 * fase + P0 * (8 - fase)) / 8;
    if (fase <= 23) return (P24 * (fase - 8) + P8 * (24 - fase)) / 16;
    return (P24 * (32 - fase) + P32 * (fase - 24)) / 8;
}

int bilancio(const Forze& B, const Forze& N, const int* lato_b, const int* lato_n, int k) {
    int v = lato_b[k] - lato_n[k];
    if (B.minori() > N.minori()) v += V_MAGGIORANZA[k];
    if (B.minori() < N.minori()) v -= V_MAGGIORANZA[k];
    return v;
}

// Draw scale in tenths for the strong side S against O.
int scala(const Forze& S, const Forze& O, bool S_bianco) {
    // 10 keeps the whole balance. In most blocks below, a later matching test overwrites an
    // earlier one, so the order of the lines is part of the rule.
    int s = 10;
    const int sw = S.peso(), ow = O.peso();
    if (S.pedone >= 2) return s;
    if (S.pedone == 1) {
        if (ow == 1 && sw == 1) s = 3;
        if (ow == 1 && sw == 2 && S.cavallo == 2) s = O.pedone == 0 ? 3 : 5;
        if (ow == 1 && sw == 2 && S.torre == 1) s = 7;
        if (O.solo_torre() && S.solo_torre()) s = 8;
        if (O.torre == 0 && ow == 2 && sw == 2) s = 4;
        // Equal heavier material with one pawn left. Queen and pawn against queen has no minors,
        // so it gets 5 here and then 7 from the next test.
        if (ow > 2 && sw == ow) {
            s = O.minori() > 0 ? 3 : 5;
            if (O.donna && ow == 4) s = 7;
        }
        return s;
    }

    // A: first match only.
    if (sw == 1) {
        // A lone minor cannot force mate, so without pawns the lead counts for nothing.
        s = 0;
    } else if (sw == 2) {
        if (ow == 0) {
            // Two knights cannot mate; only an enemy pawn gives White chances.
            if (S.cavallo == 2) s = (O.pedone > 0 && S_bianco) ? 3 : 0;
        } else if (ow == 1) {
            // Base for this case; the two tests below raise it for a knight defender. A rook
            // against a bishop therefore stays at 1, against a knight it gets 2.
            s = 1;
            if (O.cavallo == 1 && S.alfieri() == 2) s = 8;
            if (O.cavallo == 1 && S.torre == 1) s = 2;
        } else if (ow == 2) {
            s = 1;
        }
    }

    // B1: rook and minor.
    if (S.torre == 1 && sw == 3) {
        if (O.solo_torre()) s = 1;
        if (O.torre == 0 && ow == 2) {
            s = 2;
            if (O.cavallo == 2 && S.alfieri() == 1) s = 6;
            if (O.cavallo == 1) {
                if (S.alfieri() == 1) {
                    // The defender has bishop and knight here. Bishops on different colours cannot
                    // oppose each other, which leaves the rook's side far more of its lead: 7
                    // instead of 2.
                    bool stesso = (O.chiaro && S.chiaro) || (O.scuro && S.scuro);
                    s = stesso ? 2 : 7;
                } else {
                    s = 2;
                }
            }
        }
        if (ow == 3) s = 2;
    }
    // B2: three minors.
    if (S.torre == 0 && sw == 3) {
        if (O.solo_torre()) {
            if (S.cavallo == 2) s = 2;
            if (S.alfieri() == 2) s = 7;
        }
        if (O.torre == 0 && ow == 2) {
            s = 2;
            if (O.cavallo == 2 && S.alfieri() == 2) s = 4;
        }
        if (ow == 3) s = 2;
    }
    // B3: queen alone.
    if (S.donna == 1 && sw == 4) {
        if (ow == 2) {
            if (O.cavallo == 2) s = 2;
            if (O.cavallo == 1) s = 8;
            if (O.cavallo == 0) s = 7;
        }
        if (ow == 3 || ow == 4) s = 1;
    }
    // B4: two rooks.
    if (S.torre == 2 && sw == 4) {
        if (O.torre == 0 && ow == 2) s = 7;
        if (ow == 3) s = 2;
        if (ow == 4) s = 1;
    }
    // B5: rook and two minors.
    if (S.torre == 1 && sw == 4) {
        if (ow == 3) s = O.torre == 1 ? 3 : 2;
        if (ow == 4) s = 2;
    }
    // B6: four minors.
    if (S.torre == 0 && S.donna == 0 && sw == 4) {
        if (ow == 3) s = O.torre == 1 ? 4 : 2;
        if (ow == 4) s = O.donna ? 8 : 1;
    }
    // B7: queen and minor.
    if (S.donna == 1 && sw == 5) {
        if (ow == 4) s = 2;
        if (ow == 5) s = 1;
        // Must come after the general ow == 4 test, which would otherwise reset two rooks to 2.
        if (O.torre == 2 && ow == 4) s = S.cavallo ? 3 : 7;
        if (ow == 5) s = 1;
    }
    // B8: rook and three minors.
    if (S.torre == 1 && sw == 5) {
        if (ow == 4) {
            if (O.donna) s = 9;
            else if (O.torre == 2) s = 7;
            else if (O.torre == 1) s = 3;
            else s = 1;
        }
        if (ow == 5) s = 2;
    }
    // B9: two rooks and a minor.
    if (S.torre == 2 && sw == 5) {
        // A lone queen also has ow == 4, but none of the tests inside the next block matches it,
        // so this value stands.
        if (O.solo_donna()) s = S.alfieri() ? 8 : 7;
        if (ow == 4) {
            if (O.torre == 2) s = 3;
            if (O.torre == 1) s = 2;
            if (O.donna == 0 && O.torre == 0) s = 1;
        }
        if (ow == 5) s = 1;
    }
    // B10: queen and rook.
    if (S.donna == 1 && S.torre == 1 && sw == 6) {
        if (O.donna == 0 && O.torre == 0 && ow == 4) s = 2;
        if (ow == 5 && O.donna) s = 1;
        if (ow == 4 && O.torre == 1) s = 6;
        if (ow == 4 && O.torre == 2) s = 3;
        if (ow == 5 && O.torre) s = 1;
        if (ow == 6) s = 1;
    }
    // B11: queen and two minors.
    if (S.donna == 1 && S.torre == 0 && sw == 6) {
        if (O.donna == 0 && O.torre == 0 && ow == 4) s = 5;
        if (ow == 5) {
            if (O.donna) s = 2;
            if (O.torre == 2) s = 2;
            if (O.torre == 1) s = 1;
        }
        if (ow == 6) s = 1;
    }
    // B12: two rooks and two minors.
    if (S.donna == 0 && S.torre == 2 && sw == 6) {
        if (ow == 5) {
            if (O.donna) s = 7;
            if (O.torre == 1) s = 1;
            if (O.torre == 2) s = 2;
        }
        if (ow == 6) s = 1;
    }
    // B13: rook and four minors.
    if (S.donna == 0 && S.torre == 1 && sw == 6) {
        if (ow == 5) {
            if (O.donna) s = 9;
            if (O.torre == 2) s = 3;
            if (O.torre == 1) s = 2;
        }
        if (ow == 6) {
            s = 1;
            if (O.donna) s = O.torre ? 4 : 2;
        }
    }
    // B14: heavy material, by the difference in points.
    if (sw > 6) {
        // Points tell apart what the weights do not. Queen, rook and minor (17) against queen and
        // rook (14) gives D = 3 and scale 4. Even a huge lead without pawns stops at 9.
        int D = S.punti() - O.punti();
        if (D > 4) s = 9;
        else if (D == 4) s = 7;
        else if (D == 3) s = 4;
        else if (D == 2) s = 2;
        else s = 1;
    }
    return s;
}

// Only pieces of the given kinds, one each, nothing else (pawns free).
bool solo(const Forze& L, int donna, int torre, int minori) {
    return L.donna == donna && L.torre == torre && L.minori() == minori;
}

int segno(const Forze& B, const Forze& N) {
    // The scale follows the larger pawn count, whichever side has it.
    const int m = B.pedone > N.pedone ? B.pedone : N.pedone;
    // Only used below where each side has exactly one bishop; with more, it could be true although
    // same-coloured bishops also face each other.
    const bool opposti = (B.chiaro && N.scuro) || (B.scuro && N.chiaro);
    // 128 leaves the score unchanged. Opposite bishops with three pawns at most give 4 * 3 + 48 =
    // 60, less than half the score.
    int g = 128;
    if (solo(B, 1, 0, 0) && solo(N, 1, 0, 0)) g = m + 112;
    if (solo(B, 0, 1, 0) && solo(N, 0, 1, 0)) g = 2 * m + 96;
    if (solo(B, 0, 0, 1) && solo(N, 0, 0, 1) && B.alfieri() == 1 && N.alfieri() == 1)
        g = opposti ? 4 * m + 48 : 2 * m + 120;
    if (solo(B, 0, 0, 1) && solo(N, 0, 0, 1) && B.cavallo == 1 && N.cavallo == 1) g = m + 128;
    // Above 128 the score grows: one pawn gives 184, eight give 128. The largest result, 192,
    // still fits the uint8_t field.
    if (B.niente() && N.niente()) g = 192 - 8 * m;
    if (solo(B, 0, 1, 1) && solo(N, 0, 1, 1) && B.alfieri() == 1 && N.alfieri() == 1 && opposti)
        g = m + 112;
    return g;
}

// Side-has-pieces bit, cleared for a single minor while both sides have few pawns.
bool ha_pezzi(const Forze& L, const Forze& A) {
    if (L.niente()) return false;
    // Both pawn counts matter: a knight with four pawns facing four loses the bit, facing five it
    // keeps it.
    if (L.torre == 0 && L.donna == 0 && L.minori() == 1 && L.pedone <= 4 && A.pedone <= 4) return false;
    return true;
}

uint8_t pietras(const Forze& B, const Forze& N) {
    uint8_t p = 0;
    if (ha_pezzi(N, B)) p |= PIETRAS_NERO;
    if (ha_pezzi(B, N)) p |= PIETRAS_BIANCO;
    const bool b_minore = solo(B, 0, 0, 1), n_minore = solo(N, 0, 0, 1);
    // The classes are numbers sharing one bit field, not separate flags, so at most one may be
    // set. Two ORed together would read as a third: 0x04 | 0x08 is 0x0c, the same-coloured
    // bishops. The conditions exclude one another.
    if (solo(B, 1, 0, 0) && solo(N, 1, 0, 0)) p |= CLASSE_DONNAS;
    if (solo(B, 0, 1, 0) && solo(N, 0, 1, 0)) p |= CLASSE_TORRES;
    if (b_minore && n_minore && B.alfieri() == 1 && N.alfieri() == 1) {
        bool opposti = (B.chiaro && N.scuro) || (B.scuro && N.chiaro);
        p |= opposti ? CLASSE_ALFIERI_OPPOSTI : CLASSE_ALFIERI_UGUALI;
        p |= PIETRAS_BIANCO_MINORE | PIETRAS_NERO_MINORE;
    }
    if (b_minore && n_minore && B.cavallo == 1 && N.cavallo == 1) p |= CLASSE_CAVALLI;
    if (b_minore && n_minore && B.cavallo == 1 && N.alfieri() == 1) p |= CLASSE_CAVALLO_ALFIERE;
    if (b_minore && n_minore && B.alfieri() == 1 && N.cavallo == 1) p |= CLASSE_CAVALLO_ALFIERE;
    if (b_minore) p |= PIETRAS_BIANCO_MINORE;
    if (n_minore) p |= PIETRAS_NERO_MINORE;
    if (B.niente() && N.niente() && B.pedone + N.pedone == 1) p |= CLASSE_PEDONE;
    const bool nessun_pedone = B.pedone + N.pedone == 0;
    // finale uses this flag to drive the bare king to a corner, so the other side must have no
    // pieces and the board no pawns.
    if (solo(B, 0, 0, 2) && B.cavallo == 1 && N.niente() && nessun_pedone) p |= PIETRAS_ALFIERE_CAVALLO;
    if (solo(N, 0, 0, 2) && N.cavallo == 1 && B.niente() && nessun_pedone) p |= PIETRAS_ALFIERE_CAVALLO;
    return p;
}

// Takes the index apart, lowest digit first. Order and radices must agree with the index held in
// the material key from bit 8 up, or lookups would read another combination's entry. The weights
// run 1 and 2 for the queens, 4 and 12 for the rooks, up to 5184 and 46656 for the pawns; the full
// starting set is 419903, the last entry.
tipo_materiale voce(int indice) {
    Forze B, N;
    int i = indice;
    B.donna = i % 2; i /= 2;
    N.donna = i % 2; i /= 2;
    B.torre = i % 3; i /= 3;
    N.torre = i % 3; i /= 3;
    B.chiaro = i % 2; i /= 2;
    B.scuro = i % 2; i /= 2;
    N.chiaro = i % 2; i /= 2;
    N.scuro = i % 2; i /= 2;
    B.cavallo = i % 3; i /= 3;
    N.cavallo = i % 3; i /= 3;
    B.pedone = i % 9; i /= 9;
    N.pedone = i % 9;

    const int *lb = lato_valu[indice_lato(B)], *ln = lato_valu[indice_lato(N)];
    const int P32 = bilancio(B, N, lb, ln, 0), P24 = bilancio(B, N, lb, ln, 1), P8 = bilancio(B, N, lb, ln, 2),
              P0 = bilancio(B, N, lb, ln, 3);
    const int w = miscela(P32, P24, P8, P0, fase_di(B, N));

    // The side ahead before scaling is the strong side. A balance of 0 goes to Black's call, but
    // the product is 0 anyway.
    const int s = w > 0 ? scala(B, N, true) : scala(N, B, false);
    tipo_materiale m;
    // Rook against bishop without pawns, White ahead: phase 4, P8 = 560 - 325 - 10 = 225, P0 = 610
    // - 360 - 5 = 245, blended 235. Scale 1 leaves 23, the division cutting towards zero.
    m.valu = (int16_t)((w * s) / 10);
    m.segno = (uint8_t)segno(B, N);
    m.pietras = pietras(B, N);
    return m;
}

}  // namespace

void inizializzazione_valore() {
    // Has to come before the threads start: voce reads these rows.
    lato_valu_inizializzazione();
    // The entries are independent of each other and the table is most of
    // the start-up's work: four threads fill a quarter each.
    constexpr int PARTI = 4;
    // Each part ends where the next begins, so no two threads write the same entry and no lock is
    // needed.
    auto parte = [](int k) {
        for (int i = k * MATERIALE_SIZE / PARTI; i < (k + 1) * MATERIALE_SIZE / PARTI; i++) MATERIALE[i] = voce(i);
    };
    std::thread aiuti[PARTI - 1];
    for (int k = 1; k < PARTI; k++) {
        try {
            aiuti[k - 1] = std::thread(parte, k);
        } catch (...) {
            parte(k);  // no thread to be had: this one fills that part too
        }
    }
    parte(0);
    // Returning only after the joins guarantees a complete table, and destroying a thread that is
    // still joinable would end the program. A slot whose thread failed to start is not joinable
    // and is skipped.
    for (std::thread& t : aiuti)
        if (t.joinable()) t.join();
}

namespace {

// base is 0 for White and 8 for Black, whose piece codes lie 8 above White's.
Forze forze(const uint64_t* bb, int base) {
    Forze L;
    L.donna = POPCNT(bb[base + donna_bianca]);
    L.torre = POPCNT(bb[base + torre_bianco]);
    L.chiaro = POPCNT(bb[base + chiaro_bianco]);
    L.scuro = POPCNT(bb[base + scuro_bianco]);
    L.cavallo = POPCNT(bb[base + cavallo_bianco]);
    L.pedone = POPCNT(bb[base + pedone_bianco]);
    return L;
}

// The counts have an entry in the table.
bool nella_tavola(const Forze& L) {
    // The limits are those of the index digits. A second queen, a third rook or two bishops on one
    // colour already fall outside.
    return L.donna <= 1 && L.torre <= 2 && L.chiaro <= 1 && L.scuro <= 1 && L.cavallo <= 2 && L.pedone <= 8;
}

// One side's material beyond the table, by plain piece values.
int contato_lato(const Forze& L) {
    // No phase blending here. The pair bonus needs both colours, so two light-squared bishops get
    // none.
    return 975 * L.donna + 500 * L.torre + 325 * L.alfieri() + 325 * L.cavallo + 100 * L.pedone +
           (L.chiaro && L.scuro ? 50 : 0);
}

}  // namespace

bool materiale_contato(tipo_posizione* POSIZIONE, int32_t* VALU, int32_t* SEGNO) {
    tipo_dinamico* D = POSIZIONE->DIN;
    const Forze B = forze(POSIZIONE->bitbordo, 0), N = forze(POSIZIONE->bitbordo, 8);
    // One side outside is enough to keep counting. On false neither output is written; the caller
    // takes balance, scale and flags from the table.
    if (nella_tavola(B) && nella_tavola(N)) {
        D->materiale &= ~MATERIALE_TRABOCCO;
        return false;
    }
    *SEGNO = 128;
    // Only the two side-has-pieces bits are set, without ha_pezzi's exception for a lone minor,
    // and the whole byte is replaced so that no class from an earlier state remains.
    uint8_t p = 0;
    if (!B.niente()) p |= PIETRAS_BIANCO;
    if (!N.niente()) p |= PIETRAS_NERO;
    D->pietras = p;
    *VALU = contato_lato(B) - contato_lato(N);
    return true;
}

int32_t materiale_lati(const tipo_posizione* POSIZIONE, int32_t lato[2]) {
    const Forze B = forze(POSIZIONE->bitbordo, 0), N = forze(POSIZIONE->bitbordo, 8);
    // Same plain values as materiale_contato, so the two functions agree on such boards.
    if (!nella_tavola(B) || !nella_tavola(N)) {
        lato[BIANCO] = contato_lato(B);
        lato[NERO] = contato_lato(N);
        return lato[BIANCO] - lato[NERO];
    }
    const int *lb = lato_valu[indice_lato(B)], *ln = lato_valu[indice_lato(N)];
    // The minor-piece majority goes to the side that has it.
    int b[4], n[4], t[4];
    for (int k = 0; k < 4; k++) {
        // Credited to its owner here, while bilancio adds or subtracts it in the difference; at
        // each of the four phases b[k] - n[k] still equals t[k].
        b[k] = lb[k] + (B.minori() > N.minori() ? V_MAGGIORANZA[k] : 0);
        n[k] = ln[k] + (N.minori() > B.minori() ? V_MAGGIORANZA[k] : 0);
        t[k] = bilancio(B, N, lb, ln, k);
    }
    const int f = fase_di(B, N);
    lato[BIANCO] = miscela(b[0], b[1], b[2], b[3], f);
    lato[NERO] = miscela(n[0], n[1], n[2], n[3], f);
    // Blended on its own rather than taken as lato[BIANCO] - lato[NERO], because each blend is
    // truncated: 10.5 and 3.75 would become 10 and 3, a difference of 7, where the balance 6.75
    // becomes 6. The two sides may thus differ from the returned value by a point.
    return miscela(t[0], t[1], t[2], t[3], f);
}
