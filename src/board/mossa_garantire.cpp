#include "board/mossa_garantire.h"

namespace {

template <Colore C>
inline bool garantire(tipo_posizione* P, uint32_t mossa) {
    using L = Lato<C>;
    const int a = MOSSA_A(mossa), da = MOSSA_DA(mossa);
    const int p = P->qu[da], t = P->qu[a];
    const uint32_t codice = MOSSA_SPECIALE(mossa);
    const tipo_dinamico* D = P->DIN;
    const uint64_t attacco_loro = C == BIANCO ? D->attacco_nero : D->attacco_bianco;

    if (p < L::pedone || p > L::donna) return false;
    if ((t >= L::pedone && t <= L::donna) || t == L::re_loro) {
        // Chess960 castling takes the own rook: it must be the move of a
        // right still held, with its squares free and the king's path safe.
        if (codice != flag_arrocco960) return false;
        const tipo_arrocco_schema& A = P->arrocco;
        for (int i = C == BIANCO ? 0 : 2, n = 0; n < 2; i++, n++)
            if ((D->arrocco & (1 << i)) && !(A.standard & (1 << i)) && A.mossa[i] == (mossa & 0x7fff))
                return !(P->occupato_nero_bianco & A.vuoto[i]) && !(attacco_loro & A.sicuro[i]);
        return false;
    }

    if (p == L::pedone) {
        const int avanti = (a - da) * L::avanti / 8;  // signed distance towards the enemy
        const bool ultima = L::traversa_relativa(a) == T8;
        if (ultima != (codice > 0x3fff)) return false;
        // A pawn only ever steps to a neighbouring file; the file test also
        // keeps a rank move a1-h1 of another piece (distance 7) out.
        const bool diagonale_ok = (avanti == 7 || avanti == 9) &&
                                  (COLONNA(a) - COLONNA(da) == 1 || COLONNA(da) - COLONNA(a) == 1);
        if (codice == flag_en_passant) return diagonale_ok && a == D->en_passant && D->en_passant != 0;
        if (diagonale_ok) return (P->bitbordo[L::occupato_loro] & quadretto_fisso[a]) != 0;
        if (avanti == 8) return t == 0;
        if (avanti == 16 && L::traversa_relativa(da) == T2)
            return t == 0 && P->qu[da + L::avanti] == 0;
        return false;
    }
    // Codes that only a pawn can carry would corrupt the board on unmake,
    // and Chess960 castling always lands on the own rook (above).
    if (codice == flag_en_passant || codice > 0x3fff || codice == flag_arrocco960) return false;

    if (p == L::cavallo) return (attaco_cavallo[da] & quadretto_fisso[a]) != 0;
    if (p == L::chiaro || p == L::scuro) return (attacco_diagonale(P, da) & quadretto_fisso[a]) != 0;

    if (codice == flag_arrocco) {
        // The two-square king move exists only for a right of the usual
        // array (its tables are the usual squares then).
        const int i = (C == BIANCO ? 0 : 2) + (a == L::relativo(C1));
        if (a == L::relativo(G1) || a == L::relativo(C1))
            return (D->arrocco & P->arrocco.standard & (1 << i)) && !(P->occupato_nero_bianco & P->arrocco.vuoto[i]) &&
                   !(attacco_loro & P->arrocco.sicuro[i]);
    }
    if (p == L::torre) return (attacco_ortogonale(P, da) & quadretto_fisso[a]) != 0;
    if (p == L::donna) return (attacco_donna(P, da) & quadretto_fisso[a]) != 0;
    // The king.
    return (attaco_re[da] & quadretto_fisso[a] & ~attacco_loro) != 0;
}

}  // namespace

bool garantire_bianco(tipo_posizione* POSIZIONE, uint32_t mossa) { return garantire<BIANCO>(POSIZIONE, mossa); }
bool garantire_nero(tipo_posizione* POSIZIONE, uint32_t mossa) { return garantire<NERO>(POSIZIONE, mossa); }
