/*
 * Turns FEN text into a position and back, and writes moves as text. legge_fen fills the board
 * array, side, rights, en passant square and counters; bitbordo_inizializzazione then derives
 * bitboards, occupancies, material, score and keys from them and checks that the position is
 * possible. Make updates these derived fields move by move, so both must count a piece the same
 * way. UCI_CHESS960 has to be set before reading, since it chooses how the castling field is
 * parsed and where the rook squares come from.
 */
#include "board/posizione.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/arrocco.h"
#include "eval/statico.h"
#include "eval/valu.h"
#include "sistema/errore.h"

tipo_posizione ROOT_POSIZIONE0;
int32_t SEMIMOSSE_PARTITA = 0;

// Returns the next word and leaves *fine on the blank or terminator after it. At the end of the
// text the word is empty, so missing counters read as 0.
std::string fen_parola(const char* p, const char** fine) {
    while (*p && isspace((unsigned char)*p)) p++;
    const char* q = p;
    while (*q && !isspace((unsigned char)*q)) q++;
    *fine = q;
    return std::string(p, q);
}

// Steps over one separator but stays on the terminator, so a short FEN is not read past its end.
const char* fen_oltre(const char* fine) { return *fine ? fine + 1 : fine; }

namespace {

struct tipo_testo_arrocco {
    const char* testo;
    uint8_t arrocco;
};
// The bits are 1 for K, 2 for Q, 4 for k and 8 for q, so "Kq" gives 9. The match is exact: "QK" is
// not found.
const tipo_testo_arrocco TESTI_ARROCCO[16] = {
    {"KQkq", 15}, {"KQq", 11}, {"KQk", 7}, {"KQ", 3}, {"Qkq", 14}, {"Qq", 10}, {"Qk", 6}, {"Q", 2},
    {"Kkq", 13},  {"Kq", 9},   {"Kk", 5},  {"K", 1},  {"kq", 12},  {"q", 8},   {"k", 4},  {"-", 0}};

// The piece code of a FEN letter on square q, 0 for any other character.
int pezzo_fen(char c, int q) {
    // Bishops have one code per square colour. q is a shift count here, so it must be 0 to 63.
    const bool scuro = (QUADRETTI_SCURI >> q) & 1;
    switch (c) {
    case 'P': return pedone_bianco;
    case 'N': return cavallo_bianco;
    case 'K': return re_bianco;
    case 'Q': return donna_bianca;
    case 'R': return torre_bianco;
    case 'B': return scuro ? scuro_bianco : chiaro_bianco;
    case 'p': return pedone_nero;
    case 'n': return cavallo_nero;
    case 'k': return re_nero;
    case 'q': return donna_nera;
    case 'r': return torre_nero;
    case 'b': return scuro ? scuro_nero : chiaro_nero;
    default: return 0;
    }
}

// A Chess960 castling field (the board is read): each letter gives a right
// and its rook's square in P->arrocco.torre, or a TORRE_* mark for the
// validation; malformed text ends the process like the standard field.
uint8_t arrocco960_fen(tipo_posizione* P, const std::string& testo) {
    if (testo == "-") return 0;
    uint8_t diritti = 0;
    for (char c : testo) {
        const bool nero = c >= 'a' && c <= 'z';
        const char u = (char)(nero ? c - 'a' + 'A' : c);
        if (u != 'K' && u != 'Q' && (u < 'A' || u > 'H')) ERRORE_fen("FEN oo %s\n", testo.c_str());
        const int base = nero ? 56 : 0, re = nero ? re_nero : re_bianco, torre = nero ? torre_nero : torre_bianco;
        int kf = -1;
        for (int f = 0; f < 8; f++)
            if (P->qu[base + f] == re) kf = f;
        bool lungo;
        // This mark stays when the king is off its first rank or the letter names the king's own
        // file.
        int q = TORRE_RE_FUORI;
        if (u == 'K' || u == 'Q') {
            lungo = u == 'Q';
            if (kf >= 0) {
                q = TORRE_NESSUNA;
                // The outermost rook on that side of the king.
                for (int f = lungo ? 0 : 7; f != kf; f += lungo ? 1 : -1)
                    if (P->qu[base + f] == torre) {
                        q = base + f;
                        break;
                    }
            }
        } else {
            const int f = u - 'A';
            // With the king on f1, B is long (1 < 5) and H is short. Without a king on the rank
            // the e-file decides, which still gives the right an index.
            lungo = kf >= 0 ? f < kf : f < CE;
            if (kf >= 0 && f != kf) q = base + f;
        }
        // Index 0 to 3 stands for K, Q, k, q: letter h with the king on f8 gives index 2, bit 4
        // and rook square 63.
        const int i = (nero ? 2 : 0) + lungo;
        if (diritti & (1 << i)) ERRORE_fen("FEN oo %s\n", testo.c_str());  // two rooks for one side
        diritti |= (uint8_t)(1 << i);
        P->arrocco.torre[i] = (uint8_t)q;
    }
    return diritti;
}

}  // namespace

uint8_t UCI_CHESS960 = 0;

// Returns the text after the sixth field. The order matters: Chess960 castling and the en passant
// test read the board, the latter also the side to move, and the rebuild needs them all.
const char* legge_fen(tipo_posizione* POSIZIONE, const char* I) {
    tipo_posizione* P = POSIZIONE;
    const char* fine;
    const std::string pezzi = fen_parola(I, &fine);
    memset(P->qu, 0, sizeof P->qu);

    int col = 0, tra = 7;
    for (size_t i = 0;; i++) {
        // Tested before a square is indexed, so a slash that takes the rank to -1 is caught here.
        if (tra < 0 || col > 8) ERRORE_fen("FEN %s col: %d tra: %d\n", pezzi.c_str(), col, tra);
        const char c = pezzi.c_str()[i];
        if (c == 0) break;
        if (col == 8 && c != '/') ERRORE_fen("FEN %s col: %d tra: %d pez: %d\n", pezzi.c_str(), col, tra, c);
        if (c == '/') {
            tra--;
            col = 0;
        } else if (c >= '1' && c <= '8') {
            col += c - '0';
        } else if (int codice = pezzo_fen(c, QUADRETTO(col, tra))) {
            P->qu[QUADRETTO(col, tra)] = (uint8_t)codice;
            col++;
        } else {
            ERRORE_fen("FEN %s col:%d tra:%d pez:%d\n", pezzi.c_str(), col, tra, c);
        }
        // The board ends once the first rank is full; the rest of the word is not read.
        if (tra == 0 && col >= 8) break;
    }

    memset((void*)P->din_iniz, 0, 256 * sizeof(tipo_dinamico));
    P->DIN = P->din_iniz;
    tipo_dinamico* D = P->DIN;

    const std::string lato = fen_parola(fen_oltre(fine), &fine);
    if (lato[0] == 'w') P->bianco_en_mossa = 1;
    else if (lato[0] == 'b') P->bianco_en_mossa = 0;
    else ERRORE_fen("FEN wb %s\n", lato.c_str());

    const std::string arrocco = fen_parola(fen_oltre(fine), &fine);
    if (UCI_CHESS960) {
        D->arrocco = arrocco960_fen(P, arrocco);
    } else {
        bool trovato = false;
        for (const auto& t : TESTI_ARROCCO)
            if (arrocco == t.testo) {
                D->arrocco = t.arrocco;
                trovato = true;
            }
        if (!trovato) ERRORE_fen("FEN oo %s\n", arrocco.c_str());
    }

    const std::string ep = fen_parola(fen_oltre(fine), &fine);
    D->en_passant = 0;
    if (ep != "-") {
        // File plus eight times rank: "e6" gives 4 + 8 * 5 = 44.
        const int e = (ep.c_str()[0] - 'a') + 8 * (ep.c_str()[1] - '1');
        if (e < 0 || e > 63) ERRORE_fen("FEN ep %s\n", ep.c_str());
        // Kept only when a pawn of the side to move can take there, and only
        // when it can be a real target: empty, on the sixth rank (third for
        // Black), with the enemy pawn that just passed it in front.
        const int avanti = P->bianco_en_mossa ? 8 : -8;
        const int mio = P->bianco_en_mossa ? pedone_bianco : pedone_nero;
        const int suo = P->bianco_en_mossa ? pedone_nero : pedone_bianco;
        const bool bersaglio = e != 0 && TRAVERSA(e) == (P->bianco_en_mossa ? T6 : T3) && P->qu[e] == 0 &&
                               P->qu[e - avanti] == suo;
        // For e6 with White to move the passed pawn is on 36 and the takers on 35 or 37. The file
        // tests stop a wrap to the next rank.
        const bool presa = bersaglio && ((COLONNA(e) != CA && P->qu[e - avanti - 1] == mio) ||
                                         (COLONNA(e) != CH && P->qu[e - avanti + 1] == mio));
        // fare_colore sets the square under the same pawn-beside condition. The key includes it,
        // so a position read here and the same one reached by play agree.
        if (presa) D->en_passant = (uint8_t)e;
    }

    const std::string mezze = fen_parola(fen_oltre(fine), &fine);
    D->mossa50 = (uint8_t)strtol(mezze.c_str(), nullptr, 10);
    // The full-move number is kept only for the FEN the engine writes back.
    const long numero = strtol(fen_parola(fen_oltre(fine), &fine).c_str(), nullptr, 10);
    // Half-moves before this position: move 5 with Black to move gives 4 * 2 + 1 = 9. A number out
    // of range counts as move 1.
    SEMIMOSSE_PARTITA = (int32_t)((numero > 1 && numero < 100000 ? numero - 1 : 0) * 2 + !P->bianco_en_mossa);

    bitbordo_inizializzazione(P);
    // The search rebuilds the repetition stack from the game records, so
    // restarting it here only keeps it bounded.
    P->mucchio_altezzo = 0;
    // Needs the key from the rebuild; fare_colore pushes later keys above this slot.
    P->MUCCHIO[0] = D->Zobrist;
    return fen_oltre(fine);
}

// The en passant square and move number come from the caller, not from the record; ep 0 means
// none.
std::string fen_testo(const tipo_posizione* P, int ep, int numero) {
    // Indexed by piece code: both bishop codes share a letter, and the blanks at 0 and 8 are no
    // piece.
    static const char lettere[] = " PNKBBRQ pnkbbrq";
    std::string f;
    for (int r = 7; r >= 0; r--) {
        int vuoti = 0;
        for (int c = 0; c < 8; c++) {
            const int p = P->qu[QUADRETTO(c, r)];
            if (!p) {
                vuoti++;
                continue;
            }
            if (vuoti) f += char('0' + vuoti), vuoti = 0;
            f += lettere[p];
        }
        if (vuoti) f += char('0' + vuoti);
        if (r) f += '/';
    }
    f += P->bianco_en_mossa ? " w " : " b ";
    const int oo = P->DIN->arrocco;
    std::string a;
    // A right off the usual array by its rook's file (Shredder form).
    for (int i = 0; i < 4; i++)
        if (oo & (1 << i))
            a += (P->arrocco.standard & (1 << i)) ? "KQkq"[i]
                                                  : char((i < 2 ? 'A' : 'a') + COLONNA(P->arrocco.torre[i]));
    f += a.empty() ? "-" : a;
    f += ' ';
    if (ep) f += char('a' + COLONNA(ep)), f += char('1' + TRAVERSA(ep));
    else f += '-';
    return f + " " + std::to_string(P->DIN->mossa50) + " " + std::to_string(numero);
}

// Cleared when a rebuild starts and set as its last step, after the checks.
uint8_t bordo_legittimo = 0;

// Reads the board array, side, rights and en passant square, and in Chess960 the rook squares; the
// rest is computed from zero, so old values cannot leak in.
void bitbordo_inizializzazione(tipo_posizione* POSIZIONE) {
    tipo_posizione* P = POSIZIONE;
    tipo_dinamico* D = P->DIN;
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
        // The pawn key takes the pawns here; the kings and rights join it further down.
        if (c == pedone_bianco || c == pedone_nero) D->ZobristPedone ^= ZOBRIST[c][s];
        D->materiale += valu_materiale[c];
        P->bitbordo[c] |= quadretto_fisso[s];
    }
    uint64_t* bb = P->bitbordo;
    bb[occupato_bianco] = bb[occupato_nero] = 0;
    // Codes 1 to 7 are White's men, and the same codes plus 8 are Black's.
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
    verifica(n(re_bianco) == 1, "re bianco != 1");
    verifica(n(re_nero) == 1, "re nero != 1");
    // The limits are the starting men plus eight promotions: 1 + 8 queens, 2 + 8 rooks.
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

    P->occupato_sinistro90 = 0;
    for (uint64_t b = P->occupato_nero_bianco; b; b = bit_libero(b)) P->occupato_sinistro90 |= sinistro90_fisso[BSF(b)];
    // BSF needs a set that is not empty, which the king counts above test first.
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
        for (int i = 0; i < 4; i++) {
            if (!(D->arrocco & (1 << i))) continue;
            const int base = i < 2 ? 0 : 56, t = torre[i];
            const int re = i < 2 ? P->bianco_re_quadretto : P->nero_re_quadretto;
            const bool fuori = t == TORRE_RE_FUORI || TRAVERSA(re) != TRAVERSA(base);
            verifica(!fuori, "arrocco re non tra le torri");
            // The mark is tested before t is used as an index into the board.
            verifica(t != TORRE_NESSUNA && TRAVERSA(t) == TRAVERSA(base) &&
                         P->qu[t] == (i < 2 ? torre_bianco : torre_nero),
                     "arrocco senza torre");
            // Odd indices are the long rights: with the king on f1, a rook on b1 passes as 1 < 5.
            verifica((i & 1) ? COLONNA(t) < COLONNA(re) : COLONNA(t) > COLONNA(re), "arrocco re non tra le torri");
        }
    }
    // Has to come before the keys, which read the chiave table it fills.
    arrocco_schema(P, D->arrocco, torre);

    D->Zobrist ^= P->arrocco.chiave[D->arrocco];
    if (D->en_passant) D->Zobrist ^= zobrist_ep[D->en_passant & 7];
    // Make changes this key for pawns, kings and rights alone, so the base constant stays in it
    // through the game.
    D->ZobristPedone ^= P->arrocco.chiave[D->arrocco] ^ ZOBRIST[re_bianco][P->bianco_re_quadretto] ^
                        ZOBRIST[re_nero][P->nero_re_quadretto] ^ ZOBRIST_PEDONE_BASE;
    if (P->bianco_en_mossa) D->Zobrist ^= zobrist_mossa_bianca;

    // Nothing earlier in this function fills the attack sets that the king test below reads.
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
    // If the side to move already attacks the enemy king, the last move left that king in check.
    if (P->bianco_en_mossa)
        verifica(!(D->attacco_bianco & bb[re_nero]), "bianco cattura re");
    else
        verifica(!(D->attacco_nero & bb[re_bianco]), "nero catture re");
    bordo_legittimo = 1;
}

char* mossa_notazione(uint32_t mossa, char* M) { return mossa_testo(mossa, M, UCI_CHESS960); }

// M needs room for six bytes: four for the squares, a promotion letter and the terminator.
char* mossa_testo(uint32_t mossa, char* M, bool chess960) {
    if ((mossa & 0x7fff) == 0) {
        strcpy(M, "NULL");
        return M;
    }
    // Chess960 castling changes it below: g1 (6) becomes h1 (7), c1 (2) becomes a1 (0).
    int a = mossa & 63;
    // Chess960 text: the usual array's castling too is the king taking its
    // rook (flag_arrocco960 moves are written that way in both modes).
    if (chess960 && MOSSA_ARROCCO(mossa) && (MOSSA_DA(mossa) == E1 || MOSSA_DA(mossa) == E8) &&
        (COLONNA(a) == CG || COLONNA(a) == CC) && TRAVERSA(a) == TRAVERSA(MOSSA_DA(mossa)))
        a += COLONNA(a) == CG ? 1 : -2;
    // Bits 0-5 hold the arrival square and 6-11 the origin: 796 is 12 * 64 + 28, written e2e4.
    sprintf(M, "%c%c%c%c", 'a' + ((mossa >> 6) & 7), '1' + ((mossa >> 9) & 7), 'a' + (a & 7), '1' + ((a >> 3) & 7));
    // Codes 4 to 7 are promotions; the letter replaces the terminator sprintf wrote, so a new one
    // follows.
    if ((mossa & 0x7000) > 0x3fff) {
        M[4] = "nbrq"[((mossa >> 12) & 7) - 4];
        M[5] = 0;
    }
    return M;
}
