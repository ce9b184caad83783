// The engine binary on positions no game reaches but the FEN reader accepts
// (nine queens, three pieces giving check, en passant squares next to pinned
// pawns, pawns on the second rank for Black): every search, on one thread or
// on four, answers a legal move, or NULL where there is none; a FEN it
// rejects ends it with exit status 1 and the error header.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comune/aiuto.h"
#include "board/mossa_fare.h"
#include "eval/mobilita.h"
#include "comune/dialogo.h"
#include "fuzz/posizione_casuale.h"

namespace {

void cerca_posizioni(int quante, uint64_t seme) {
    Caso caso(seme);
    auto P = nuova_posizione();
    std::unique_ptr<Dialogo> d;
    int cercate = 0, rifiutate = 0, senza_mosse = 0, pv_controllate = 0;
    for (int i = 0; i < quante; i++) {
        if (!d) {
            d = std::make_unique<Dialogo>(ZOLVANE_BIN);
            d->scrivi("setoption name TitanicCPUsSizings value 4\n");
        }
        const std::string fen = fen_casuale(caso);
        d->scrivi("position fen " + fen + "\nisready\n");
        if (!d->aspetta("readyok", 30 * LENTEZZA)) {
            // Rejected (for instance both kings attacked): an orderly error.
            EXPECT_EQ(d->fine(30 * LENTEZZA), 1) << fen;
            EXPECT_TRUE(d->err.rfind("*** ERRORE ***\n", 0) == 0 || d->err.rfind("*** FEN ERR ***\n", 0) == 0)
                << fen << "\n" << d->err;
            d.reset();
            rifiutate++;
            continue;
        }
        // Accepted by the engine, so the same reader here accepts it too.
        imposta(P, fen);
        std::string comando = "position fen " + fen;
        const auto giocate = partita_casuale(P, caso, caso.sotto(3) ? 0 : caso.sotto(12));
        if (!giocate.empty()) comando += " moves";
        for (uint32_t m : giocate) comando += " " + testo(m);
        std::vector<std::string> legali;
        for (uint32_t m : mosse_legali(P)) legali.push_back(testo(m));

        d->scrivi(std::string("setoption name TitanicMode value ") + (caso.sotto(2) ? "true" : "false") + "\n");
        d->scrivi(comando + "\n");
        // Searches ended by their depth, by the clock, or by a "stop" that
        // arrives with the "go".
        const int forma = caso.sotto(6);
        d->scrivi(forma < 4   ? "go depth " + std::to_string(1 + caso.sotto(5)) + "\n"
                  : forma < 5 ? std::string("go movetime 5\n")
                              : std::string("go infinite\nstop\n"));
        std::vector<std::string> lette;
        ASSERT_TRUE(d->aspetta("bestmove", 60 * LENTEZZA, &lette)) << comando << "\n" << d->err;
        const std::string m = lette.back().substr(9);
        if (legali.empty()) {
            EXPECT_EQ(m, "NULL") << comando;
            senza_mosse++;
        } else {
            EXPECT_NE(std::find(legali.begin(), legali.end(), m), legali.end()) << comando << ": " << m;
            // The principal variation of the final report is a line of legal moves.
            std::string info;
            for (const auto& r : lette)
                if (r.rfind("info ", 0) == 0 && r.find(" pv ") != std::string::npos) info = r;
            const size_t pv = info.find(" pv ");
            if (pv != std::string::npos) {
                pv_controllate++;
                int fatte = 0;
                std::istringstream parole(info.substr(pv + 4));
                for (std::string x; parole >> x; fatte++) {
                    bool trovata = false;
                    for (uint32_t l : mosse_legali(P))
                        if (testo(l) == x) {
                            fare(P, l);
                            mobilita(P);
                            trovata = true;
                            break;
                        }
                    if (!trovata) {
                        ADD_FAILURE() << comando << ": move " << fatte + 1 << " of the pv is not legal: " << info;
                        break;
                    }
                }
            }
        }
        cercate++;
    }
    if (d) {
        d->scrivi("quit\n");
        EXPECT_EQ(d->fine(30 * LENTEZZA), 0);
        EXPECT_EQ(d->err, "");
    }
    printf("[ positions ] %d searched (%d without a legal move, %d principal variations checked), %d rejected by "
           "the FEN reader\n",
           cercate, senza_mosse, pv_controllate, rifiutate);
    EXPECT_GT(cercate, quante * 3 / 4);
}

TEST(PosizioniCasuali, EverySearchAnswersALegalMove) { cerca_posizioni(200, 4242); }

TEST(PosizioniCasuali, ThousandsOfPositionsLento) { cerca_posizioni(5000, 99); }

}  // namespace
