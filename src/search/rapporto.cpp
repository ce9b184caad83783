/*
 * Fills RAPPORTO with do-nothing callbacks, so the search can call them without null tests, and
 * sets the hook pointers.
 */
#include "search/rapporto.h"

#include "board/mossa_fare.h"
#include "search/SMP_search.h"
#include "search/tempo.h"
#include "smp/SMP.h"

namespace {

void linea_nessuna(tipo_posizione*, int64_t, int, int, int, uint32_t, int, int) {}
void mossa_nessuna(uint32_t, int) {}
void abisso_nessuno(int) {}
void notizia_nessuna(int64_t) {}
// False keeps risolvere_termine from ending a ponder or unlimited search as if input had closed.
bool sonda_nessuna(tipo_posizione*) { return false; }

}  // namespace

tipo_rapporto RAPPORTO = {linea_nessuna, mossa_nessuna, abisso_nessuno, notizia_nessuna, sonda_nessuna};

void ricerca_collega() {
    mossa_sonda = risolvere_termine;
    dulo_nodo = dulo_smp_nodo;
    dulo_memorizza = dulo_smp_memorizza;
    dulo_taglio = dulo_smp_taglio;
}
