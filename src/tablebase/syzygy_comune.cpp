// The endgame tables' options, limits and hit counters: the same whether the
// build probes tables through Fathom or has no table support.
#include "tablebase/syzygy.h"

int syzygy_abisso_minimo = 2;
int syzygy_limite = 7;
bool syzygy_regola50 = true;
int SYZYGY_PEZZI = 0;
int syzygy_massimo = 0;
void (*syzygy_avviso)(const char* testo) = nullptr;

namespace {

using tipo_colpi = tipo_riga_sola<Rilassato<uint64_t>>;
constexpr int COLPI_CPU = 64;
tipo_colpi colpi[COLPI_CPU];

}  // namespace

void syzygy_aggiorna_limite() { SYZYGY_PEZZI = syzygy_massimo < syzygy_limite ? syzygy_massimo : syzygy_limite; }

void syzygy_colpo(const tipo_posizione* P) { ++colpi[P->cpu % COLPI_CPU].v; }

uint64_t syzygy_colpi() {
    uint64_t s = 0;
    for (const tipo_colpi& c : colpi) s += c.v;
    return s;
}

void syzygy_colpi_azzera() {
    for (tipo_colpi& c : colpi) c.v = 0;
}
