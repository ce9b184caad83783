// Piece pass of the full evaluation, then the king-safety and passed-pawn
// block. Both colours share one template body; the scores are summed from
// the side's own point of view and added (White) or subtracted (Black).
#include <algorithm>
#include <initializer_list>
#include <utility>

#include "eval/valore.h"
#include "eval/valu_parti.h"
#include "eval/valu_traccia.h"

namespace {

constexpr uint64_t BIT(int q) { return 1ULL << q; }
constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = COLONNA_A << 7;
constexpr uint64_t TRAV(int r) { return 0xffULL << (8 * r); }
constexpr uint64_t COLONNE_B_G = ~(COLONNA_A | COLONNA_H);

// ---------------------------------------------------------------- x-ray tables
// Indexed by the code of the man standing between the slider and the king.
struct Xray {
    int32_t v[16];
};
// Black's tables are White's with the two colours' codes exchanged.
constexpr Xray scambia(const Xray& b) {
    // Flipping bit 3 of a code changes its colour. The values keep their sign because pezzi sums
    // from the side's own view.
    Xray n{};
    for (int c = 0; c < 16; c++) n.v[c] = b.v[c ^ 8];
    return n;
}
// Codes that are not listed stay at zero, so such a man earns no term, though xray still records
// its square.
constexpr Xray xray_tab(std::initializer_list<std::pair<int, int32_t>> voci) {
    Xray t{};
    for (auto& v : voci) t.v[v.first] = v.second;
    return t;
}

constexpr Xray bianco_donna_diag_xray = xray_tab({{pedone_bianco, S(1, 2)}, {cavallo_bianco, S(2, 4)},
                                                  {re_bianco, S(2, 4)}, {torre_bianco, S(2, 4)},
                                                  {cavallo_nero, S(2, 5)}, {torre_nero, S(2, 5)}});
constexpr Xray bianco_donna_orto_xray = xray_tab({{cavallo_bianco, S(2, 4)}, {re_bianco, S(2, 4)},
                                                  {chiaro_bianco, S(2, 4)}, {scuro_bianco, S(2, 4)},
                                                  {cavallo_nero, S(2, 5)}, {chiaro_nero, S(2, 5)},
                                                  {scuro_nero, S(2, 5)}});
constexpr Xray bianco_torre_xray = xray_tab({{cavallo_bianco, S(3, 5)}, {re_bianco, S(3, 5)},
                                             {chiaro_bianco, S(3, 5)}, {scuro_bianco, S(3, 5)},
                                             {pedone_nero, S(2, 5)}, {cavallo_nero, S(2, 5)},
                                             {chiaro_nero, S(2, 5)}, {scuro_nero, S(2, 5)},
                                             {donna_nera, S(10, 20)}});
// Bishops and the own queen are left out. An enemy rook in between is worth S(15, 25), the own
// rook S(3, 5).
constexpr Xray bianco_alfiere_xray = xray_tab({{pedone_bianco, S(3, 5)}, {cavallo_bianco, S(3, 5)},
                                               {re_bianco, S(3, 5)}, {torre_bianco, S(3, 5)},
                                               {pedone_nero, S(2, 5)}, {cavallo_nero, S(2, 5)},
                                               {torre_nero, S(15, 25)}, {donna_nera, S(10, 20)}});
constexpr Xray nero_donna_diag_xray = scambia(bianco_donna_diag_xray);
constexpr Xray nero_donna_orto_xray = scambia(bianco_donna_orto_xray);
constexpr Xray nero_torre_xray = scambia(bianco_torre_xray);
constexpr Xray nero_alfiere_xray = scambia(bianco_alfiere_xray);

// Bishop traps: the square whose enemy pawn shuts the bishop in, and the
// square whose enemy pawn makes it complete; 0 = none. The same table serves
// both colours.
struct Trappola {
    uint8_t t[64];
};
constexpr Trappola trappola(std::initializer_list<std::pair<int, int>> voci) {
    Trappola t{};
    for (auto& v : voci) t.t[v.first] = (uint8_t)v.second;
    return t;
}
// A White bishop on A7 loses S(40, 40) to a Black pawn on B6, and S(80, 80) in all when another
// stands on C7.
constexpr Trappola alfiere_trappola_quadretto =
    trappola({{A7, B6}, {H7, G6}, {B8, C7}, {G8, F7}, {A6, B5}, {H6, G5},
              {B1, C2}, {G1, F2}, {A2, B3}, {H2, G3}, {A3, B4}, {H3, G4}});
constexpr Trappola buono_trappola_alfiere_quadretto =
    trappola({{A7, C7}, {H7, F7}, {B8, D8}, {G8, E8}, {A6, C6}, {H6, F6},
              {B1, D1}, {G1, E1}, {A2, C2}, {H2, F2}, {A3, C3}, {H3, F3}});

// ---------------------------------------------------------------- king block tables
constexpr int32_t re_sicura_moltiplicatore[16] = {0, 1, 4, 9, 16, 25, 36, 49, 50, 50, 50, 50, 50, 50, 50, 50};

struct Trappola_torre {
    uint64_t t[64];
};
// For a king on one of these squares, the corner squares where its own rook would be shut in.
// Other king squares keep an empty mask, which makes the test in re fail at once.
constexpr Trappola_torre trappola_torre_fa() {
    Trappola_torre t{};
    t.t[B1] = BIT(A1) | BIT(A2);
    t.t[C1] = BIT(A1) | BIT(B1) | BIT(A2) | BIT(B2);
    t.t[F1] = BIT(G1) | BIT(H1) | BIT(G2) | BIT(H2);
    t.t[G1] = BIT(H1) | BIT(H2);
    t.t[B8] = BIT(A7) | BIT(A8);
    t.t[C8] = BIT(A7) | BIT(B7) | BIT(A8) | BIT(B8);
    t.t[F8] = BIT(G7) | BIT(H7) | BIT(G8) | BIT(H8);
    t.t[G8] = BIT(H7) | BIT(H8);
    return t;
}
constexpr Trappola_torre trappola_torre = trappola_torre_fa();

// The file beside a king on the edge: B for the A file, G for the H file. The other entries are
// zero, so tests with them fail without a separate check of the king's file.
constexpr uint64_t crampo_colonna[8] = {COLONNA_A << 1, 0, 0, 0, 0, 0, 0, COLONNA_A << 6};

// Passed pawns, by rank counted from the pawn's own side.
constexpr int32_t pedone_libero_mobilita[8] = {0, 0, 0, S(1, 2), S(2, 3), S(3, 5), S(5, 10), 0};
constexpr int32_t pedone_libero_mio_ok[8] = {0, 0, 0, 0, 0, S(3, 5), S(5, 10), 0};
constexpr int32_t pedone_libero_tuo_ok[8] = {0, 0, 0, 0, S(5, 10), S(15, 30), S(25, 50), 0};
constexpr int32_t pedone_libero_libero[8] = {0, 0, 0, 0, S(5, 10), S(10, 20), S(20, 40), 0};
constexpr int32_t traversa_finale_donna[8] = {0, 0, 0, S(5, 5), S(10, 10), S(20, 20), S(40, 40), 0};

// ---------------------------------------------------------------- colour helpers
template <Colore C>
struct V {
    using L = Lato<C>;
    static constexpr bool B = C == BIANCO;
    // Squares attacked by pawns of this colour.
    static uint64_t pedone_attacchi(uint64_t p) {
        // The edge file is masked off before the shift, or the attack would wrap round the board:
        // a White pawn on A4 (24) shifted by 7 would land on H4 (31).
        return B ? ((p & ~COLONNA_A) << 7) | ((p & ~COLONNA_H) << 9)
                 : ((p & ~COLONNA_H) >> 7) | ((p & ~COLONNA_A) >> 9);
    }
    // Ranks ahead of / behind rank index t, from this side.
    static uint64_t avanti(int t) { return B ? anteriore_bianco[t] : anteriore_nero[t]; }
    static uint64_t dietro(int t) { return B ? anteriore_nero[t] : anteriore_bianco[t]; }
    // Squares in front of q on its file.
    static uint64_t fronte(int q) { return B ? colonna_aperta_bianca[q] : colonna_aperta_nera[q]; }
    // Squares from which a pawn of this colour attacks q.
    static uint64_t difensori(int q) { return B ? attaco_pedone_bianco[q] : attaco_pedone_nero[q]; }
    // The square of b nearest to this side's back rank (for a set in front
    // of a man: the nearest to it), and the farthest.
    static int vicino(uint64_t b) { return B ? BSF(b) : BSR(b); }
    static int lontano(uint64_t b) { return B ? BSR(b) : BSF(b); }
    static constexpr int traversa(int q) { return B ? q >> 3 : 7 - (q >> 3); }
    static constexpr uint64_t trav(int r) { return TRAV(B ? r : 7 - r); }
    // Relative ranks 3 to 5 for both sides, without the edge files. Black's indexes 4, 3 and 2 are
    // the same ranks seen from its end.
    static constexpr uint64_t avamposto = (B ? TRAV(3) | TRAV(4) | TRAV(5) : TRAV(2) | TRAV(3) | TRAV(4)) & COLONNE_B_G;
    static const Xray& donna_diag() { return B ? bianco_donna_diag_xray : nero_donna_diag_xray; }
    static const Xray& donna_orto() { return B ? bianco_donna_orto_xray : nero_donna_orto_xray; }
    static const Xray& torre_x() { return B ? bianco_torre_xray : nero_torre_xray; }
    static const Xray& alfiere_x() { return B ? bianco_alfiere_xray : nero_alfiere_xray; }
    // The counters are named after the king under attack: pezzi fills the enemy king's through
    // re_attacco_loro, and re later reads its own king's through this one.
    static uint32_t& re_attacco_noi(tipo_valu_lavoro* W) { return B ? W->re_bianco_attacco : W->re_nero_attacco; }
    static uint32_t& re_attacco_loro(tipo_valu_lavoro* W) { return B ? W->re_nero_attacco : W->re_bianco_attacco; }
    static uint8_t& buono_noi(tipo_valu_lavoro* W) { return B ? W->attacco_buono_bianco : W->attacco_buono_nero; }
    static uint8_t& buono_loro(tipo_valu_lavoro* W) { return B ? W->attacco_buono_nero : W->attacco_buono_bianco; }
    static int chiaro_noi(const tipo_pedone_valu* PV) { return B ? PV->bianco_pedone_chiaro : PV->nero_pedone_chiaro; }
    static int chiaro_loro(const tipo_pedone_valu* PV) { return B ? PV->nero_pedone_chiaro : PV->bianco_pedone_chiaro; }
    static int scuro_noi(const tipo_pedone_valu* PV) { return B ? PV->bianco_pedone_scuro : PV->nero_pedone_scuro; }
    static int scuro_loro(const tipo_pedone_valu* PV) { return B ? PV->nero_pedone_scuro : PV->bianco_pedone_scuro; }
    static uint32_t periglio_noi(const tipo_pedone_valu* PV) { return B ? PV->bianco_re_periglio : PV->nero_re_periglio; }
    static uint8_t libero_linea(const tipo_pedone_valu* PV) { return B ? PV->bianco_pedone_libero_linea : PV->nero_pedone_libero_linea; }
    static int32_t segno(int32_t v) { return B ? v : -v; }
};

// The low 16 bits sum the weights and the high bits count attackers, so one addition updates both.
// A queen and a knight give a count of 2 and a weight of 55.
constexpr uint32_t ATTACCANTE = 1u << 16;  // one attacker in a king-attack counter

// Walk of one side's queens, rooks, bishops and knights. Tr records each
// term for the trace (valu_traccia.h); the search's records nothing.
template <Colore C, class Tr>
void pezzi(tipo_posizione* P, const tipo_pedone_valu* PV, tipo_valu_lavoro* W, Tr tr) {
    using L = Lato<C>;
    using X = V<C>;
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint64_t noi = bb[L::occupato], loro = bb[L::occupato_loro];
    const uint64_t PN = bb[L::pedone], PL = bb[L::pedone_loro];
    const uint64_t pa_loro = V<L::loro>::pedone_attacchi(PL);
    const int kn = L::re_quadretto_noi(P), kl = L::re_quadretto_loro(P);
    const uint64_t Kl = BIT(kl), Kn = BIT(kn);
    const uint64_t zona_noi = attaco_re[kn], zona_loro = attaco_re[kl];
    // Used for queen mobility: captures count, but squares held by own men or attacked by enemy
    // pawns do not.
    const uint64_t mobilita_salva = ~(noi | pa_loro);
    // Rook mobility is wider than the queen's: squares of own pieces count too, and among own men
    // just the pawns are excluded.
    const uint64_t ok_xray = ~(PN | pa_loro);
    // Minor pieces also get credit for reaching an enemy piece that a pawn defends, which
    // mobilita_salva leaves out.
    const uint64_t area_minore = mobilita_salva | (loro & ~PL);
    const uint64_t loro_esposti = loro & ~pa_loro;  // enemy men no enemy pawn defends
    const uint64_t minori_loro = bb[L::cavallo_loro] | bb[L::chiaro_loro] | bb[L::scuro_loro];
    const uint64_t buono_minore_loro = minori_loro & pa_loro;
    const uint64_t torri_donne_loro = bb[L::torre_loro] | bb[L::donna_loro];
    const uint64_t colpo = zona_loro | loro_esposti;  // targets of the outpost bonus
    // These references write straight into the record, the position and the working values. The
    // pawn attacks, pawn checks and cleared x-ray sets that valu_pezzi stores must therefore be in
    // place before this walk.
    uint64_t& attacco = L::attacco_noi(D);
    uint64_t& scacco_loro = L::re_scacco_loro(D);
    uint64_t& xr = L::xray_noi(D);
    uint8_t* lista = L::xray_lista_noi(P);
    uint32_t& re_loro = X::re_attacco_loro(W);
    uint8_t& buono_noi = X::buono_noi(W);
    uint8_t& buono_loro = X::buono_loro(W);
    int32_t v = 0;

    auto xray = [&](int s, uint64_t I, const Xray& tab, int termine) {
        if (!I) return;
        const int p = BSF(I);  // lowest square for both colours
        v += tr.piu(C, termine, tab.v[P->qu[p]]);
        xr |= I;
        // The list maps the square in between to its slider. Old entries are not cleared here, so
        // an entry means something only while its bit is set in the x-ray set.
        lista[p] = (uint8_t)s;
    };

    for (uint64_t b = bb[L::donna]; b; b = bit_libero(b)) {
        const int q = BSF(b);
        const uint64_t Ad = attacco_diagonale(P, q), Ao = attacco_ortogonale(P, q), A = Ad | Ao;
        if (diagonale[q] & Kl)
            xray(q, Ad & attacco_diagonale(P, kl), X::donna_diag(), VT_DONNE);
        else if (ortogonale[q] & Kl)
            xray(q, Ao & attacco_ortogonale(P, kl), X::donna_orto(), VT_DONNE);
        attacco |= A;
        // One attacker is counted per piece, however many squares of the zone it reaches.
        if (A & zona_loro) re_loro += ATTACCANTE + 40;
        if (A & Kl) scacco_loro |= BIT(q);
        if (A & zona_noi) v += tr.piu(C, VT_RE, S(5, 2));
        v += tr.piu(C, VT_MOBILITA, POPCNT(A & mobilita_salva) * S(2, 2));
        if (A & loro_esposti) v += tr.piu(C, VT_MINACCE, S(4, 4));
        if (pa_loro & BIT(q)) {
            v -= tr.meno(C, VT_MINACCE, S(8, 12));
            // The threat belongs to the other side's count. valu_re_pedoni pays its bonus once a
            // side has more than one, so both colours must have been walked by then.
            buono_loro++;
        }
        // The seventh rank pays only while it has a target: an enemy pawn or the king on the last
        // two ranks.
        if (X::traversa(q) == 6 && ((PL | Kl) & (X::trav(6) | X::trav(7)))) {
            v += tr.piu(C, VT_DONNE, S(5, 25));
            // A further bonus when the queen sees an own rook along the seventh and the enemy king
            // is held on the last rank.
            if ((Ao & bb[L::torre] & X::trav(6)) && (Kl & X::trav(7))) v += tr.piu(C, VT_DONNE, S(10, 15));
        }
    }

    for (uint64_t b = bb[L::torre]; b; b = bit_libero(b)) {
        const int r = BSF(b);
        const uint64_t A = attacco_ortogonale(P, r);
        attacco |= A;
        if (ortogonale[r] & Kl) xray(r, A & attacco_ortogonale(P, kl), X::torre_x(), VT_TORRI);
        if (A & zona_loro) re_loro += ATTACCANTE + 25;
        if (A & Kl) scacco_loro |= BIT(r);
        if (A & zona_noi) v += tr.piu(C, VT_RE, S(3, 1));
        // Ten such squares give S(20, 30).
        v += tr.piu(C, VT_MOBILITA, POPCNT(A & ok_xray) * S(2, 3));
        if (A & PL & ~pa_loro) v += tr.piu(C, VT_MINACCE, S(2, 3));
        if (A & minori_loro & ~pa_loro) v += tr.piu(C, VT_MINACCE, S(4, 5));
        if (A & bb[L::donna_loro]) {
            v += tr.piu(C, VT_MINACCE, S(5, 5));
            buono_noi++;
        }
        if (pa_loro & BIT(r)) {
            v -= tr.meno(C, VT_MINACCE, S(7, 10));
            buono_loro++;
        }
        const uint64_t F = X::fronte(r);
        // An own pawn in front of the rook cancels the whole file block, including the bonus for
        // the enemy king on the file. A file with no pawns ahead and the king on it gives S(3, 6)
        // + S(20, 10) + S(15, 0) = S(38, 16).
        if (!(F & PN)) {
            v += tr.piu(C, VT_TORRI, S(3, 6));
            if (F & PL) {
                const int p = X::vicino(F & PL);
                // Looks at the nearest enemy pawn on the file. The bonus is for one with no fellow
                // pawn further back on its colonna_isolata files, so no pawn can come up to
                // support it.
                if (!(colonna_isolata[p & 7] & X::avanti(p >> 3) & PL)) v += tr.piu(C, VT_TORRI, S(5, 5));
            } else if (F & buono_minore_loro) {
                const int p = X::vicino(F & buono_minore_loro);
                // A minor piece held by a pawn blocks the file. The rook gets more when an own
                // pawn stands further back on the colonna_isolata files, from where it may still
                // advance against that piece.
                v += tr.piu(C, VT_TORRI, (colonna_isolata[p & 7] & X::dietro(p >> 3) & PN) ? S(15, 5) : S(10, 0));
            } else {
                v += tr.piu(C, VT_TORRI, S(20, 10));
            }
            if (F & Kl) v += tr.piu(C, VT_TORRI, S(15, 0));
        }
        // The rook's outpost needs an own pawn defending it, as the bishop's does; the knight's
        // does not.
        if ((X::avamposto & BIT(r)) && !(colonna_isolata[r & 7] & X::avanti(r >> 3) & PL) && (X::difensori(r) & PN)) {
            v += tr.piu(C, VT_TORRI, S(1, 2));
            // The mask keeps the rook's attacks along its rank, so a target up or down the file
            // earns nothing here.
            if (A & pila_traversa[r >> 3] & colpo) v += tr.piu(C, VT_TORRI, S(3, 4));
        }
        // Few rooks stand on the last three ranks: one test keeps the rest
        // out of the rank terms.
        if (BIT(r) & (X::trav(5) | X::trav(6) | X::trav(7))) {
            switch (X::traversa(r)) {
            case 7:
                if (Kl & X::trav(7)) v += tr.piu(C, VT_TORRI, S(5, 10));
                break;
            case 6:
                if ((PL | Kl) & (X::trav(6) | X::trav(7))) {
                    v += tr.piu(C, VT_TORRI, S(10, 30));
                    if ((Kl & X::trav(7)) && (A & (bb[L::torre] | bb[L::donna]) & X::trav(6)))
                        v += tr.piu(C, VT_TORRI, S(10, 20));
                }
                break;
            default:
                // The test before the switch lets through relative ranks 5 to 7, so this case is
                // rank 5.
                if ((PL | Kl) & (X::trav(5) | X::trav(6) | X::trav(7))) v += tr.piu(C, VT_TORRI, S(5, 15));
                break;
            }
        }
    }

    for (uint64_t b = bb[L::chiaro] | bb[L::scuro]; b; b = bit_libero(b)) {
        const int a = BSF(b);
        const uint64_t A = attacco_diagonale(P, a);
        attacco |= A;
        if (diagonale[a] & Kl) xray(a, A & attacco_diagonale(P, kl), X::alfiere_x(), VT_ALFIERI);
        if (A & zona_loro) re_loro += ATTACCANTE + 15;
        if (A & Kl) scacco_loro |= BIT(a);
        if (A & zona_noi) v += tr.piu(C, VT_RE, S(2, 1));
        // Counts squares on the ranks ahead, so moves backwards earn nothing: four of them give
        // S(20, 20).
        v += tr.piu(C, VT_MOBILITA, POPCNT(A & area_minore & X::avanti(a >> 3)) * S(5, 5));
        if (A & PL & ~pa_loro) v += tr.piu(C, VT_MINACCE, S(3, 4));
        if (A & bb[L::cavallo_loro] & ~pa_loro) v += tr.piu(C, VT_MINACCE, S(5, 5));
        if (A & torri_donne_loro) {
            v += tr.piu(C, VT_MINACCE, S(7, 10));
            buono_noi++;
        }
        if (pa_loro & BIT(a)) {
            v -= tr.meno(C, VT_MINACCE, S(5, 7));
            buono_loro++;
        }
        const bool chiaro = QUADRETTI_CHIARI & BIT(a);
        // Own pawns on the bishop's colour count in full and the enemy's at half, rounded down: 4
        // own and 3 enemy pawns give 4 + 1 = 5, a penalty of S(5, 5).
        const int n = chiaro ? X::chiaro_noi(PV) + (X::chiaro_loro(PV) >> 1) : X::scuro_noi(PV) + (X::scuro_loro(PV) >> 1);
        v -= tr.meno(C, VT_ALFIERI, n * S(1, 1));
        // A plain number reaches the low half of the packed pair, the half valu_pedoni_finale
        // scores with. Three undefended enemy pawns behind the bishop on its colour give 6.
        v += tr.piu(C, VT_ALFIERI, 2 * POPCNT(PL & (chiaro ? QUADRETTI_CHIARI : QUADRETTI_SCURI) & X::dietro(a >> 3) & ~pa_loro));
        if ((X::avamposto & BIT(a)) && !(colonna_isolata[a & 7] & X::avanti(a >> 3) & PL) && (X::difensori(a) & PN)) {
            v += tr.piu(C, VT_ALFIERI, S(1, 2));
            if (A & colpo) v += tr.piu(C, VT_ALFIERI, S(3, 4));
        }
        const int t = alfiere_trappola_quadretto.t[a];
        // Zero marks a square without a trap and must be tested first, or it would be read as
        // square 0.
        if (t && (PL & BIT(t))) {
            v -= tr.meno(C, VT_ALFIERI, S(40, 40));
            if (PL & BIT(buono_trappola_alfiere_quadretto.t[a])) v -= tr.meno(C, VT_ALFIERI, S(40, 40));
        }
    }

    for (uint64_t b = bb[L::cavallo]; b; b = bit_libero(b)) {
        const int c = BSF(b);
        const uint64_t A = attaco_cavallo[c];
        attacco |= A;
        // The king's own square is added because a knight can give check without attacking a
        // square next to the king: from B6 it hits A8 but none of A7, B7 and B8.
        if (A & (zona_loro | Kl)) re_loro += ATTACCANTE + 15;
        if (A & Kl) scacco_loro |= BIT(c);
        if (A & (zona_noi | Kn)) v += tr.piu(C, VT_RE, S(4, 2));
        v += tr.piu(C, VT_MOBILITA, POPCNT(A & area_minore & X::avanti(c >> 3)) * S(6, 8));
        if (A & PL & ~pa_loro) v += tr.piu(C, VT_MINACCE, S(3, 4));
        if (A & (bb[L::chiaro_loro] | bb[L::scuro_loro]) & ~pa_loro) v += tr.piu(C, VT_MINACCE, S(5, 5));
        if (A & torri_donne_loro) {
            v += tr.piu(C, VT_MINACCE, S(7, 10));
            buono_noi++;
        }
        if (pa_loro & BIT(c)) {
            v -= tr.meno(C, VT_MINACCE, S(5, 7));
            buono_loro++;
        }
        // Pawn support is a bonus here, not a condition. A supported knight on a central file at
        // relative rank 4 that also hits a target collects S(2, 3) + S(2, 3) + S(5, 5) + S(2, 2) +
        // S(3, 3) = S(14, 16).
        if ((X::avamposto & BIT(c)) && !(colonna_isolata[c & 7] & X::avanti(c >> 3) & PL)) {
            v += tr.piu(C, VT_CAVALLI, S(2, 3));
            if (X::difensori(c) & PN) v += tr.piu(C, VT_CAVALLI, S(2, 3));
            if (A & colpo) {
                v += tr.piu(C, VT_CAVALLI, S(5, 5));
                if (X::traversa(c) == 4) v += tr.piu(C, VT_CAVALLI, S(2, 2));
                if ((c & 7) == CD || (c & 7) == CE) v += tr.piu(C, VT_CAVALLI, S(3, 3));
            }
        }
    }

    W->posizionale += X::segno(v);
}

// One side's king: pawns next to it, a rook it shuts in, and its danger.
template <Colore C, class Tr>
int32_t re(tipo_posizione* P, const tipo_pedone_valu* PV, tipo_valu_lavoro* W, Tr tr) {
    using L = Lato<C>;
    using X = V<C>;
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const int k = L::re_quadretto_noi(P);
    int32_t v = 0;
    // An enemy pawn beside the king that no enemy man defends, kings included. This relies on
    // valu_re_pedoni having added the king zones to the attack maps first.
    if (attaco_re[k] & bb[L::pedone_loro] & ~L::attacco_loro(D)) v += tr.piu(C, VT_RE, 5);
    if (uint64_t t = bb[L::torre] & trappola_torre.t[k]) {
        // A rook that can still castle (Chess960 arrays put king and rook
        // there from the start) is not shut in; in standard chess a king on
        // these squares has no rights left.
        if (D->arrocco) t &= ~torri_arrocco<C>(P, D->arrocco);
        if (t) {
            const uint64_t f = X::fronte(X::vicino(t)) & bb[L::pedone];
            // The penalty shrinks as the pawn in front of the rook advances: 50 with the pawn on
            // its starting rank, 20 at relative rank 4, 0 at rank 6. Without a pawn in front the
            // rook has a way out and nothing is taken off.
            if (f) v -= tr.meno(C, VT_TORRI, S(10 * (6 - X::traversa(X::vicino(f))), 0));
        }
    }
    const uint32_t conto = X::re_attacco_noi(W);
    // Limits the count to the last index of the table.
    const int n = std::min<uint32_t>(conto >> 16, 15);
    // A queen and a knight give 4 * 55 >> 3 = 27. An enemy pawn hitting the zone as well adds no
    // weight but raises the count to 3: 9 * 55 >> 3 = 61.
    const int32_t d = (re_sicura_moltiplicatore[n] * (int32_t)(conto & 0xffff)) >> 3;
    const int32_t pericolo = S(d, 0) + (int32_t)X::periglio_noi(PV);
    if (bb[L::donna_loro]) {
        v -= tr.meno(C, VT_RE, pericolo);
    } else {
        // Without an enemy queen only the value from apertura_valu remains, scaled by the number
        // of enemy pieces in eighths: 40 with three pieces becomes 120 >> 3 = 15.
        const int m = POPCNT(bb[L::torre_loro] | bb[L::cavallo_loro] | bb[L::chiaro_loro] | bb[L::scuro_loro]);
        v -= tr.meno(C, VT_RE, S((apertura_valu(pericolo) * m) >> 3, 0));
    }
    return X::segno(v);
}

// One side's passed pawns, the most advanced of each marked file.
template <Colore C, class Tr>
int32_t liberi(tipo_posizione* P, const tipo_pedone_valu* PV, Tr tr) {
    using L = Lato<C>;
    using X = V<C>;
    unsigned linee = X::libero_linea(PV);
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint8_t classe = D->pietras & PIETRAS_CLASSE;
    const int kn = L::re_quadretto_noi(P);
    const uint64_t noi = bb[L::occupato], loro = bb[L::occupato_loro];
    // Squares the enemy attacks and this side does not. Both maps must already include pieces and
    // kings, or the path would look freer or more dangerous than it is.
    const uint64_t scoperte = L::attacco_loro(D) & ~L::attacco_noi(D);
    int32_t v = 0;
    for (; linee; linee &= linee - 1) {
        const uint64_t sulla = bb[L::pedone] & pila_colonna[__builtin_ctz(linee)];
        if (!sulla) continue;  // a record that does not fit the board: nothing to score
        const int p = X::lontano(sulla);
        const int r = X::traversa(p);
        if (r <= 2) continue;
        const uint64_t F = X::fronte(p);
        if (classe == CLASSE_TORRES) {
            // In this class an own rook in front of its pawn blocks it, which costs S(100, 100)
            // one step from promotion and S(25, 25) a step earlier.
            if (F & bb[L::torre]) {
                if (r == 6) v -= tr.meno(C, VT_LIBERI, S(100, 100));
                if (r == 5) v -= tr.meno(C, VT_LIBERI, S(25, 25));
            }
            // The mask is empty unless the king is on an edge file, so this concerns a rook pawn
            // whose own king stands in front of it with an enemy rook on the next file. The cost
            // goes to the low half: 4 at rank 3, 32 at rank 6.
            if ((F & BIT(kn)) && (crampo_colonna[kn & 7] & bb[L::torre_loro])) v -= tr.meno(C, VT_LIBERI, 1 << (r - 1));
        }
        // This looks at the next square alone, while the three tests after it cover the whole
        // path. The square is on the board because a pawn stands at rank 6 at most.
        if (!(P->occupato_nero_bianco & BIT(p + L::avanti))) v += tr.piu(C, VT_LIBERI, pedone_libero_mobilita[r]);
        if (!(F & noi)) v += tr.piu(C, VT_LIBERI, pedone_libero_mio_ok[r]);
        if (!(F & loro)) v += tr.piu(C, VT_LIBERI, pedone_libero_tuo_ok[r]);
        if (!(F & scoperte)) v += tr.piu(C, VT_LIBERI, pedone_libero_libero[r]);
        if (classe == CLASSE_DONNAS) {
            // The own queen in front of a pawn about to promote takes S(10, 10) back from the rank
            // bonus below.
            if (r == 6 && (F & bb[L::donna])) v -= tr.meno(C, VT_LIBERI, S(10, 10));
            v += tr.piu(C, VT_LIBERI, traversa_finale_donna[r]);
        }
    }
    return X::segno(v);
}

// Both sides' passed-pawn terms; a side without passed pawns (most
// positions) costs one test.
template <class Tr>
inline int32_t liberi_entrambi(tipo_posizione* P, const tipo_pedone_valu* PV, Tr tr) {
    int32_t v = 0;
    if (PV->bianco_pedone_libero_linea) v += liberi<BIANCO>(P, PV, tr);
    if (PV->nero_pedone_libero_linea) v += liberi<NERO>(P, PV, tr);
    return v;
}

}  // namespace

template <class Tr>
void valu_pezzi(tipo_posizione* P, const tipo_pedone_valu* PV, tipo_valu_lavoro* W, Tr tr) {
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint64_t WP = bb[pedone_bianco], BP = bb[pedone_nero];
    const int kb = P->bianco_re_quadretto, kn = P->nero_re_quadretto;
    const uint64_t pab = V<BIANCO>::pedone_attacchi(WP), pan = V<NERO>::pedone_attacchi(BP);
    // The maps start from the pawns and pezzi adds the pieces. The king zones come later, in
    // valu_re_pedoni.
    D->attacco_bianco = pab;
    D->attacco_nero = pan;
    D->nero_re_scacco = WP & attaco_pedone_bianco[kn];
    D->bianco_re_scacco = BP & attaco_pedone_nero[kb];
    D->bianco_xray = D->nero_xray = 0;
    // A pawn attack on the zone counts as one attacker without weight, however many pawns take
    // part. These assignments also reset the counters, whereas posizionale is only added to, so
    // the caller must set its starting value.
    W->re_nero_attacco = (pab & attaco_re[kn]) ? ATTACCANTE : 0;
    W->re_bianco_attacco = (pan & attaco_re[kb]) ? ATTACCANTE : 0;
    W->attacco_buono_bianco = W->attacco_buono_nero = 0;
    const uint64_t occ = P->occupato_nero_bianco;
    // Pawns that cannot step forward.
    W->posizionale -= tr.meno(BIANCO, VT_STRUTTURA, POPCNT(WP & (occ >> 8)) * S(3, 10));
    pezzi<BIANCO>(P, PV, W, tr);
    // Shifting the occupied squares up one rank marks Black pawns with a man directly below them.
    // The penalty is added because the sum is from White's view.
    W->posizionale += tr.meno(NERO, VT_STRUTTURA, POPCNT(BP & (occ << 8)) * S(3, 10));
    pezzi<NERO>(P, PV, W, tr);
}

template <class Tr>
void valu_re_pedoni(tipo_posizione* P, const tipo_pedone_valu* PV, tipo_valu_lavoro* W, Tr tr) {
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const int kb = P->bianco_re_quadretto, kn = P->nero_re_quadretto;
    // This must come before re and liberi_entrambi, which both read the finished attack maps.
    D->attacco_bianco |= attaco_re[kb];
    D->attacco_nero |= attaco_re[kn];
    // Kings on adjoining squares enter each other's check sets, which the piece pass does not
    // cover.
    if (attaco_re[kb] & BIT(kn)) {
        D->bianco_re_scacco |= BIT(kn);
        D->nero_re_scacco |= BIT(kb);
    }
    int32_t v = re<BIANCO>(P, PV, W, tr) + re<NERO>(P, PV, W, tr);
    // White's terms are added, Black's subtracted.
    if (W->attacco_buono_bianco > 1) v += tr.piu(BIANCO, VT_MINACCE, S(15, 25));
    // A single threat earns nothing extra; the bonus starts at the second and does not grow with
    // more.
    if (W->attacco_buono_nero > 1) v -= tr.piu(NERO, VT_MINACCE, S(15, 25));
    // A rook or queen next to a king on the edge file.
    const uint64_t pedoni = bb[pedone_bianco] | bb[pedone_nero];
    if (crampo_colonna[kn & 7] & (bb[torre_bianco] | bb[donna_bianca])) {
        v += tr.piu(BIANCO, VT_RE, 5);
        // The extra S(5, 15) needs the neighbouring file free of pawns of both colours.
        if (!(crampo_colonna[kn & 7] & pedoni)) v += tr.piu(BIANCO, VT_RE, S(5, 15));
    }
    if (crampo_colonna[kb & 7] & (bb[torre_nero] | bb[donna_nera])) {
        v -= tr.piu(NERO, VT_RE, 5);
        if (!(crampo_colonna[kb & 7] & pedoni)) v -= tr.piu(NERO, VT_RE, S(5, 15));
    }
    W->posizionale += v + liberi_entrambi(P, PV, tr);
}


// The bodies are in this file, so other files can link only to the forms instantiated here. A new
// trace type needs its own lines.
template void valu_pezzi(tipo_posizione*, const tipo_pedone_valu*, tipo_valu_lavoro*, Senza_traccia);
template void valu_pezzi(tipo_posizione*, const tipo_pedone_valu*, tipo_valu_lavoro*, Con_traccia);
template void valu_re_pedoni(tipo_posizione*, const tipo_pedone_valu*, tipo_valu_lavoro*, Senza_traccia);
template void valu_re_pedoni(tipo_posizione*, const tipo_pedone_valu*, tipo_valu_lavoro*, Con_traccia);

// Returns the terms without touching any working values; the result is from White's view.
int32_t valu_liberi(tipo_posizione* P, const tipo_pedone_valu* PV) {
    return liberi_entrambi(P, PV, Senza_traccia{});
}
