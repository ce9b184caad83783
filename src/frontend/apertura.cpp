/*
 * Answers a "go" from the opening book when it can, so that no search is run for that move. The
 * switch, the path and the book are state shared by the option calls and the answer, and the
 * options may come in either order: a path is only stored while the switch is off, and opened once
 * it goes on.
 */
#include "frontend/apertura.h"

#include <string>
#include <vector>

#include "board/posizione.h"
#include "frontend/cerca.h"
#include "libro/libro.h"
#include "search/nodo_alto.h"
#include "search/tempo.h"
#include "sistema/righe.h"

uint8_t LIBRO_MIGLIORE = 0;
int LIBRO_PROFONDITA = LIBRO_PROFONDITA_PREDEFINITA;

namespace {

bool proprio = false;  // OwnBook
std::string percorso = LIBRO_PREDEFINITO;
tipo_libro libro;

const char* nome_stampato() { return percorso.empty() ? "<empty>" : percorso.c_str(); }

// Used for a failed open and for a failed read during play; `proprio` stays set, so a new BookFile
// is still tried at once.
void senza_libro(const std::string& problema) {
    TRASMISSIONE("info string book %s: %s; playing without a book\n", nome_stampato(), problema.c_str());
    libro_chiudi(&libro);
}

void apri() {
    const std::string e = libro_apri(&libro, percorso);
    if (!e.empty()) senza_libro(e);
    else TRASMISSIONE("info string book %s: %llu entries\n", nome_stampato(), (unsigned long long)libro.voci);
}

}  // namespace

void apertura_usa(bool si) {
    proprio = si;
    if (si) apri();
    else libro_chiudi(&libro);
}

void apertura_file(const char* nome) {
    percorso = nome;
    // UCI writes an empty string option as "<empty>"; nome_stampato turns it back for printing.
    if (percorso == "<empty>") percorso.clear();
    if (proprio) apri();
}

bool apertura_risposta(tipo_posizione* POSIZIONE) {
    if (!proprio || libro.fd < 0 || UCI_CHESS960) return false;
    // A game's "go": a clock for the side to move or a fixed time, and no
    // limit or mode of analysis.
    const tipo_limiti& L = LIMITI;
    if ((ANALISI && L.movetime == ORA_NESSUNA) || L.infinito || L.ponder || L.searchmoves ||
        L.abisso != ABISSO_NESSUNO || L.nodi || L.matto)
        return false;
    // Half moves 0 and 1 both give move 1, so with a depth of 1 half move 2 already goes to the
    // search.
    if (SEMIMOSSE_PARTITA / 2 + 1 > LIBRO_PROFONDITA) return false;
    std::vector<tipo_mossa_libro> voci;
    const std::string e = libro_mosse(&libro, POSIZIONE, &voci);
    if (!e.empty()) {
        senza_libro(e);
        return false;
    }
    const int i = libro_scelta(voci, LIBRO_MIGLIORE, libro_caso());
    // A negative index means no entry was chosen, so this must come before voci[i] is read.
    if (i < 0) return false;
    const uint64_t totale = libro_peso_totale(voci);
    char t[8];
    TRASMISSIONE("info string book move %s weight %.1f%% (%u of %llu)\n", mossa_notazione(voci[i].mossa, t),
                 100.0 * voci[i].peso / (double)totale, (unsigned)voci[i].peso, (unsigned long long)totale);
    // uscita_mossa_migliore takes its move from radice_mossa, so that is set first.
    radice_mossa = voci[i].mossa;
    uscita_mossa_migliore(POSIZIONE);
    return true;
}
