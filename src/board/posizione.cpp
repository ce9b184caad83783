#include "board/posizione.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/mossa_fare.h"
#include "eval/mobilita.h"
#include "frontend/utilita.h"
#include "movegen/mossa_gen.h"
#include "movegen/mossa_scacco.h"

int32_t SEMIMOSSE_PARTITA = 0;

namespace {

// The word starting at p after any white space; `fine` gets its end.
std::string parola(const char* p, const char** fine) {
    while (*p && isspace((unsigned char)*p)) p++;
    const char* q = p;
    while (*q && !isspace((unsigned char)*q)) q++;
    *fine = q;
    return std::string(p, q);
}

// One character past the end of a word, unless the text ends there.
const char* oltre(const char* fine) { return *fine ? fine + 1 : fine; }

struct tipo_testo_arrocco {
    const char* testo;
    uint8_t arrocco;
};
const tipo_testo_arrocco TESTI_ARROCCO[16] = {
    {"KQkq", 15}, {"KQq", 11}, {"KQk", 7}, {"KQ", 3}, {"Qkq", 14}, {"Qq", 10}, {"Qk", 6}, {"Q", 2},
    {"Kkq", 13},  {"Kq", 9},   {"Kk", 5},  {"K", 1},  {"kq", 12},  {"q", 8},   {"k", 4},  {"-", 0}};

// The piece code of a FEN letter on square q, 0 for any other character.
int pezzo_fen(char c, int q) {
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
            lungo = kf >= 0 ? f < kf : f < CE;
            if (kf >= 0 && f != kf) q = base + f;
        }
        const int i = (nero ? 2 : 0) + lungo;
        if (diritti & (1 << i)) ERRORE_fen("FEN oo %s\n", testo.c_str());  // two rooks for one side
        diritti |= (uint8_t)(1 << i);
        P->arrocco.torre[i] = (uint8_t)q;
    }
    return diritti;
}

}  // namespace

uint8_t UCI_CHESS960 = 0;

const char* legge_fen(tipo_posizione* POSIZIONE, const char* I) {
    tipo_posizione* P = POSIZIONE;
    const char* fine;
    const std::string pezzi = parola(I, &fine);
    memset(P->qu, 0, sizeof P->qu);

    int col = 0, tra = 7;
    for (size_t i = 0;; i++) {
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
        if (tra == 0 && col >= 8) break;
    }

    memset((void*)P->din_iniz, 0, 256 * sizeof(tipo_dinamico));
    P->DIN = P->din_iniz;
    tipo_dinamico* D = P->DIN;

    const std::string lato = parola(oltre(fine), &fine);
    if (lato[0] == 'w') P->bianco_en_mossa = 1;
    else if (lato[0] == 'b') P->bianco_en_mossa = 0;
    else ERRORE_fen("FEN wb %s\n", lato.c_str());

    const std::string arrocco = parola(oltre(fine), &fine);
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

    const std::string ep = parola(oltre(fine), &fine);
    D->en_passant = 0;
    if (ep != "-") {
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
        const bool presa = bersaglio && ((COLONNA(e) != CA && P->qu[e - avanti - 1] == mio) ||
                                         (COLONNA(e) != CH && P->qu[e - avanti + 1] == mio));
        if (presa) D->en_passant = (uint8_t)e;
    }

    const std::string mezze = parola(oltre(fine), &fine);
    D->mossa50 = (uint8_t)strtol(mezze.c_str(), nullptr, 10);
    // The full-move number is kept only for the FEN the engine writes back.
    const long numero = strtol(parola(oltre(fine), &fine).c_str(), nullptr, 10);
    SEMIMOSSE_PARTITA = (int32_t)((numero > 1 && numero < 100000 ? numero - 1 : 0) * 2 + !P->bianco_en_mossa);

    bitbordo_inizializzazione(P);
    // The search rebuilds the repetition stack from the game records, so
    // restarting it here only keeps it bounded.
    P->mucchio_altezzo = 0;
    P->MUCCHIO[0] = D->Zobrist;
    return oltre(fine);
}

void posizionale_inizializzazione(tipo_posizione* POSIZIONE, const char* I) {
    tipo_posizione* P = POSIZIONE;
    NODE_CHECK.v = 0;
    const char* fine;
    const std::string primo = parola(I, &fine);
    // Any other first word sets nothing up and is itself read as the next
    // word: "position moves ..." goes on from the current position.
    const char* p = I;
    if (primo == "startpos") {
        legge_fen(P, FEN_INIZIALE);
        p = oltre(fine);
    } else if (primo == "fen") {
        p = legge_fen(P, oltre(fine));
    }

    if (*p) {
        const std::string parola_mosse = parola(p, &fine);
        if (parola_mosse == "moves") {
            p = oltre(fine);
            mobilita(P);
            tipo_lista_mossa lista[1024];
            for (;;) {
                const std::string m = parola(p, &fine);
                if (m.empty()) break;
                // Going on from a searched position, the repetition stack
                // already holds the game before the search's root record.
                if (P->DIN - P->din_iniz >= PARTITA_MASSIMA || P->mucchio_altezzo >= (uint64_t)PARTITA_MASSIMA)
                    ERRORE("moves: game too long, more than %d plies\n", PARTITA_MASSIMA);

                const tipo_dinamico* D = P->DIN;
                const bool scacco = P->bianco_en_mossa ? (D->attacco_nero & P->bitbordo[re_bianco]) != 0
                                                       : (D->attacco_bianco & P->bitbordo[re_nero]) != 0;
                if (scacco) {
                    evasione_mossa(P, lista, ~0ULL);
                } else {
                    tipo_lista_mossa* q = cattura_mossa(P, lista, ~0ULL);
                    ordinaria_mossa(P, q);
                }

                // Squares outside a-h / 1-8 encode nothing.
                const char* c = m.c_str();
                uint32_t mossa = 0;
                if (m.size() >= 4 && c[0] >= 'a' && c[0] <= 'h' && c[1] >= '1' && c[1] <= '8' && c[2] >= 'a' &&
                    c[2] <= 'h' && c[3] >= '1' && c[3] <= '8') {
                    const int da = (c[0] - 'a') + 8 * (c[1] - '1'), a = (c[2] - 'a') + 8 * (c[3] - '1');
                    mossa = (uint32_t)(da << 6 | a);
                    const int pezzo = P->qu[da];
                    if ((pezzo == re_bianco || pezzo == re_nero) && (a - da == 2 || da - a == 2))
                        mossa |= flag_arrocco;
                    // The king taking its own rook: castling with that rook,
                    // in Chess960 text, and always for a right off the usual
                    // array (where the two-square text can be a king step).
                    const tipo_arrocco_schema& A = P->arrocco;
                    for (int i = 0; i < 4; i++)
                        if ((D->arrocco & (1 << i)) && A.torre[i] == a && pezzo == (i < 2 ? re_bianco : re_nero) &&
                            (UCI_CHESS960 || !(A.standard & (1 << i))))
                            mossa = A.mossa[i];
                    if ((pezzo == pedone_bianco || pezzo == pedone_nero) && D->en_passant && a == D->en_passant)
                        mossa |= flag_en_passant;
                    if (m.size() == 5) {
                        switch (c[4]) {
                        case 'b': mossa |= flag_promozione_alfiere; break;
                        case 'n': mossa |= flag_promozione_cavallo; break;
                        case 'r': mossa |= flag_promozione_torre; break;
                        case 'q': mossa |= flag_promozione_donna; break;
                        default: break;
                        }
                    }
                }
                // The generated move is played, marker bit included: the
                // game's last move is the root's previous move in a search.
                bool giocata = false;
                for (const tipo_lista_mossa* l = lista; mossa && l->mossa; l++)
                    if ((l->mossa & 0x7fff) == mossa) {
                        fare(P, l->mossa & 0xffff);
                        SEMIMOSSE_PARTITA++;
                        giocata = true;
                        break;
                    }
                if (!giocata) ERRORE("moves? %s\n", m.c_str());
                // The generators are pseudo-legal: a move that leaves the
                // mover's own king attacked is not a move of this game.
                mobilita(P);
                if (P->bianco_en_mossa ? P->DIN->nero_re_scacco : P->DIN->bianco_re_scacco)
                    ERRORE("moves? %s\n", m.c_str());

                p = oltre(fine);
                while (*p == ' ') p++;
            }
        }
    }
    P->height = 0;
    if (PARTITA_NUOVA) guadagno_reset();
}

std::string fen_testo(const tipo_posizione* P, int ep, int numero) {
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
