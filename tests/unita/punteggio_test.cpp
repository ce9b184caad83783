// The score an info line reports for a search value, in the test process.
#include <gtest/gtest.h>

#include "frontend/punteggio.h"
#include "search/nodo_alto.h"
#include "tablebase/syzygy.h"

namespace {

TEST(Punteggio, ValuesBeyondTheRangeAreBoundsOfTheirSide) {
    struct {
        int wdl, valu, basso, alto;
        int atteso, limite;
    } casi[] = {
        // Bounds the aspiration widened past the range.
        {wdl_nessuno, -36744, -32767, 32767, -29998, -1},
        {wdl_nessuno, -30001, -32767, 32767, -29998, -1},
        {wdl_nessuno, 36836, -32767, 32767, 29999, 1},
        {wdl_nessuno, 30000, -32767, 32767, 29999, 1},
        // Scores stay as they are: a mated root, mates, the window's bounds.
        {wdl_nessuno, -30000, -32767, 32767, -30000, 0},
        {wdl_nessuno, 29999, -32767, 32767, 29999, 0},
        {wdl_nessuno, -25121, -25121, 2000, -25121, -1},
        {wdl_nessuno, 25213, -2000, 25213, 25213, 1},
        // A root the tables ranked: their result, unless the search saw a mate.
        {wdl_vincita, 36003, -32767, 32767, VALU_TB_VINTO, 0},
        {wdl_perdita, -36003, -32767, 32767, -VALU_TB_VINTO, 0},
        {wdl_vincita, 24000, 24000, 32767, VALU_TB_VINTO, 0},
        {wdl_vincita, 29983, -32767, 32767, 29983, 0},
    };
    const int prima = radice_tb_wdl;
    for (const auto& c : casi) {
        radice_tb_wdl = c.wdl;
        const tipo_punteggio p = punteggio_riferito(c.basso, c.valu, c.alto);
        EXPECT_EQ(p.valu, c.atteso) << c.valu;
        EXPECT_EQ(p.limite, c.limite) << c.valu;
    }
    radice_tb_wdl = prima;
}

}  // namespace
