// A build without Debian's Fathom library (libfathom-dev) plays without
// endgame tables: SyzygyPath loads nothing and says why, and no position is
// in the tables. CMake compiles this file instead of syzygy.cpp then.
#include "tablebase/syzygy.h"

tipo_syzygy_carico syzygy_carica(const std::string& percorso) {
    tipo_syzygy_carico esito;
    syzygy_massimo = 0;
    syzygy_aggiorna_limite();
    if (!percorso.empty() && percorso != "<empty>")
        esito.avvisi.push_back("this build has no endgame-table support (built without libfathom-dev)");
    return esito;
}

int syzygy_wdl(const tipo_posizione*) { return wdl_nessuno; }

bool syzygy_sonda_radice(const tipo_posizione*, tipo_syzygy_radice* R) {
    *R = tipo_syzygy_radice();
    return false;
}

int syzygy_filtra_radice(const tipo_posizione*, uint32_t*, int, bool, int*) { return 0; }
