#include "movegen/SEE.h"

const int32_t SEE_valu[16] = {0, 100, 325, 12345678, 325, 325, 500, 975,
                              0, 100, 325, 12345678, 325, 325, 500, 975};

namespace {

// Values of a recapturing piece. The mover's own king is dearer than the
// opponent's so that a lone king can never close an exchange profitably.
constexpr int32_t VALU_PEDONE = 100, VALU_CAVALLO = 325, VALU_ALFIERE = 325, VALU_TORRE = 500,
                  VALU_DONNA = 975, VALU_RE_LORO = 12345, VALU_RE_NOI = 23456;
constexpr int32_t MARGINE = -60;
// Above this the opponent's last recapture was made by its king, which
// therefore stood on an attacked square.
constexpr int32_t RE_CATTURATO = 6174;

// Squares from which a pawn of colour X attacks t.
template <Colore X>
inline uint64_t pedone_da(int t) {
    return X == BIANCO ? attaco_pedone_bianco[t] : attaco_pedone_nero[t];
}

// Sliders of both colours that move along line d.
inline uint64_t scorrevoli(const tipo_posizione* P, int d) {
    const uint64_t* bb = P->bitbordo;
    return d < 2 ? bb[chiaro_bianco] | bb[scuro_bianco] | bb[donna_bianca] | bb[chiaro_nero] |
                       bb[scuro_nero] | bb[donna_nera]
                 : bb[torre_bianco] | bb[donna_bianca] | bb[torre_nero] | bb[donna_nera];
}

// Takes the least valuable attacker of one side out of `att` and adds the
// slider it uncovered. Returns its value, or 0 when the side has none.
// The king stays in the set: it is always the last one.
template <int base, int32_t valu_re>
inline int32_t prendi(const tipo_posizione* P, uint64_t& att, uint64_t R, int t) {
    const uint64_t* bb = P->bitbordo;
    uint64_t b;
    int32_t valu;
    if ((b = att & bb[base + 1])) {
        att &= ~quadretto_fisso[BSF(b)];
        return VALU_PEDONE;
    }
    if ((b = att & bb[base + 2])) {
        att &= ~quadretto_fisso[BSF(b)];
        return VALU_CAVALLO;
    }
    if ((b = att & (bb[base + 4] | bb[base + 5])))
        valu = VALU_ALFIERE;
    else if ((b = att & bb[base + 6]))
        valu = VALU_TORRE;
    else if ((b = att & bb[base + 7]))
        valu = VALU_DONNA;
    else
        return (att & bb[base + 3]) ? valu_re : 0;
    const int s = BSF(b);
    att &= ~quadretto_fisso[s];
    const int d = indice_linea[s][t];
    if (d != LINEA_NESSUNA) att |= attacco_linea(P, d, s) & R & scorrevoli(P, d);
    return valu;
}

}  // namespace

template <Colore C>
bool SEE_colore(tipo_posizione* P, uint32_t mossa) {
    using L = Lato<C>;
    // Chess960 castling "takes" the own rook; castling exists only with the
    // king's path unattacked, and passes like the usual castling onto g1.
    if (MOSSA_ARROCCO960(mossa)) return true;
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const int f = MOSSA_DA(mossa), t = MOSSA_A(mossa);
    // Nothing can take back when no enemy man attacks the target (the
    // node's attack map, written with the pins by the evaluation) and none
    // waits behind the mover on its line.
    if (!(L::attacco_loro(D) & quadretto_fisso[t])) {
        const int d = indice_linea[f][t];
        if (d == LINEA_NESSUNA || !(attacco_linea(P, d, f) & scorrevoli(P, d) & bb[L::occupato_loro])) return true;
    }
    const int32_t A = SEE_valu[P->qu[f]], V = SEE_valu[P->qu[t]];
    const int k = L::re_quadretto_loro(P);
    const uint8_t* pinner = L::xray_lista_noi(P);

    // Defenders pinned to their king: out of the exchange unless they
    // recapture along the pin line or the mover is their pinner.
    uint64_t E = 0;
    for (uint64_t b = L::xray_noi(D) & bb[L::occupato_loro] & ~bb[L::re_loro]; b; b = bit_libero(b)) {
        const int s = BSF(b);
        if (pinner[s] != f && indice_linea[s][k] != indice_linea[t][s]) E |= quadretto_fisso[s];
    }

    // The common losing cases, before any attacker set is built.
    const uint64_t pedoni_loro = pedone_da<L::loro>(t) & bb[L::pedone_loro] & ~E;
    if (A - V > 100 && pedoni_loro) return false;
    const uint64_t cavalli = attaco_cavallo[t] & (bb[cavallo_bianco] | bb[cavallo_nero]);
    if (A - V > 325 && (cavalli & bb[L::cavallo_loro] & ~E)) return false;
    const uint64_t diag = attacco_diagonale(P, t);
    if (A - V > 325 && (diag & (bb[L::chiaro_loro] | bb[L::scuro_loro]) & ~E)) return false;

    uint64_t att = (pedone_da<C>(t) & bb[L::pedone]) | pedoni_loro | cavalli |
                   (diag & scorrevoli(P, 0)) | (attacco_ortogonale(P, t) & scorrevoli(P, 2)) |
                   (attaco_re[t] & (bb[re_bianco] | bb[re_nero]));
    att &= ~E & quadretto_libero[f] & quadretto_libero[t];
    uint64_t R = quadretto_libero[f] & quadretto_libero[t];

    // The slider behind the mover joins once the mover has left.
    const int d = indice_linea[f][t];
    if (d != LINEA_NESSUNA) att |= attacco_linea(P, d, f) & scorrevoli(P, d) & R & ~E;

    int32_t bilancio = V - A;
    for (;;) {
        R &= ~att;
        const int32_t S = prendi<L::base_loro, VALU_RE_LORO>(P, att, R, t);
        if (!S) return true;
        bilancio += S;
        if (bilancio < MARGINE) return false;

        int32_t Q;
        if (!(att & bb[L::occupato])) return false;
        if (!(att & bb[L::occupato] & ~bb[L::re])) {
            if (bilancio > RE_CATTURATO) return true;
            Q = VALU_RE_NOI;
        } else {
            Q = prendi<L::base, VALU_RE_NOI>(P, att, R, t);
        }
        bilancio -= Q;
        if (bilancio >= MARGINE) return true;
    }
}

template bool SEE_colore<BIANCO>(tipo_posizione*, uint32_t);
template bool SEE_colore<NERO>(tipo_posizione*, uint32_t);

bool SEE_bianca(tipo_posizione* POSIZIONE, uint32_t mossa) { return SEE_colore<BIANCO>(POSIZIONE, mossa); }
bool SEE_nera(tipo_posizione* POSIZIONE, uint32_t mossa) { return SEE_colore<NERO>(POSIZIONE, mossa); }
