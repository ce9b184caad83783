// Runs the PV quiescence alone on positions: full window, depth 1, from a
// new game for every position, and reports score, best move and nodes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/posizione.h"
#include "eval/guadagno.h"
#include "eval/valu.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "motore.h"
#include "movegen/mossa_scacco.h"
#include "search/Zobrist.h"
#include "search/cerca_fine_pv.h"
#include "tool.h"

// The position as a search root: the record before it neutral, height 0, the
// repetition stack holding just the root; evaluated in full.
static void radice(tipo_posizione* P) {
    tipo_dinamico* D = P->DIN;
    // The root has to sit in record 1 so that record 0 can be its neutral predecessor. The copy
    // comes before the memset because DIN may still point at record 0, which would wipe the
    // position itself.
    if (D != P->din_iniz + 1) {
        P->din_iniz[1] = *D;
        P->DIN = P->din_iniz + 1;
    }
    memset((void*)P->din_iniz, 0, sizeof(tipo_dinamico));
    P->height = 0;
    P->mucchio_altezzo = 0;
    P->MUCCHIO[0] = P->DIN->Zobrist;
    // Restarted here so that the count read after the search belongs to that run alone.
    P->nodes = 0;
    valutazione(P, VALU_MINIMO_PIENO, VALU_MASSIMO_PIENO, 0);
}

// Writes a move in UCI form from its bit fields, three bits each from the lowest: target file,
// target rank, source file, source rank. For example 0x31c gives 4, 3, 4, 1, which is e2e4.
static std::string testo_mossa(uint32_t m) {
    if (!m) return "NULL";
    char s[8];
    snprintf(s, sizeof s, "%c%c%c%c", 'a' + ((m >> 6) & 7), '1' + ((m >> 9) & 7), 'a' + (m & 7), '1' + ((m >> 3) & 7));
    std::string t = s;
    // Bits 12 to 14 hold 4 to 7 for a promotion to n, b, r or q; smaller values add no letter. So
    // 0x7d3c, with 7 there, becomes e7e8q.
    if ((m & 0x7000) > 0x3fff) t += "nbrq"[((m >> 12) & 7) - 4];
    return t;
}

// Best move left in the tables for the position.
static uint32_t mossa_tavola(uint64_t Z) {
    // The PV table is asked first and matched on the whole key; the main table is the fallback and
    // compares only the value zobrist_controllo derives from the key. Entries that match but hold
    // no move are passed over.
    const tipo_zobrist_pv* pv = zobrist_pv_secchio(Z);
    for (int i = 0; i < 4; i++)
        if (pv[i].zobrist == Z && pv[i].mossa) return pv[i].mossa;
    const tipo_zobrist* e = zobrist_secchio(Z);
    for (int i = 0; i < 4; i++)
        if (e[i].zobrist == zobrist_controllo(Z) && e[i].mossa) return e[i].mossa;
    // Zero is printed as NULL by testo_mossa.
    return 0;
}

// The FEN part of a line: four fields, then the counters only when they are
// numbers, so that EPD lines with operations work too.
static std::string solo_fen(const std::string& riga) {
    std::vector<std::string> campi;
    size_t i = 0;
    while (i < riga.size() && campi.size() < 6) {
        while (i < riga.size() && (riga[i] == ' ' || riga[i] == '\t')) i++;
        size_t j = i;
        while (j < riga.size() && riga[j] != ' ' && riga[j] != '\t') j++;
        if (j > i) campi.push_back(riga.substr(i, j - i));
        i = j;
    }
    std::string fen;
    for (size_t k = 0; k < campi.size(); k++) {
        // The first four fields are taken as they are. In "... w - - bm Nf3" the fifth field, bm,
        // is not a number, so the FEN ends after four fields and gets " 0 1" below.
        if (k >= 4 && campi[k].find_first_not_of("0123456789") != std::string::npos) break;
        fen += (k ? " " : "") + campi[k];
    }
    // Fields are joined by single spaces, so spaces plus one is the field count. Fewer than four
    // fields pass through unchanged and are left to the legality test in the caller.
    const size_t n = std::count(fen.begin(), fen.end(), ' ') + 1;
    if (n == 4) fen += " 0 1";
    if (n == 5) fen += " 1";
    return fen;
}

static int esegui_qsearch(int argc, char** argv) {
    int ripeti = 1;
    std::vector<std::string> fens;
    for (int i = 1; i < argc; i++) {
        if (!strcmp(argv[i], "--ripeti") && i + 1 < argc) ripeti = atoi(argv[++i]);
        else fens.push_back(solo_fen(argv[i]));
    }
    // atoi gives 0 for text that is no number. At least one run is needed, since bordo_legittimo
    // and the best time are set only inside the repeat loop.
    if (ripeti < 1) ripeti = 1;
    if (fens.empty()) {
        char riga[4096];
        while (fgets(riga, sizeof riga, stdin)) {
            riga[strcspn(riga, "\r\n")] = 0;
            if (riga[0] && riga[0] != '#') fens.push_back(solo_fen(riga));
        }
    }
    tavole_inizializzazione();
    tipo_posizione* P = &ROOT_POSIZIONE0;
    uint64_t nodi_totali = 0;
    double secondi_totali = 0;
    for (const std::string& fen : fens) {
        int32_t v = 0;
        uint64_t nodi = 0;
        double migliore = 1e30;
        uint32_t mossa = 0;
        // The reset is repeated for every run, so that later runs search from the same start as
        // the first and their times measure the same work.
        for (int r = 0; r < ripeti; r++) {
            // A new game: nothing learnt on one position carries over to the next.
            partita_nuova(P, true);
            zobrist_libero();
            guadagno_reset();
            std::string comando = "fen " + fen;
            posizionale_inizializzazione(P, comando.c_str());
            // Leaving here keeps an illegal board away from the search; the test after the loop
            // then skips it before its unset time of 1e30 can reach the totals.
            if (!bordo_legittimo) break;
            radice(P);
            // Read after radice, which may have moved DIN. A side in check needs the separate
            // search for checked positions.
            const bool scacco = P->bianco_en_mossa ? P->DIN->bianco_re_scacco : P->DIN->nero_re_scacco;
            // The clock starts after the reset, the set-up and the root evaluation, so only the
            // quiescence search is timed.
            const auto t0 = std::chrono::steady_clock::now();
            if (P->bianco_en_mossa)
                v = scacco ? pv_cerca_fine_scacco_bianco(P, -30000, 30000, 1) : pv_cerca_fine_bianco(P, -30000, 30000, 1);
            else
                v = scacco ? pv_cerca_fine_scacco_nero(P, -30000, 30000, 1) : pv_cerca_fine_nero(P, -30000, 30000, 1);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (s < migliore) migliore = s;
            nodi = P->nodes;
            mossa = mossa_tavola(P->DIN->Zobrist);
        }
        if (!bordo_legittimo) {
            printf("illegal fen %s\n", fen.c_str());
            continue;
        }
        // Nodes of one run are paired with the time of the fastest run, so --ripeti steadies the
        // rate without inflating it.
        nodi_totali += nodi;
        secondi_totali += migliore;
        printf("score %d move %s nodes %llu time %.3f ms fen %s\n", v, testo_mossa(mossa).c_str(),
               (unsigned long long)nodi, migliore * 1e3, fen.c_str());
    }
    // 2000 nodes in 0.5 ms print as 4000000 nps; with no legal position the time is zero and the
    // rate prints as 0.
    printf("total nodes %llu time %.3f ms nps %.0f\n", (unsigned long long)nodi_totali, secondi_totali * 1e3,
           secondi_totali > 0 ? nodi_totali / secondi_totali : 0.0);
    return 0;
}

static ComandoTool cmd("qsearch", "[--ripeti N] [FEN...]: PV quiescence at depth 1 on each FEN (stdin if none)",
                       esegui_qsearch);
