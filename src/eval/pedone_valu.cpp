#include "eval/pedone_valu.h"

#include <cstdlib>
#include <cstring>

#include "eval/valu_traccia.h"
#include "sistema/memoria.h"

tipo_rifugio_uragano RIF_URA[8];
tipo_pedone_casella* pedone_zobrist = nullptr;
uint64_t elenco_pedone_numero = 65536;

namespace {

// ---------------------------------------------------------------- hash storage
static_assert(std::atomic<uint64_t>::is_always_lock_free, "slot words must be plain words");
static_assert(sizeof(tipo_pedone_casella) == 32, "a slot is 32 bytes");

constexpr uint64_t CASELLE_PER_MB = 32768;
// Kept for the case that not even one megabyte can be allocated: the
// evaluation never runs without a table.
tipo_pedone_casella RISERVA[CASELLE_PER_MB];
// The table's own mapping: a resize gives the old table back to the system
// at once, where a freed heap block of this size could stay resident for good.
tipo_memoria tavola;

// ---------------------------------------------------------------- constants
constexpr uint8_t RIF_BORDO[8] = {30, 0, 5, 15, 20, 25, 25, 25};
constexpr uint8_t RIF_MEZZO[8] = {55, 0, 15, 40, 50, 55, 55, 55};
constexpr uint8_t RIF_CENTRO[8] = {30, 0, 10, 20, 25, 30, 30, 30};
constexpr uint8_t URA_BORDO[8] = {5, 0, 35, 15, 5, 0, 0, 0};
constexpr uint8_t URA_MEZZO[8] = {10, 0, 50, 20, 10, 0, 0, 0};
constexpr uint8_t URA_CENTRO[8] = {10, 0, 50, 20, 10, 0, 0, 0};
// Shelter and storm rows are the same for every king file; only the long
// diagonal's weights differ, by king file a/h, b/g, c/f, d/e.
constexpr uint8_t RIF_DIAG[4][8] = {
    {10, 0, 2, 4, 6, 8, 10, 10},
    {8, 0, 2, 4, 6, 7, 8, 8},
    {6, 0, 2, 3, 4, 5, 6, 6},
    {4, 0, 1, 2, 3, 4, 4, 4},
};

// By relative rank of the pawn.
constexpr int32_t pedone_libero_valu[8] = {0, 0, 0, S(10, 10), S(20, 25), S(40, 50), S(60, 75), 0};
constexpr int32_t pedone_libero_valu_protetto[8] = {0, 0, 0, 0, S(5, 10), S(10, 15), S(15, 25), 0};
constexpr int32_t pedone_libero_valu_ampio[8] = {0, 0, 0, 0, S(2, 5), S(5, 10), S(10, 20), 0};
constexpr int32_t pedone_libero_valu_connesso[8] = {0, 0, 0, 0, S(5, 10), S(10, 15), S(20, 30), 0};
constexpr int32_t pedone_candidato_valu[8] = {0, 0, 0, S(5, 5), S(10, 12), S(20, 25), 0, 0};
constexpr int32_t mio_re_pedone_distanza[8] = {0, 0, 0, 1, 2, 3, 5, 0};
constexpr int32_t mitu_re_pedone_distanza[8] = {0, 0, 0, 2, 4, 6, 10, 0};

constexpr uint8_t pedone_bloccato_valu[64] = {
    0, 0, 0, 0, 0, 0, 0, 0,
    1, 1, 2, 2, 2, 2, 1, 1,
    1, 2, 3, 3, 3, 3, 2, 1,
    1, 2, 3, 5, 5, 3, 2, 1,
    1, 2, 3, 5, 5, 3, 2, 1,
    1, 2, 3, 3, 3, 3, 2, 1,
    1, 1, 2, 2, 2, 2, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0};

constexpr uint8_t conto_moltiplicatore[9] = {6, 5, 4, 3, 2, 1, 0, 0, 0};
constexpr uint8_t opposto_moltiplicatore[9] = {6, 5, 4, 3, 2, 1, 0, 0, 0};

constexpr uint64_t CHIARI = 0x55aa55aa55aa55aaULL;
constexpr uint64_t COLONNA_A = 0x0101010101010101ULL;
constexpr uint64_t COLONNA_H = COLONNA_A << 7;
constexpr uint64_t TRAVERSE_2_7 = 0x00ffffffffffff00ULL;

constexpr int assoluto(int x) { return x < 0 ? -x : x; }

// Bit f set when file f holds a square of b.
int colonne(uint64_t b) {
    b |= b >> 32;
    b |= b >> 16;
    b |= b >> 8;
    return (int)(b & 0xff);
}

// Squares attacked by the pawns b of colour C.
template <Colore C>
uint64_t attacchi_pedoni(uint64_t b) {
    if constexpr (C == BIANCO) return ((b & ~COLONNA_A) << 7) | ((b & ~COLONNA_H) << 9);
    else return ((b & ~COLONNA_A) >> 9) | ((b & ~COLONNA_H) >> 7);
}

// King-to-square distance, ranks weighing double when the square lies on the
// side of the king towards which pawns of colour C run.
template <Colore C>
constexpr int distanza_calcolata(int K, int s) {
    const bool avanti = C == BIANCO ? s >= K : s <= K;
    const int w = avanti ? 6 : 3;
    const int dr = w * assoluto(TRAVERSA(s) - TRAVERSA(K));
    const int df = 6 * assoluto(COLONNA(s) - COLONNA(K));
    return dr > df ? dr : df;
}
// The same distances looked up: the pawn pass takes two of them per pawn.
struct Distanze {
    uint8_t d[2][64][64];
};
constexpr Distanze distanze_fa() {
    Distanze t{};
    for (int K = 0; K < 64; K++)
        for (int s = 0; s < 64; s++) {
            t.d[BIANCO][K][s] = (uint8_t)distanza_calcolata<BIANCO>(K, s);
            t.d[NERO][K][s] = (uint8_t)distanza_calcolata<NERO>(K, s);
        }
    return t;
}
constexpr Distanze DISTANZE = distanze_fa();

template <Colore C>
inline int distanza(int K, int s) {
    return DISTANZE.d[C][K][s];
}

// ---------------------------------------------------------------- shelter
template <Colore C>
int re_periglio(const tipo_posizione* P, int q) {
    using L = Lato<C>;
    const tipo_rifugio_uragano& Z = RIF_URA[q & 7];
    // Pawns behind the king give no shelter.
    const uint64_t noi = P->bitbordo[L::pedone] &
                         (L::bianco ? non_anteriore_nero[TRAVERSA(q)] : non_anteriore_bianco[TRAVERSA(q)]);
    const uint64_t loro = P->bitbordo[L::pedone_loro];
    // Relative rank of the pawn of b nearest to this side's first rank, 0 if none.
    auto vicino = [](uint64_t b) -> int {
        if (!b) return 0;
        return L::bianco ? TRAVERSA(BSF(b)) : 7 - TRAVERSA(BSR(b));
    };
    const int rb = vicino(noi & Z.BORDO), rm = vicino(noi & Z.MEZZO), rc = vicino(noi & Z.CENTRO);
    int v = Z.rifugio_bordo[rb] + Z.rifugio_mezzo[rm] + Z.rifugio_centro[rc];
    if (v == Z.zero) v = Z.valu_zero;
    v += Z.RIFdiag[vicino(noi & diagonale_lungo[q])];
    // An enemy pawn right in front of the own pawn is blocked: half the storm.
    const int eb = vicino(loro & Z.BORDO), em = vicino(loro & Z.MEZZO), ec = vicino(loro & Z.CENTRO);
    v += eb == rb + 1 ? Z.uragano_bordo[eb] >> 1 : Z.uragano_bordo[eb];
    v += em == rm + 1 ? Z.uragano_mezzo[em] >> 1 : Z.uragano_mezzo[em];
    v += ec == rc + 1 ? Z.uragano_centro[ec] >> 1 : Z.uragano_centro[ec];
    return v;
}

// ---------------------------------------------------------------- pawn structure
struct Accumulo {
    int32_t v = 0;
    int min_re_bianco = 30000, min_re_nero = 30000;
};

// Tr records each term for the trace (valu_traccia.h); the search's records nothing.
template <Colore C, class Tr>
void pedoni(const tipo_posizione* P, tipo_pedone_valu* R, Accumulo& A, Tr tr) {
    using L = Lato<C>;
    constexpr bool B = L::bianco;
    const uint64_t noi = P->bitbordo[L::pedone], loro = P->bitbordo[L::pedone_loro];
    const int re_noi = B ? P->bianco_re_quadretto : P->nero_re_quadretto;
    const int re_loro = B ? P->nero_re_quadretto : P->bianco_re_quadretto;
    int32_t v = 0;
    uint64_t liberi = 0;  // own pawns already scored as passed
    // Counted here and stored once: a byte store into the record could
    // alias anything and would force every value to be read again.
    unsigned chiaro = 0, scuro = 0, linee = 0;
    int min_bianco = A.min_re_bianco, min_nero = A.min_re_nero;

    for (uint64_t T = noi; T; T = bit_libero(T)) {
        const int b = BSF(T);
        const int r = TRAVERSA(b), f = COLONNA(b);
        const int rr = B ? r : 7 - r;

        const int db = distanza<C>(P->bianco_re_quadretto, b), dn = distanza<C>(P->nero_re_quadretto, b);
        if (db < min_bianco) min_bianco = db;
        if (dn < min_nero) min_nero = dn;

        // A pawn blocked by an enemy pawn fixes its square colour twice.
        int peso = pedone_bloccato_valu[b];
        // (Off the board the shift leaves nothing.)
        if (loro & (B ? quadretto_fisso[b] << 8 : quadretto_fisso[b] >> 8)) peso *= 2;
        if (CHIARI & quadretto_fisso[b]) chiaro += peso;
        else scuro += peso;

        const uint64_t avanti_r = B ? non_anteriore_nero[r] : non_anteriore_bianco[r];
        if ((noi & ovest2[b]) && !(noi & pila_colonna[f - 1] & avanti_r)) v -= tr.meno(C, VT_STRUTTURA, S(1, 2));

        const uint64_t diag_davanti = B ? attaco_pedone_nero[b] : attaco_pedone_bianco[b];
        const uint64_t diag_dietro = B ? attaco_pedone_bianco[b] : attaco_pedone_nero[b];
        const bool doppio = (noi & DOPPIO[b]) != 0;
        const bool isolato = (noi & colonna_isolata[f]) == 0;
        // Backward: no neighbour at its rank or behind, and the square where it
        // would first meet a neighbour is attacked by an enemy pawn.
        auto arretrato = [&]() -> bool {
            if (noi & (B ? pedone_protetto_bianco[b] : pedone_protetto_nero[b])) return false;
            // Off the board no enemy pawn can attack it (only for pawns on
            // their last rank, which a set-up position never has).
            auto fuori = [](int q) { return q < 0 || q > 63; };
            int c = b + L::avanti;
            if (fuori(c)) return false;
            if (!(noi & diag_davanti)) {
                const bool vicino = (noi & (B ? attaco_pedone_nero[c] : attaco_pedone_bianco[c])) != 0;
                c += vicino ? L::avanti : 2 * L::avanti;
                if (fuori(c)) return false;
            }
            return (loro & (B ? attaco_pedone_nero[c] : attaco_pedone_bianco[c])) != 0;
        };

        if ((noi | loro) & (B ? colonna_aperta_bianca[b] : colonna_aperta_nera[b])) {
            if (doppio) {
                v -= tr.meno(C, VT_STRUTTURA, S(2, 4));
                if (isolato) v -= tr.meno(C, VT_STRUTTURA, S(2, 4));
            }
            if (isolato) v -= tr.meno(C, VT_STRUTTURA, S(5, 8));
            else if (arretrato()) v -= tr.meno(C, VT_STRUTTURA, S(5, 5));
            continue;
        }
        if (doppio) {
            v -= tr.meno(C, VT_STRUTTURA, S(4, 8));
            if (isolato) v -= tr.meno(C, VT_STRUTTURA, S(6, 10));
        }
        if (isolato) v -= tr.meno(C, VT_STRUTTURA, S(15, 20));
        else if (arretrato()) v -= tr.meno(C, VT_STRUTTURA, S(10, 15));

        const uint64_t S_ = loro & (B ? pedone_libero_bianco[b] : pedone_libero_nero[b]);
        if (S_) {
            if (S_ & ~diag_davanti) {
                v += tr.piu(C, VT_LIBERI, pedone_candidato_valu[rr]);
                continue;
            }
            if (POPCNT(loro & diag_davanti) > POPCNT(noi & diag_dietro)) {
                v += tr.piu(C, VT_LIBERI, pedone_candidato_valu[rr]);
                continue;
            }
        }

        int32_t p = pedone_libero_valu[rr];
        if (noi & diag_dietro) p += pedone_libero_valu_protetto[rr];
        if (!(loro & colonnas_sinistras[f]) || !(loro & colonnas_rettas[f])) p += pedone_libero_valu_ampio[rr];
        uint64_t compagni = liberi & pedone_connesso[b];
        for (int k = 0; k < 2 && compagni; k++, compagni = bit_libero(compagni)) {
            const int o = BSF(compagni);
            p += pedone_libero_valu_connesso[rr] + pedone_libero_valu_connesso[B ? TRAVERSA(o) : 7 - TRAVERSA(o)];
        }
        liberi |= quadretto_fisso[b];
        linee |= 1u << f;
        v += tr.piu(C, VT_LIBERI, p);

        if (B ? b >= 24 : b <= 39) {
            const int c = b + L::avanti;
            v += tr.piu(C, VT_LIBERI, distanza<C>(re_loro, c) * mitu_re_pedone_distanza[rr]);
            v -= tr.meno(C, VT_LIBERI, distanza<C>(re_noi, c) * mio_re_pedone_distanza[rr]);
        }
    }
    A.v += B ? v : -v;
    A.min_re_bianco = min_bianco;
    A.min_re_nero = min_nero;
    (B ? R->bianco_pedone_chiaro : R->nero_pedone_chiaro) = (uint8_t)chiaro;
    (B ? R->bianco_pedone_scuro : R->nero_pedone_scuro) = (uint8_t)scuro;
    (B ? R->bianco_pedone_libero_linea : R->nero_pedone_libero_linea) = (uint8_t)linee;
}

}  // namespace

// ---------------------------------------------------------------- hash
int pedone_zobrist_inizializzazione(int64_t mb) {
    if (mb > 1024) mb = 1024;
    // Out of range and non-numeric values keep the smallest table.
    if (mb < 1) mb = 1;
    int64_t p = 1;
    while (p * 2 <= mb) p *= 2;
    // When memory is short, the largest table that fits.
    constexpr size_t MB = CASELLE_PER_MB * sizeof(tipo_pedone_casella);
    p = (int64_t)(memoria_dimensiona(&tavola, MB * (size_t)p, MB) / MB);
    pedone_zobrist = p ? (tipo_pedone_casella*)tavola.base : RISERVA;
    if (!p) p = 1;
    elenco_pedone_numero = CASELLE_PER_MB * (uint64_t)p;
    if (pedone_zobrist == RISERVA) pedone_reset();
    return (int)p;
}

void pedone_reset() {
    if (pedone_zobrist == tavola.base) {
        memoria_azzera(&tavola);
        return;
    }
    for (uint64_t i = 0; i < elenco_pedone_numero; i++)
        for (auto& w : pedone_zobrist[i].parola) w.store(0, std::memory_order_relaxed);
}

void pedone_prepara() { memoria_popola(&tavola); }

static void pedone_conserva(const tipo_pedone_valu* R) {
    tipo_pedone_casella& c = pedone_zobrist[R->ZobristPedone & (elenco_pedone_numero - 1)];
    uint64_t w[4];
    memcpy(w, R, sizeof w);
    for (int i = 1; i < 4; i++) c.parola[i].store(w[i], std::memory_order_relaxed);
    c.parola[0].store(w[0] ^ w[1] ^ w[2] ^ w[3], std::memory_order_relaxed);
}

// ---------------------------------------------------------------- shelter tables
void pedone_inizializzazione() {
    static const int MEZZO[8] = {1, 1, 2, 3, 4, 5, 6, 6};
    for (int i = 0; i < 8; i++) {
        tipo_rifugio_uragano& Z = RIF_URA[i];
        const int m = MEZZO[i], s = i <= 3 ? 1 : -1;
        Z.BORDO = pila_colonna[m - s];
        Z.MEZZO = pila_colonna[m];
        Z.CENTRO = pila_colonna[m + s];
        memcpy(Z.rifugio_bordo, RIF_BORDO, 8);
        memcpy(Z.rifugio_mezzo, RIF_MEZZO, 8);
        memcpy(Z.rifugio_centro, RIF_CENTRO, 8);
        memcpy(Z.uragano_bordo, URA_BORDO, 8);
        memcpy(Z.uragano_mezzo, URA_MEZZO, 8);
        memcpy(Z.uragano_centro, URA_CENTRO, 8);
        memcpy(Z.RIFdiag, RIF_DIAG[i <= 3 ? i : 7 - i], 8);
        Z.zero = (uint8_t)(Z.rifugio_mezzo[1] + Z.rifugio_bordo[1] + Z.rifugio_centro[1]);
        Z.valu_zero = 10;
    }
}

int re_bianco_periglio(const tipo_posizione* POSIZIONE, int re_bianco_qu) {
    return re_periglio<BIANCO>(POSIZIONE, re_bianco_qu);
}
int re_nero_periglio(const tipo_posizione* POSIZIONE, int re_nero_qu) {
    return re_periglio<NERO>(POSIZIONE, re_nero_qu);
}

// ---------------------------------------------------------------- the record
template <class Tr>
void valutazione_pedone(tipo_posizione* POSIZIONE, tipo_pedone_valu* RISU, Tr tr) {
    const tipo_posizione* P = POSIZIONE;
    const uint64_t WP = P->bitbordo[pedone_bianco], BP = P->bitbordo[pedone_nero];
    const int WK = P->bianco_re_quadretto, BK = P->nero_re_quadretto;
    const uint8_t arrocco = P->DIN->arrocco;
    tipo_pedone_valu* R = RISU;

    Accumulo A;
    // One island per group of adjacent pawn files.
    const int cb = colonne(WP), cn = colonne(BP);
    // White's terms are added, Black's subtracted.
    A.v -= tr.meno(BIANCO, VT_STRUTTURA, 3 * POPCNT((uint64_t)(cb & ~(cb << 1))));
    A.v += tr.meno(NERO, VT_STRUTTURA, 3 * POPCNT((uint64_t)(cn & ~(cn << 1))));

    pedoni<BIANCO>(P, R, A, tr);
    pedoni<NERO>(P, R, A, tr);
    int32_t v = A.v;

    if (WP | BP) v += tr.meno(NERO, VT_ATTIVITA_RE, A.min_re_nero) - tr.meno(BIANCO, VT_ATTIVITA_RE, A.min_re_bianco);

    // Enemy pawns without pawn cover next to a king.
    if (attaco_re[WK] & BP & ~attacchi_pedoni<NERO>(BP)) v += tr.piu(BIANCO, VT_RE, 5);
    if (attaco_re[BK] & WP & ~attacchi_pedoni<BIANCO>(WP)) v -= tr.piu(NERO, VT_RE, 5);

    if (arrocco & ooK) v += tr.piu(BIANCO, VT_RE, S(5, 0));
    if (arrocco & ooQ) v += tr.piu(BIANCO, VT_RE, S(5, 0));
    if (arrocco & ook) v -= tr.piu(NERO, VT_RE, S(5, 0));
    if (arrocco & ooq) v -= tr.piu(NERO, VT_RE, S(5, 0));
    R->puntos = (uint32_t)v;

    // A king that may still castle is as safe as the castled king, a bit less.
    int d = re_bianco_periglio(P, WK);
    if (arrocco & ooK) { int t = re_bianco_periglio(P, G1) + 5; if (t < d) d = t; }
    if (arrocco & ooQ) { int t = re_bianco_periglio(P, C1) + 5; if (t < d) d = t; }
    R->bianco_re_periglio = (uint32_t)d << 16;
    d = re_nero_periglio(P, BK);
    if (arrocco & ook) { int t = re_nero_periglio(P, G8) + 5; if (t < d) d = t; }
    if (arrocco & ooq) { int t = re_nero_periglio(P, C8) + 5; if (t < d) d = t; }
    R->nero_re_periglio = (uint32_t)d << 16;

    const int fb = colonne(WP & TRAVERSE_2_7), fn = colonne(BP & TRAVERSE_2_7);
    R->bianco_pedone_linea_conteggio = (uint8_t)POPCNT((uint64_t)fb);
    R->nero_pedone_linea_conteggio = (uint8_t)POPCNT((uint64_t)fn);
    R->aperto_colonna_conteggio = (uint8_t)(8 - POPCNT((uint64_t)(fb | fn)));

    R->bianco_patta_numero = (uint8_t)(conto_moltiplicatore[POPCNT((uint64_t)fb)] *
                                       opposto_moltiplicatore[POPCNT((uint64_t)(fb & ~fn))]);
    R->nero_patta_numero = (uint8_t)(conto_moltiplicatore[POPCNT((uint64_t)fn)] *
                                     opposto_moltiplicatore[POPCNT((uint64_t)(fn & ~fb))]);

    R->ZobristPedone = P->DIN->ZobristPedone;
    pedone_conserva(R);
}

template void valutazione_pedone(tipo_posizione*, tipo_pedone_valu*, Senza_traccia);
template void valutazione_pedone(tipo_posizione*, tipo_pedone_valu*, Con_traccia);
