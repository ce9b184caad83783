#include "frontend/partita.h"

#include <cstring>
#include <string>

#include "board/arrocco.h"
#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "eval/guadagno.h"
#include "eval/mobilita.h"
#include "eval/pedone_valu.h"
#include "eval/valu.h"
#include "movegen/mossa_gen.h"
#include "search/Zobrist.h"
#include "search/nodo_alto.h"
#include "sistema/errore.h"

uint8_t PARTITA_NUOVA = 0;

void posizionale_inizializzazione(tipo_posizione* POSIZIONE, const char* I) {
    tipo_posizione* P = POSIZIONE;
    NODE_CHECK.v = 0;
    const char* fine;
    const std::string primo = fen_parola(I, &fine);
    // Any other first word sets nothing up and is itself read as the next
    // word: "position moves ..." goes on from the current position.
    const char* p = I;
    if (primo == "startpos") {
        legge_fen(P, FEN_INIZIALE);
        p = fen_oltre(fine);
    } else if (primo == "fen") {
        p = legge_fen(P, fen_oltre(fine));
    }

    if (*p) {
        const std::string parola_mosse = fen_parola(p, &fine);
        if (parola_mosse == "moves") {
            p = fen_oltre(fine);
            mobilita(P);
            tipo_lista_mossa lista[1024];
            for (;;) {
                const std::string m = fen_parola(p, &fine);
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

                p = fen_oltre(fine);
                while (*p == ' ') p++;
            }
        }
    }
    P->height = 0;
    if (PARTITA_NUOVA) guadagno_reset();
}

void partita_nuova(tipo_posizione* POSIZIONE, bool totale) {
    tipo_posizione* P = POSIZIONE;
    memset(P->qu, 0, sizeof P->qu);
    memset((void*)P->din_iniz, 0, 256 * sizeof(tipo_dinamico));
    P->bianco_en_mossa = 1;
    P->height = 0;
    P->DIN = P->din_iniz;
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

void tavole_prepara() {
    zobrist_prepara();
    pedone_prepara();
}
