/*
 * Gives the front end its output, fatal errors, clock and line input, and sets up positions and
 * writes moves as text. Input passes from descriptor 0 through one static buffer: the poll and the
 * blocking reader share the same test for a complete line, so a line the poll reports is the one
 * the reader then returns. A position is set up in two stages: the caller fills the board, side to
 * move, castling and en passant fields, then bitbordo_inizializzazione derives everything else and
 * ends the process if the result is illegal. partita_nuova follows that same path for the start
 * position.
 */
#include "frontend/utilita.h"

#include <sys/select.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/arrocco.h"
#include "board/posizione.h"
#include "eval/pedone_valu.h"
#include "eval/statico.h"
#include "eval/valu.h"
#include "movegen/mossa_gen.h"
#include "movegen/mossa_scacco.h"
#include "search/Zobrist.h"

uint8_t bordo_legittimo = 0;
uint8_t PARTITA_NUOVA = 0;
int32_t abisso_precedente = 1000;
int32_t radice_rapido = 0;

void TRASMISSIONE(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stdout, fmt, ap);
    va_end(ap);
    fflush(stdout);
}

// Standard output is flushed first so that replies already printed come before the error text.
// _exit skips the usual stdio clean-up, hence the explicit flush of stderr too.
static void errore_con(const char* testa, const char* fmt, va_list ap) {
    fflush(stdout);
    fputs(testa, stderr);
    vfprintf(stderr, fmt, ap);
    fflush(stderr);
    _exit(1);
}

void ERRORE(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    errore_con("*** ERRORE ***\n", fmt, ap);
    va_end(ap);
    // Not reached, since errore_con ends the process; errore_con is not marked [[noreturn]], so
    // this call shows the compiler that control cannot come back.
    _exit(1);
}

void ERRORE_fen(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    errore_con("*** FEN ERR ***\n", fmt, ap);
    va_end(ap);
    _exit(1);
}

int64_t orologio() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
}

// Our own buffer over descriptor 0, so that the poll can see lines that
// arrived in the same read as an earlier one (a "stop" right behind its "go").
// A line of more than RIGA_SIZE - 1 characters (line feed included) is dropped whole, up to and
// including its line feed: acting on a fragment of it could run a command
// nobody sent.
static char ingresso_buf[2 * RIGA_SIZE];
// Unread bytes are those from buf_inizio up to, but not including, buf_fine; equal values mean an
// empty buffer.
static size_t buf_inizio = 0, buf_fine = 0;
static bool fine_ingresso = false;
static bool scartando = false;  // inside an over-long line being dropped

// Reads what descriptor 0 has; blocks only when `aspetta` is true.
static void riempi(bool aspetta) {
    if (fine_ingresso) return;
    // Moves the unread bytes to the front so that the read below gets all the free room in one
    // piece.
    if (buf_inizio > 0) {
        memmove(ingresso_buf, ingresso_buf + buf_inizio, buf_fine - buf_inizio);
        buf_fine -= buf_inizio;
        buf_inizio = 0;
    }
    // With no room left, read would be asked for 0 bytes and return 0, which the loop below would
    // take for the end of input.
    if (buf_fine == sizeof ingresso_buf) return;
    if (!aspetta) {
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(0, &fds);
        struct timeval tv = {0, 0};
        // A zero timeout makes select a pure poll. An error counts as "nothing yet", and the next
        // poll tries again.
        if (select(1, &fds, nullptr, nullptr, &tv) <= 0) return;
    }
    for (;;) {
        ssize_t n = read(0, ingresso_buf + buf_fine, sizeof ingresso_buf - buf_fine);
        if (n > 0) {
            buf_fine += (size_t)n;
            return;
        }
        // A signal only interrupts the read, so it is retried; a return of 0 or any other error
        // ends the input for good.
        if (n < 0 && errno == EINTR) continue;
        fine_ingresso = true;
        return;
    }
}

// Drops an over-long line's leading part; returns true while still inside it.
static bool scarta() {
    while (scartando) {
        char* lf = (char*)memchr(ingresso_buf + buf_inizio, '\n', buf_fine - buf_inizio);
        if (lf) {
            buf_inizio = (size_t)(lf - ingresso_buf) + 1;
            scartando = false;
        } else {
            // No line feed yet: everything buffered belongs to the dropped line, so the buffer is
            // emptied and the state kept for the next read.
            buf_inizio = buf_fine;
            return true;
        }
    }
    return false;
}

// A complete line is in the buffer, or the rest of the input is.
static bool riga_pronta() {
    // Looks for a line feed in the first 65535 unread bytes only. If there is none and at least
    // that many bytes wait, the line is too long: dropping starts and the loop looks again at what
    // follows it. With fewer bytes the line is merely unfinished, and counts as ready only once
    // the input has ended.
    for (;;) {
        if (scarta()) return fine_ingresso;
        size_t n = buf_fine - buf_inizio;
        size_t m = n < (size_t)RIGA_SIZE - 1 ? n : (size_t)RIGA_SIZE - 1;
        if (memchr(ingresso_buf + buf_inizio, '\n', m)) return true;
        if (n >= (size_t)RIGA_SIZE - 1) {
            scartando = true;
            continue;
        }
        return fine_ingresso;
    }
}

// Tests the buffer before reading, so a line already held is reported without a system call.
int interrogativo_ingresso() {
    if (riga_pronta()) return 1;
    riempi(false);
    return riga_pronta() ? 1 : 0;
}

bool leggi_riga(char* riga) {
    while (!riga_pronta()) riempi(true);
    size_t n = buf_fine - buf_inizio;
    if (n == 0) return false;  // end of input, nothing left
    char* inizio = ingresso_buf + buf_inizio;
    char* lf = (char*)memchr(inizio, '\n', n);
    // A last line without a line feed is taken as it is.
    size_t len = lf ? (size_t)(lf - inizio) : n;
    // riga_pronta bounds len to 65534, with or without a line feed, so the text and its closing
    // zero fit in RIGA_SIZE bytes.
    memcpy(riga, inizio, len);
    riga[len] = 0;
    buf_inizio += lf ? len + 1 : len;
    return true;
}

void bitbordo_inizializzazione(tipo_posizione* POSIZIONE) {
    tipo_posizione* P = POSIZIONE;
    tipo_dinamico* D = P->DIN;
    // Stays 0 until every check has passed; cerca_inizializzazione generates legal moves for
    // "searchmoves" only when it is set.
    bordo_legittimo = 0;
    for (auto& b : P->bitbordo) b = 0;
    D->Zobrist = D->ZobristPedone = 0;
    D->materiale = 0;
    D->statico = 0;

    for (int s = 0; s < 64; s++) {
        const int c = P->qu[s];
        if (!c) continue;
        D->statico += statico_valu[c][s];
        D->Zobrist ^= ZOBRIST[c][s];
        if (c == pedone_bianco || c == pedone_nero) D->ZobristPedone ^= ZOBRIST[c][s];
        D->materiale += valu_materiale[c];
        P->bitbordo[c] |= quadretto_fisso[s];
    }
    uint64_t* bb = P->bitbordo;
    bb[occupato_bianco] = bb[occupato_nero] = 0;
    // Codes 1 to 7 are White's pieces and the same codes plus 8 are Black's; entries 0 and 8
    // collect each side's occupancy.
    for (int c = 1; c <= 7; c++) bb[occupato_bianco] |= bb[c], bb[occupato_nero] |= bb[c + 8];
    P->occupato_nero_bianco = bb[occupato_bianco] | bb[occupato_nero];

    // More pieces of a kind than the material index has digits for.
    for (int b = 0; b <= 8; b += 8)
        if (POPCNT(bb[b + donna_bianca]) >= 2 || POPCNT(bb[b + torre_bianco]) >= 3 ||
            POPCNT(bb[b + chiaro_bianco]) >= 2 || POPCNT(bb[b + cavallo_bianco]) >= 3 ||
            POPCNT(bb[b + scuro_bianco]) >= 2)
            D->materiale |= MATERIALE_TRABOCCO;

    auto verifica = [](bool ok, const char* motivo) {
        if (!ok) ERRORE("errore posizionale: %s\n", motivo);
    };
    auto n = [&](int c) { return POPCNT(bb[c]); };
    // The upper limits are the starting count plus eight promotions: 1 + 8 = 9 queens, 2 + 8 = 10
    // rooks or knights. Bishops are kept by square colour, so each kind may reach 1 + 8 = 9, but
    // both together only 10.
    verifica(n(re_bianco) == 1, "re bianco != 1");
    verifica(n(re_nero) == 1, "re nero != 1");
    verifica(n(donna_bianca) <= 9, "donna bianca > 9");
    verifica(n(donna_nera) <= 9, "donna nera > 9");
    verifica(n(torre_bianco) <= 10, "torre bianco > 10");
    verifica(n(torre_nero) <= 10, "torre nero > 10");
    verifica(n(chiaro_bianco) <= 9, "chiaro bianco > 9");
    verifica(n(chiaro_nero) <= 9, "chiaro nero > 9");
    verifica(n(scuro_bianco) <= 9, "scuro bianco > 9");
    verifica(n(scuro_nero) <= 9, "scuro nero > 9");
    verifica(n(chiaro_bianco) + n(scuro_bianco) <= 10, "alfiere bianco > 10");
    verifica(n(chiaro_nero) + n(scuro_nero) <= 10, "alfiere nero > 10");
    verifica(n(cavallo_bianco) <= 10, "cavallo bianco > 10");
    verifica(n(cavallo_nero) <= 10, "cavallo nero > 10");
    verifica(n(pedone_bianco) <= 8, "pedone bianco > 8");
    verifica(n(pedone_nero) <= 8, "pedone nero > 8");
    verifica(n(occupato_bianco) <= 16, "pezzo bianco > 16");
    verifica(n(occupato_nero) <= 16, "pezzo nero > 16");
    verifica(!((bb[pedone_bianco] | bb[pedone_nero]) & 0xff000000000000ffULL), "pedone traversa prima o ottava");

    // The same occupancy in file-major order, which attacco_linea3 reads for file attacks; it must
    // be ready before the evaluation below.
    P->occupato_sinistro90 = 0;
    for (uint64_t b = P->occupato_nero_bianco; b; b = bit_libero(b)) P->occupato_sinistro90 |= sinistro90_fisso[BSF(b)];
    // BSF needs a non-empty set, which the one-king checks above ensure.
    P->bianco_re_quadretto = (uint8_t)BSF(bb[re_bianco]);
    P->nero_re_quadretto = (uint8_t)BSF(bb[re_nero]);

    uint8_t torre[4];
    if (!UCI_CHESS960) {
        // Each right needs its king and its rook at home.
        const struct {
            int diritto, re, torre, codice_re, codice_torre;
        } diritti[4] = {{ooK, E1, H1, re_bianco, torre_bianco},
                        {ooQ, E1, A1, re_bianco, torre_bianco},
                        {ook, E8, H8, re_nero, torre_nero},
                        {ooq, E8, A8, re_nero, torre_nero}};
        bool arrocco_ok = true;
        for (const auto& d : diritti)
            if ((D->arrocco & d.diritto) && (P->qu[d.re] != d.codice_re || P->qu[d.torre] != d.codice_torre))
                arrocco_ok = false;
        verifica(arrocco_ok, "arrocco illegale");
        memcpy(torre, ARROCCO_TORRE_STANDARD, sizeof torre);
    } else {
        // Chess960: the king on its first rank, the short rook on that rank
        // beyond the king towards h, the long one towards a (the rooks come
        // from the FEN, P->arrocco.torre).
        memcpy(torre, P->arrocco.torre, sizeof torre);
        // Right i is White's for 0 and 1, Black's for 2 and 3, and long when odd. For i = 3 the
        // base is 56, so king and rook must stand on the eighth rank, with the rook on a lower
        // file than the king.
        for (int i = 0; i < 4; i++) {
            if (!(D->arrocco & (1 << i))) continue;
            const int base = i < 2 ? 0 : 56, t = torre[i];
            const int re = i < 2 ? P->bianco_re_quadretto : P->nero_re_quadretto;
            const bool fuori = t == TORRE_RE_FUORI || TRAVERSA(re) != TRAVERSA(base);
            verifica(!fuori, "arrocco re non tra le torri");
            // TORRE_NESSUNA is ruled out before t is used as an index into the board.
            verifica(t != TORRE_NESSUNA && TRAVERSA(t) == TRAVERSA(base) &&
                         P->qu[t] == (i < 2 ? torre_bianco : torre_nero),
                     "arrocco senza torre");
            verifica((i & 1) ? COLONNA(t) < COLONNA(re) : COLONNA(t) > COLONNA(re), "arrocco re non tra le torri");
        }
    }
    // Must come before the keys: it lays out the castling data of this game, and the lines below
    // read P->arrocco.chiave from it.
    arrocco_schema(P, D->arrocco, torre);

    D->Zobrist ^= P->arrocco.chiave[D->arrocco];
    if (D->en_passant) D->Zobrist ^= zobrist_ep[D->en_passant & 7];
    // The pawn key also covers both king squares and the castling rights, so positions with equal
    // pawns but different kings or rights get different keys.
    D->ZobristPedone ^= P->arrocco.chiave[D->arrocco] ^ ZOBRIST[re_bianco][P->bianco_re_quadretto] ^
                        ZOBRIST[re_nero][P->nero_re_quadretto] ^ ZOBRIST_PEDONE_BASE;
    if (P->bianco_en_mossa) D->Zobrist ^= zobrist_mossa_bianca;

    // Run here for the attack maps it leaves in DIN, which the king-capture test reads next. The
    // full window is passed as its bounds.
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    // If the side to move already attacks the enemy king, the opponent has left its king in check,
    // which no legal game allows.
    if (P->bianco_en_mossa)
        verifica(!(D->attacco_bianco & bb[re_nero]), "bianco cattura re");
    else
        verifica(!(D->attacco_nero & bb[re_bianco]), "nero catture re");
    bordo_legittimo = 1;
}

void partita_nuova(tipo_posizione* POSIZIONE, bool totale) {
    tipo_posizione* P = POSIZIONE;
    memset(P->qu, 0, sizeof P->qu);
    memset((void*)P->din_iniz, 0, 256 * sizeof(tipo_dinamico));
    P->bianco_en_mossa = 1;
    P->height = 0;
    P->DIN = P->din_iniz;
    // All four rights: 1 + 2 + 4 + 8.
    P->DIN->arrocco = 15;
    memcpy(P->arrocco.torre, ARROCCO_TORRE_STANDARD, sizeof P->arrocco.torre);
    P->DIN->en_passant = 0;
    P->DIN->mossa50 = 0;

    static const uint8_t pezzi[8] = {torre_bianco, cavallo_bianco, scuro_bianco, donna_bianca,
                                     re_bianco,    chiaro_bianco,  cavallo_bianco, torre_bianco};
    for (int f = 0; f < 8; f++) {
        P->qu[QUADRETTO(f, T1)] = pezzi[f];
        P->qu[QUADRETTO(f, T2)] = pedone_bianco;
        P->qu[QUADRETTO(f, T7)] = pedone_nero;
        // Bishops keep their square colour: c8 is light, f8 dark.
        int nero = pezzi[f] + 8;
        if (pezzi[f] == scuro_bianco) nero = chiaro_nero;
        if (pezzi[f] == chiaro_bianco) nero = scuro_nero;
        P->qu[QUADRETTO(f, T8)] = (uint8_t)nero;
    }

    abisso_precedente = 1000;
    PARTITA_NUOVA = 1;
    P->mucchio_altezzo = 0;
    SEMIMOSSE_PARTITA = 0;
    radice_rapido = 0;
    bitbordo_inizializzazione(P);
    // The repetition stack starts with the key of this position, so it can be filled only after
    // the set-up has computed that key.
    P->MUCCHIO[0] = P->DIN->Zobrist;
    if (totale) tavole_pulire();
}

void tavole_pulire() {
    zobrist_libero();
    valu_zobrist_libero();
    storia_reset();
    guadagno_reset();
    pedone_reset();
}

char* mossa_notazione(uint32_t mossa, char* M) { return mossa_testo(mossa, M, UCI_CHESS960); }

char* mossa_testo(uint32_t mossa, char* M, bool chess960) {
    // Only the low 15 bits are tested, so the marker bit alone still gives "NULL".
    if ((mossa & 0x7fff) == 0) {
        strcpy(M, "NULL");
        return M;
    }
    // In Chess960 text the adjustment below turns the king's target into the rook's square: g1 (6)
    // + 1 = h1 (7), c1 (2) - 2 = a1 (0).
    int a = mossa & 63;
    // Chess960 text: the usual array's castling too is the king taking its
    // rook (flag_arrocco960 moves are written that way in both modes).
    if (chess960 && MOSSA_ARROCCO(mossa) && (MOSSA_DA(mossa) == E1 || MOSSA_DA(mossa) == E8) &&
        (COLONNA(a) == CG || COLONNA(a) == CC) && TRAVERSA(a) == TRAVERSA(MOSSA_DA(mossa)))
        a += COLONNA(a) == CG ? 1 : -2;
    // For e2 to e4 the move is 12 * 64 + 28 = 796: origin 12 gives file 4 and rank 1, "e2", and
    // target 28 gives file 4 and rank 3, "e4". sprintf puts the closing zero in M[4].
    sprintf(M, "%c%c%c%c", 'a' + ((mossa >> 6) & 7), '1' + ((mossa >> 9) & 7), 'a' + (a & 7), '1' + ((a >> 3) & 7));
    // Promotion codes 4 to 7 become indices 0 to 3 of "nbrq", so 0x7000 gives 'q'. The letter
    // overwrites the closing zero, so a new one goes into M[5]; that is why M needs 6 bytes.
    if ((mossa & 0x7000) > 0x3fff) {
        M[4] = "nbrq"[((mossa >> 12) & 7) - 4];
        M[5] = 0;
    }
    return M;
}
