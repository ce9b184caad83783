#include "search/Zobrist.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "sistema/errore.h"
#include "sistema/memoria.h"

tipo_zobrist* elenco_zobrist = nullptr;
uint64_t zobrist_dimensione = 0;
uint64_t elenco_celare = 0;
tipo_zobrist_pv elenco_zobrist_pv[ZOBRIST_PV_SIZE];
bool zobrist_inizializzazione_pietra = false;
Rilassato<uint64_t> ANNI;

// The main table's mapping.
static tipo_memoria tavola;

static_assert(std::is_trivially_destructible<tipo_zobrist>::value, "table entries are never destroyed");

// Largest request honoured; the UCI option advertises the same maximum.
constexpr int ZOBRIST_MB_MASSIMO = 16384;

static uint8_t anni_ora() { return (uint8_t)(uint64_t)ANNI; }

// Depths are kept in 8 bits.
static uint8_t abisso_8(int abisso) { return (uint8_t)(abisso > 255 ? 255 : abisso < 0 ? 0 : abisso); }

static void pv_libero() {
    // Only between searches: no other thread touches the table now.
    memset((void*)elenco_zobrist_pv, 0, sizeof elenco_zobrist_pv);
}

static uint64_t mb_byte(int p) { return (uint64_t)1 << (p + 20); }

int inizializzazione_zobrist(int64_t mb) {
    ANNI = 0;
    if (mb < 1) mb = 1;
    if (mb > ZOBRIST_MB_MASSIMO) mb = ZOBRIST_MB_MASSIMO;
    // A size that cannot be mapped falls back to the next smaller one.
    const size_t byte = memoria_dimensiona(&tavola, mb_byte(BSR((uint64_t)mb)), mb_byte(0));
    if (!byte) ERRORE("memoria: transposition table\n");
    zobrist_dimensione = byte / sizeof(tipo_zobrist);
    elenco_celare = zobrist_dimensione - 4;
    elenco_zobrist = new (tavola.base) tipo_zobrist[zobrist_dimensione];
    zobrist_inizializzazione_pietra = true;
    pv_libero();
    ANNI = 0;
    return (int)(byte >> 20);
}

void zobrist_libero() {
    // Only between searches: no other thread touches the tables now.
    memoria_azzera(&tavola);
    pv_libero();
    ANNI = 0;
}

void zobrist_prepara() { memoria_popola(&tavola); }

void anno_incremento() { ANNI = ((uint64_t)ANNI + 1) & 255; }

// ---------------------------------------------------------------- stores

static int abisso_massimo(const tipo_zobrist* e) {
    const int a = e->abisso_alto, b = e->abisso_basso;
    return a > b ? a : b;
}

static void scrivere(tipo_zobrist* e, uint32_t controllo, uint8_t pietras, int abisso_alto, int abisso_basso,
                     int valu_alta, int valu_bassa, uint32_t mossa) {
    e->zobrist = controllo;
    e->pietras = pietras;
    e->anni = anni_ora();
    e->abisso_alto = abisso_8(abisso_alto);
    e->abisso_basso = abisso_8(abisso_basso);
    e->valu_bassa = (int16_t)valu_bassa;
    e->valu_alta = (int16_t)valu_alta;
    e->mossa = (uint16_t)(mossa & 0x7fff);
    e->_2 = 0;
}

// The scan every store makes of the position's bucket: the first entry
// holding the position that `aggiorna` updates in place ends the store
// (nullptr); otherwise the entry to replace, the highest zobrist_punteggio,
// the first of equals.
template <class Aggiorna>
static inline tipo_zobrist* scansione(tipo_zobrist* e, uint32_t controllo, Aggiorna aggiorna) {
    tipo_zobrist* vittima = e;
    int peggiore = -1;
    for (int i = 0; i < 4; i++, e++) {
        if (e->zobrist == controllo && aggiorna(e)) return nullptr;
        const int s = zobrist_punteggio(e->anni, abisso_massimo(e));
        if (s > peggiore) {
            peggiore = s;
            vittima = e;
        }
    }
    return vittima;
}

// One bound store for both bounds. `ALTO` picks the upper bound (no move)
// or the lower bound with its move. `speciale` selects the all-node rules for
// a lower bound, the cut-node rules for an upper one: an entry is updated in
// place only when that bound is absent or itself from such a node, and the
// bound gets its node flag; otherwise an exact entry is never touched.
template <bool ALTO, bool speciale>
static void limite_generico(uint64_t Z, uint32_t mossa, int abisso, int valu) {
    constexpr uint8_t LIMITE = ALTO ? ZOBRIST_ALTO : ZOBRIST_BASSO;
    constexpr uint8_t NODO = ALTO ? ZOBRIST_ALTO_TAGLIATO : ZOBRIST_BASSO_TOTALE;
    const uint32_t controllo = zobrist_controllo(Z);
    tipo_zobrist* vittima = scansione(zobrist_secchio(Z), controllo, [&](tipo_zobrist* e) {
        const int profondo = ALTO ? e->abisso_alto : e->abisso_basso;
        const uint8_t pietras = e->pietras;
        const bool ammesso = speciale ? (profondo == 0 || (pietras & NODO)) : !(pietras & ZOBRIST_PRECISO);
        if (!ammesso || abisso < profondo) return false;
        if constexpr (ALTO) {
            e->abisso_alto = abisso_8(abisso);
            e->valu_alta = (int16_t)valu;
        } else {
            e->abisso_basso = abisso_8(abisso);
            e->mossa = (uint16_t)(mossa & 0x7fff);
            e->valu_bassa = (int16_t)valu;
        }
        e->pietras = speciale ? (uint8_t)(pietras | LIMITE | NODO) : (uint8_t)((pietras | LIMITE) & ~NODO);
        e->anni = anni_ora();
        return true;
    });
    if (!vittima) return;
    if constexpr (ALTO)
        scrivere(vittima, controllo, speciale ? LIMITE | NODO : LIMITE, abisso, 0, valu, 0, 0);
    else
        scrivere(vittima, controllo, speciale ? LIMITE | NODO : LIMITE, 0, abisso, 0, valu, mossa);
}

void Zobrist_basso(uint64_t Z, uint32_t mossa, int abisso, int valu) { limite_generico<false, false>(Z, mossa, abisso, valu); }

void Zobrist_alto(uint64_t Z, int abisso, int valu) { limite_generico<true, false>(Z, 0, abisso, valu); }

void Zobrist_basso_totale(tipo_posizione* POSIZIONE, uint32_t mossa, int abisso, int valu) {
    limite_generico<false, true>(POSIZIONE->DIN->Zobrist, mossa, abisso, valu);
}

void Zobrist_alto_tagliato(tipo_posizione* POSIZIONE, int abisso, int valu) {
    limite_generico<true, true>(POSIZIONE->DIN->Zobrist, 0, abisso, valu);
}

static void preciso_pv(uint64_t Z, uint32_t mossa, int abisso, int valu) {
    tipo_zobrist_pv* e = zobrist_pv_secchio(Z);
    tipo_zobrist_pv* vittima = e;
    int peggiore = -1;
    for (int i = 0; i < 4; i++, e++) {
        if (e->zobrist == Z) {
            vittima = e;
            break;
        }
        const int s = zobrist_punteggio(e->anni, e->abisso);
        if (s > peggiore) {
            peggiore = s;
            vittima = e;
        }
    }
    vittima->zobrist = Z;
    vittima->abisso = abisso_8(abisso);
    vittima->valu = valu;
    vittima->mossa = (uint16_t)(mossa & 0x7fff);
    vittima->anni = anni_ora();
}

void Zobrist_preciso(tipo_posizione* POSIZIONE, uint32_t mossa, int abisso, int valu, int PIETRAS) {
    const uint64_t Z = POSIZIONE->DIN->Zobrist;
    preciso_pv(Z, mossa, abisso, valu);

    tipo_zobrist* secchio = zobrist_secchio(Z);
    const uint32_t controllo = zobrist_controllo(Z);
    tipo_zobrist* vittima = scansione(secchio, controllo, [&](tipo_zobrist* e) {
        if (abisso_massimo(e) > abisso) return false;
        scrivere(e, controllo, (uint8_t)PIETRAS, abisso, abisso, valu, valu, mossa);
        // Later copies of the same position are now stale: empty them
        // and age them half a cycle so they are replaced early.
        for (tipo_zobrist* d = e + 1; d < secchio + 4; d++) {
            if (d->zobrist == controllo && d->abisso_alto <= abisso && d->abisso_basso <= abisso) {
                scrivere(d, 0, 0, 0, 0, 0, 0, 0);
                d->anni = (uint8_t)(anni_ora() ^ 0x80);
            }
        }
        return true;
    });
    if (!vittima) return;
    scrivere(vittima, controllo, (uint8_t)PIETRAS, abisso, abisso, valu, valu, mossa);
}
