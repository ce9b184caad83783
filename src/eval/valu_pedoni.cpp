// Positions with kings and pawns only: pawns the enemy king cannot catch,
// the race between them, the rook-pawn fortress and the exact answer of the
// king-and-pawn tables for a single pawn.
#include "eval/ruvek.h"
#include "eval/valore.h"
#include "eval/valu_parti.h"
#include "eval/valu_traccia.h"

namespace {

constexpr uint64_t BIT(int q) { return 1ULL << q; }
constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = COLONNA_A << 7;
// Ranks lo..hi (indexes from White's side).
constexpr uint64_t TRAVERSE(int lo, int hi) {
    return lo > hi ? 0 : (~0ULL >> (8 * (7 - hi))) & (~0ULL << (8 * lo));
}

// Corner square or next to it.
inline bool vicino_angolo(int re, int angolo) { return (BIT(angolo) | attaco_re[angolo]) & BIT(re); }

// One bit per position: 384 bytes for kp, 6 for kd, one byte per pawn rank, one bit per file.
// Kings E1 and E8 with a pawn on E2 read bit 4 of byte 4*384 + 60*6 + 0 = 1896. A pawn on the
// first or last rank would index a neighbouring entry.
inline bool kpk(const uint8_t* tab, int kp, int kd, int pedone) {
    return (tab[kp * 384 + kd * 6 + (pedone >> 3) - 1] >> (pedone & 7)) & 1;
}

}  // namespace

template <class Tr>
int32_t valu_pedoni_finale(tipo_posizione* P, const tipo_pedone_valu* PV, int32_t materiale_valu, int32_t segno,
                           Tr tr) {
    tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const uint64_t WP = bb[pedone_bianco], BP = bb[pedone_nero];
    const int kb = P->bianco_re_quadretto, kn = P->nero_re_quadretto;
    const bool bianco = P->bianco_en_mossa;
    D->bianco_xray = D->nero_xray = 0;
    // The low 16 bits of the packed sum, sign-extended. Adding as unsigned lets the pair wrap
    // without signed overflow.
    const int32_t x = (int16_t)(uint16_t)(((uint32_t)PV->puntos + (uint32_t)D->statico) & 0xffff);
    tr.miscela((int32_t)(PV->puntos + (uint32_t)D->statico), 0, x, materiale_valu);

    // Zero can mean none because a pawn stands on relative rank 1 to 6.
    int bw = 0, bn = 0;  // best unstoppable pawn of each side, relative rank
    for (unsigned l = PV->bianco_pedone_libero_linea; l; l &= l - 1) {
        const uint64_t sulla = WP & pila_colonna[__builtin_ctz(l)];
        if (!sulla) continue;
        const int p = BSR(sulla), r = p >> 3;
        // Either the own king stands on a square of bianco_guido, or no own man blocks the file
        // and the enemy king is in the quadrante set chosen by the side to move.
        const bool via = (bianco_guido[p] & BIT(kb)) ||
                         (!(colonna_aperta_bianca[p] & bb[occupato_bianco]) &&
                          ((bianco ? quadrante_nero_mossa_bianca[p] : quadrante_nero_mossa_nera[p]) & BIT(kn)));
        if (via && r > bw) bw = r;
    }
    for (unsigned l = PV->nero_pedone_libero_linea; l; l &= l - 1) {
        const uint64_t sulla = BP & pila_colonna[__builtin_ctz(l)];
        if (!sulla) continue;
        const int p = BSF(sulla), r = 7 - (p >> 3);
        const bool via = (nero_guido[p] & BIT(kn)) ||
                         (!(colonna_aperta_nera[p] & bb[occupato_nero]) &&
                          ((bianco ? quadrante_bianco_mossa_bianca[p] : quadrante_bianco_mossa_nera[p]) & BIT(kb)));
        if (via && r > bn) bn = r;
    }

    // A segno of 128 keeps the whole score and 64 halves it: (40 + 100) * 64 / 128 = 70. Division
    // truncates towards zero, so both colours round alike.
    int32_t t = (segno * (x + materiale_valu)) / 128;
    tr.passo(VP_SCALA, t);

    const uint64_t pab = ((WP & ~COLONNA_A) << 7) | ((WP & ~COLONNA_H) << 9);
    const uint64_t pan = ((BP & ~COLONNA_H) >> 7) | ((BP & ~COLONNA_A) >> 9);
    D->bianco_re_scacco = BP & attaco_pedone_nero[kb];
    D->nero_re_scacco = WP & attaco_pedone_bianco[kn];
    D->attacco_bianco = pab | attaco_re[kb];
    D->attacco_nero = pan | attaco_re[kn];
    if (attaco_re[kb] & BIT(kn)) {
        D->bianco_re_scacco |= BIT(kn);
        D->nero_re_scacco |= BIT(kb);
    }

    // The side to move needs the more advanced unstoppable pawn, the other
    // side one at least two ranks further; pawns close behind spoil it.
    if (bianco) {
        // With bw = 4 White gains 350 unless a Black pawn stands on rank indexes 0 to 3, that is,
        // has come at least as far itself.
        if (bw > bn && !(BP & TRAVERSE(0, 7 - bw)))
            t += 50 * bw + 150;
        else if (bn > bw + 1 && !(WP & TRAVERSE(bn - 1, 7)))
            t -= 50 * bn + 150;
    } else {
        if (bn > bw && !(WP & TRAVERSE(bn, 7)))
            t -= 50 * bn + 150;
        else if (bw > bn + 1 && !(BP & TRAVERSE(0, 8 - bw)))
            t += 50 * bw + 150;
    }
    tr.passo(VP_CORSA, t);

    // A side without pawns has a bare king here and cannot win, so its advantage becomes a draw.
    // Past this point a positive score implies a White pawn, which BSF(WP) below needs.
    if (t > 0 && !WP) t = 0;
    if (t < 0 && !BP) t = 0;
    tr.passo(VP_SENZA_PEDONI, t);

    if (t > 0) {
        if (!(WP & ~COLONNA_H) && vicino_angolo(kn, H8)) t = 0;
        if (!(WP & ~COLONNA_A) && vicino_angolo(kn, A8)) t = 0;
        tr.passo(VP_ANGOLO, t);
        if ((D->pietras & PIETRAS_CLASSE) == CLASSE_PEDONE) {
            const int p = BSF(WP);
            // The table result replaces t, including a zero from the corner tests. A won pawn on
            // E5 scores the static part plus 75 * 4 + 250 = 550; a draw scores 0.
            t = kpk(bianco ? Ruvek_bianco : Ruvek_nero, kb, kn, p) ? finale_valu(D->statico) + 75 * (p >> 3) + 250 : 0;
            tr.passo(VP_KPK, t);
        }
    } else if (t < 0) {
        if (!(BP & ~COLONNA_H) && vicino_angolo(kb, H1)) t = 0;
        if (!(BP & ~COLONNA_A) && vicino_angolo(kb, A1)) t = 0;
        tr.passo(VP_ANGOLO, t);
        if ((D->pietras & PIETRAS_CLASSE) == CLASSE_PEDONE) {
            // Subtracting from 63 turns the board by 180 degrees, so Black's pawn also runs
            // upwards: E4 (28) becomes D5 (35), rank index 4. The tables swap too, because
            // Ruvek_bianco is the one used when the pawn's side moves.
            const int p = 63 - BSF(BP);
            t = kpk(bianco ? Ruvek_nero : Ruvek_bianco, 63 - kn, 63 - kb, p)
                    ? finale_valu(D->statico) - 75 * (p >> 3) - 250
                    : 0;
            tr.passo(VP_KPK, t);
        }
    }
    return t;
}

template int32_t valu_pedoni_finale(tipo_posizione*, const tipo_pedone_valu*, int32_t, int32_t, Senza_traccia);
template int32_t valu_pedoni_finale(tipo_posizione*, const tipo_pedone_valu*, int32_t, int32_t, Con_traccia);
