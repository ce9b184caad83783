// The evaluation driver: material lookup, cache, pawn endings, the lazy
// estimate, the full evaluation and its final scoring, and the gain table.
#include "eval/valu.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "eval/mobilita_in_linea.h"
#include "eval/pedone_valu.h"
#include "eval/statico.h"
#include "eval/valore.h"
#include "eval/valu_parti.h"
#include "eval/guadagno.h"
#include "eval/valu_traccia.h"

std::atomic<uint64_t> valu_zobrist_fili[SMP_CPUS][VALU_ZOBRIST_SIZE];
int valu_zobrist_righe = 1;

void valu_zobrist_libero() {
    for (int c = 0; c < valu_zobrist_righe; c++)
        for (auto& e : valu_zobrist_fili[c]) e.store(0, std::memory_order_relaxed);
    valu_zobrist_righe = 1;
}

namespace {

constexpr uint64_t BIT(int q) { return 1ULL << q; }
constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = COLONNA_A << 7;
constexpr uint64_t CHIAVE_VALU = 0xffffffffffff0000ULL;  // key bits an entry keeps

inline void conserva(const tipo_posizione* P, uint64_t z, int32_t valu) {
    valu_zobrist_voce(P, z).store((z & CHIAVE_VALU) | (uint16_t)valu, std::memory_order_relaxed);
}

inline bool vicino_angolo(int re, int angolo) { return (BIT(angolo) | attaco_re[angolo]) & BIT(re); }

// King steps plus file-and-rank steps from k to the nearer of two corners.
inline int angolo_distanza(int k, int a1, int a2) {
    auto d = [k](int a) {
        const int df = std::abs((k & 7) - (a & 7)), dr = std::abs((k >> 3) - (a >> 3));
        return std::max(df, dr) + df + dr;
    };
    return std::min(d(a1), d(a2));
}

// Gain of the move just made, from the mover's view, into the thread's row.
// Inline in both paths that update it: the call cost more than its body.
[[gnu::always_inline]] inline void guadagno(tipo_posizione* P, uint32_t mossa) {
    const tipo_dinamico* D = P->DIN;
    if (!mossa || D == P->din_iniz) return;
    const tipo_dinamico* prima = D - 1;
    if (prima->pigro || D->cattura) return;
    int32_t g = P->bianco_en_mossa ? prima->valu_posizionale - D->valu_posizionale
                                   : D->valu_posizionale - prima->valu_posizionale;
    g = std::max(-32768, std::min(32767, g));
    int16_t& G = massimo_posizionale_guadagno[P->cpu][P->qu[mossa & 63]][mossa & 0xfff];
    G = G > g ? (int16_t)(G - 1) : (int16_t)g;
}

// The final scoring step (valu_finale), inline in the evaluation. Tr
// records each step for the trace (valu_traccia.h); the search's records nothing.
template <class Tr>
inline int32_t finale(const tipo_posizione* P, const tipo_pedone_valu* PV, int32_t posizionale, int32_t materiale_valu,
                      int32_t segno, Tr tr) {
    const tipo_dinamico* D = P->DIN;
    const uint64_t* bb = P->bitbordo;
    const int fase = D->materiale & 0xff;
    const int kb = P->bianco_re_quadretto, kn = P->nero_re_quadretto;
    const int32_t apertura = apertura_valu(posizionale), finale = finale_valu(posizionale);
    const int32_t x = (finale * (32 - fase) + apertura * fase) / 32;
    tr.miscela(posizionale, fase, x, materiale_valu);
    int32_t t = (segno * (x + materiale_valu)) / 128;
    tr.passo(VP_SCALA, t);

    if (t > 0)
        t -= (std::min(t, 100) * PV->bianco_patta_numero) / 64;
    else
        t += (std::min(-t, 100) * PV->nero_patta_numero) / 64;
    tr.passo(VP_PATTA_PEDONI, t);

    // Bishop and knight: drive the bare king to a corner of the bishop's
    // colour. The side ahead by the score is taken as the one with the
    // pieces; a side without a light-square bishop is given the dark corners.
    if (D->pietras & PIETRAS_ALFIERE_CAVALLO) {
        if (t > 0)
            t -= 10 * (bb[chiaro_bianco] ? angolo_distanza(kn, A8, H1) : angolo_distanza(kn, A1, H8));
        else
            t += 10 * (bb[chiaro_nero] ? angolo_distanza(kb, A8, H1) : angolo_distanza(kb, A1, H8));
    }
    tr.passo(VP_ALFIERE_CAVALLO, t);

    // Beyond 114 plies the factor would turn negative and flip the score.
    if (D->mossa50 > 50) t = (t * (114 - std::min<int>(D->mossa50, 114))) / 64;
    tr.passo(VP_CINQUANTA, t);

    const uint64_t WP = bb[pedone_bianco], BP = bb[pedone_nero];
    const uint64_t occ = P->occupato_nero_bianco;
    if (t > 0) {
        if (!P->bianco_en_mossa && bb[occupato_nero] == (BP | BIT(kn)) && !((BP >> 8) & ~occ) &&
            !(attaco_re[kn] & ~D->attacco_bianco) && !D->nero_re_scacco)
            t = 0;
        if (D->pietras & PIETRAS_BIANCO_MINORE) {
            if (bb[cavallo_bianco]) {
                if ((WP == BIT(A7) && vicino_angolo(kn, A8)) || (WP == BIT(H7) && vicino_angolo(kn, H8))) t = 0;
            } else if (bb[chiaro_bianco]) {
                if (WP && !(WP & ~COLONNA_H) && vicino_angolo(kn, H8) &&
                    !((WP & BIT(H5)) && BP == (BIT(G7) | BIT(H6))))
                    t = 0;
            } else if (bb[scuro_bianco]) {
                if (WP && !(WP & ~COLONNA_A) && vicino_angolo(kn, A8) &&
                    !((WP & BIT(A5)) && BP == (BIT(B7) | BIT(A6))))
                    t = 0;
            }
            if (!WP) t = 0;
        }
    } else {
        if (P->bianco_en_mossa && bb[occupato_bianco] == (WP | BIT(kb)) && !((WP << 8) & ~occ) &&
            !(attaco_re[kb] & ~D->attacco_nero) && !D->bianco_re_scacco)
            t = 0;
        if (D->pietras & PIETRAS_NERO_MINORE) {
            if (bb[cavallo_nero]) {
                if ((BP == BIT(A2) && vicino_angolo(kb, A1)) || (BP == BIT(H2) && vicino_angolo(kb, H1))) t = 0;
            } else if (bb[scuro_nero]) {
                if (BP && !(BP & ~COLONNA_H) && vicino_angolo(kb, H1) &&
                    !((BP & BIT(H4)) && WP == (BIT(G2) | BIT(H3))))
                    t = 0;
            } else if (bb[chiaro_nero]) {
                if (BP && !(BP & ~COLONNA_A) && vicino_angolo(kb, A1) &&
                    !((BP & BIT(A4)) && WP == (BIT(B2) | BIT(A3))))
                    t = 0;
            }
            if (!BP) t = 0;
        }
    }
    tr.passo(VP_PATTA_NOTA, t);
    return t;
}

// The rest of an evaluation that missed the cache: the pawn ending, the lazy
// estimate or the full evaluation. True when the lazy estimate stands (the
// caller then builds the attack maps).
inline bool senza_cache(tipo_posizione* P, int minimo, int massimo, uint32_t mossa, uint64_t z,
                        int32_t materiale_valu, int32_t segno) {
    tipo_dinamico* D = P->DIN;
    // The pawn record is copied from its slot only on the paths that read
    // it, so a lazy estimate that stands (most of them) never waits for the
    // slot's load. Nothing writes the table in between: the copy is the same.
    tipo_pedone_valu PV;
    bool pv_pronto = false;
    auto record = [&] {
        if (pv_pronto) return;
        pedone_sonda(P, &PV);
        pedone_aggiorna(P, &PV);
        pv_pronto = true;
    };
    const int fase = D->materiale & 0xff;

    if (fase == 0) {
        record();
        const int32_t t = valu_pedoni_finale(P, &PV, materiale_valu, segno);
        D->valu = P->bianco_en_mossa ? t : -t;
        D->valu_posizionale = 0;
        D->pigro = 1;
        conserva(P, z, D->valu);
        return false;
    }

    bool pigro_ok = true;
    if (D->pietras & (PIETRAS_BIANCO_MINORE | PIETRAS_NERO_MINORE)) {
        record();
        if (((D->pietras & PIETRAS_BIANCO_MINORE) && PV.bianco_pedone_linea_conteggio <= 1) ||
            ((D->pietras & PIETRAS_NERO_MINORE) && PV.nero_pedone_linea_conteggio <= 1))
            pigro_ok = false;
    }
    if (D->pietras & PIETRAS_ALFIERE_CAVALLO) pigro_ok = false;
    // The full window can never be left; the first record has no predecessor.
    if (minimo <= VALU_MINIMO_PIENO && massimo >= VALU_MASSIMO_PIENO) pigro_ok = false;
    if (D == P->din_iniz) pigro_ok = false;

    if (pigro_ok) {
        const tipo_dinamico* prima = D - 1;
        const int a = mossa & 63, da = (mossa >> 6) & 63;
        const int pezzo = P->qu[a];
        int32_t delta = statico_valu[pezzo][a] - statico_valu[pezzo][da];
        if (D->cattura) delta -= statico_valu[D->cattura][a];
        // Chess960 castling's target is the rook's old square: the change
        // of both men's squares instead.
        if (MOSSA_ARROCCO960(mossa)) delta = D->statico - prima->statico;
        const int32_t b = (finale_valu(delta) * (32 - fase) + apertura_valu(delta) * fase) / 32;
        const int32_t pe = prima->valu_posizionale + b;
        const int32_t e = pe + materiale_valu;
        const int64_t E = P->bianco_en_mossa ? -e : e;  // the mover's view
        const int64_t margine = 16 * (int64_t)prima->pigro;
        if (E < (int64_t)minimo - margine || E > (int64_t)massimo + margine) {
            D->pigro = prima->pigro + 1;
            D->valu = P->bianco_en_mossa ? e : -e;
            D->valu_posizionale = pe;
            return true;
        }
    }

    record();
    tipo_valu_lavoro L;
    L.posizionale = (int32_t)(PV.puntos + (uint32_t)D->statico);
    valu_pezzi(P, &PV, &L);
    valu_re_pedoni(P, &PV, &L);
    const int32_t t = finale(P, &PV, L.posizionale, materiale_valu, segno, Senza_traccia{});
    D->valu = P->bianco_en_mossa ? t : -t;
    D->valu_posizionale = t - materiale_valu;
    D->pigro = 0;
    conserva(P, z, D->valu);
    guadagno(P, mossa);
    return false;
}

}  // namespace

template <class Tr>
int32_t valu_finale(tipo_posizione* P, const tipo_pedone_valu* PV, int32_t posizionale, int32_t materiale_valu,
                    int32_t segno, Tr tr) {
    return finale(P, PV, posizionale, materiale_valu, segno, tr);
}
template int32_t valu_finale(tipo_posizione*, const tipo_pedone_valu*, int32_t, int32_t, int32_t, Senza_traccia);
template int32_t valu_finale(tipo_posizione*, const tipo_pedone_valu*, int32_t, int32_t, int32_t, Con_traccia);

void valutazione(tipo_posizione* P, int minimo, int massimo, uint32_t mossa) {
    tipo_dinamico* D = P->DIN;
    // Nearly every full evaluation reads the pawn slot: let its load run
    // alongside the cache and material lookups.
    __builtin_prefetch(&pedone_zobrist[D->ZobristPedone & (elenco_pedone_numero - 1)]);
    // The cache word is read before the material lookup, which then runs
    // while the word is on its way (no one else writes this thread's cache).
    const uint64_t z = D->Zobrist;
    const uint64_t voce = valu_zobrist_voce(P, z).load(std::memory_order_relaxed);
    int32_t segno;
    const int32_t materiale_valu = materiale_consulta(P, &segno);

    if (!((voce ^ z) & CHIAVE_VALU)) {
        const int32_t v = (int16_t)(voce & 0xffff);
        D->pigro = 0;
        D->valu = v;
        D->valu_posizionale = (P->bianco_en_mossa ? v : -v) - materiale_valu;
        guadagno(P, mossa);
    } else if (!senza_cache(P, minimo, massimo, mossa, z, materiale_valu, segno)) {
        return;
    }
    // A cache hit or a lazy estimate that stands: the attack maps alone, from
    // one inline copy of their pass.
    mobilita_in_linea(P);
}

void valu_parti_testo(const tipo_dinamico* D, char* testo, size_t n) {
    snprintf(testo, n,
             "valu=%d posizionale=%d pietras=0x%02x attacco_bianco=0x%016" PRIx64 " attacco_nero=0x%016" PRIx64
             " bianco_re_scacco=0x%016" PRIx64 " nero_re_scacco=0x%016" PRIx64 " bianco_xray=0x%016" PRIx64
             " nero_xray=0x%016" PRIx64,
             D->valu, D->valu_posizionale, D->pietras, D->attacco_bianco, D->attacco_nero, D->bianco_re_scacco,
             D->nero_re_scacco, D->bianco_xray, D->nero_xray);
}
