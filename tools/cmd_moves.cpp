// zolvane-tool moves: the move lists of the FEN lines on standard input, as
// the generators and the picker produce them, one line per list:
//   captures: the capture list onto all opponent pieces
//   quiet:    the quiet list as generated
//   evasions: the evasion list, all squares as targets (only when in check)
//   checks:   the quiet checks, all opponent pieces left out
//   picker:   the whole sequence from TRAS, no table move, no killers (UCI)
//   see:      <uci>=<0|1> for every capture and quiet move
// Lists are 8-digit hex entries in list order. History is at its start value
// and the gain table cleared for every FEN. Text from a ';' on is ignored.
#include <cstdio>
#include <cstring>
#include <string>

#include "board/posizione.h"
#include "eval/guadagno.h"
#include "eval/mobilita.h"
#include "fen_righe.h"
#include "frontend/ingresso.h"
#include "movegen/SEE.h"
#include "movegen/mossa_gen.h"
#include "movegen/mossa_prossimo.h"
#include "movegen/mossa_scacco.h"
#include "sistema/righe.h"
#include "tool.h"

namespace {

void stampa_lista(const char* nome, const tipo_lista_mossa* l) {
    printf("%s:", nome);
    for (; l->mossa; l++) printf(" %08x", l->mossa);
    printf("\n");
}

template <Colore C>
void stampa_mosse(tipo_posizione* P) {
    using L = Lato<C>;
    static tipo_lista_mossa catture[1024], quiete[1024], lista[1024];
    char M[8];
    tipo_dinamico* D = P->DIN;

    if constexpr (C == BIANCO) {
        cattura_bianca(P, catture, P->bitbordo[L::occupato_loro]);
        ordinaria_bianca(P, quiete);
    } else {
        cattura_nera(P, catture, P->bitbordo[L::occupato_loro]);
        ordinaria_nera(P, quiete);
    }
    stampa_lista("captures", catture);
    stampa_lista("quiet", quiete);
    if (L::re_scacco_noi(D)) {
        if constexpr (C == BIANCO)
            evasione_bianco(P, lista, ~0ULL);
        else
            evasione_nero(P, lista, ~0ULL);
        stampa_lista("evasions", lista);
    }
    scacco_zitto_colore<C>(P, lista, P->bitbordo[L::occupato_loro]);
    stampa_lista("checks", lista);

    static tipo_prossimo X;
    memset((void*)&X, 0, sizeof X);
    X.fase = TRAS;
    D->uccisore_uno = D->uccisore_due = 0;
    printf("picker:");
    for (uint32_t m; (m = prossimo_colore<C>(P, &X));) printf(" %s", mossa_notazione(m & 0x7fff, M));
    printf("\n");

    printf("see:");
    for (const tipo_lista_mossa* l : {catture, quiete})
        for (; l->mossa; l++)
            printf(" %s=%d", mossa_notazione(l->mossa & 0x7fff, M), SEE_colore<C>(P, l->mossa) ? 1 : 0);
    printf("\n");
}

int esegui_moves(int, char**) {
    tavole_inizializzazione();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    static char riga[RIGA_SIZE];
    while (fgets(riga, sizeof riga, stdin)) {
        riga[strcspn(riga, ";\r\n")] = 0;
        std::string fen(riga);
        while (!fen.empty() && (fen.back() == ' ' || fen.back() == '\t')) fen.pop_back();
        if (fen.empty()) continue;

        storia_reset();
        guadagno_reset();
        legge_fen(P, sei_campi(fen).c_str());
        mobilita(P);
        if (P->bianco_en_mossa)
            stampa_mosse<BIANCO>(P);
        else
            stampa_mosse<NERO>(P);
        fflush(stdout);
    }
    return 0;
}

ComandoTool cmd("moves", "FEN lines from stdin: capture, quiet, evasion, check lists, picker order, SEE",
                esegui_moves);

}  // namespace
