// Generator lists on small fixtures: order, keys, special codes and marker
// bits; the capture-ordering table; the history sort.
#include <gtest/gtest.h>

#include "comune/aiuto.h"
#include "eval/mobilita.h"
#include "movegen/mossa_gen.h"

namespace {

// Square number from two characters, a1 = 0 and h8 = 63; voce calls it once for each half of a
// move text.
int quadretto(const char* t) { return (t[0] - 'a') + 8 * (t[1] - '1'); }

// An entry from its key (high half, plus bit 15), UCI squares and code.
uint32_t voce(uint32_t chiave, const char* mossa, uint32_t codice = 0) {
    // The parts are joined with a plain or, so the key must leave the low 15 bits clear. For
    // example, voce(H | M, "e2e3") is 0x08008000 | 12 << 6 | 20 = 0x08008314.
    return chiave | codice | (uint32_t)quadretto(mossa) << 6 | (uint32_t)quadretto(mossa + 2);
}

// Puts move text and raw entry side by side, so that a failure shows whether the move, its key or
// its mark differs.
std::string mostra(const std::vector<uint32_t>& v) {
    std::string s;
    char b[32];
    for (uint32_t e : v) {
        snprintf(b, sizeof b, " %s:%08x", testo(e).c_str(), e);
        s += b;
    }
    return s;
}

// CATTURE covers more than captures: queen promotions by a push and knight promotions that check
// belong there too, while ORDINARIE holds the remaining under-promotions. EVASIONI is used on
// positions where the side to move is in check.
enum Generatore { CATTURE, ORDINARIE, EVASIONI };

// Produces one generator's list under fixed conditions. mobilita comes before the generator, and
// storia_reset gives quiet moves the known key H whatever earlier tests left in the history. cel
// limits the target squares for captures and evasions; ORDINARIE ignores it. voci is given no
// length and so relies on the terminating 0.
std::vector<uint32_t> genera(tipo_posizione* P, Generatore g, uint64_t cel = ~0ULL) {
    tipo_lista_mossa lista[512];
    mobilita(P);
    storia_reset();
    if (g == CATTURE) cattura_mossa(P, lista, cel);
    else if (g == ORDINARIE) ordinaria_mossa(P, lista);
    else evasione_mossa(P, lista, cel);
    return voci(lista);
}

constexpr uint32_t H = 2048u << 16;  // history key after a reset
// Bit 15 lies below the key and above code and squares, so it decides between entries of equal
// key: a marked e2e3, 0x08008314, ranks above castling e1c1, 0x08001102.
constexpr uint32_t M = 0x8000;       // check mark / interposition mark

// atteso is compared as a whole, so a row fixes the order of the list and the full 32 bits of each
// entry, not just which moves appear.
struct Fissaggio {
    const char* nome;
    const char* fen;
    Generatore g;
    std::vector<uint32_t> atteso;
};

// Each row spells out the exact list for one position. In the first double check the rook on d1
// and the knight on f3 attack the king on e1. It may take the rook, which the knight does not
// defend, or step to e2 or f2. d2 is attacked, and f1 lies behind the king on the rook's line, so
// neither is listed.
TEST(Generatori, ListsOnFixtures) {
    // Many keys tie in with the table tested in CaptureTableValues: king takes rook has
    // 0xc3000000, a king step 0x07000000, and a knight's block 0x05008000, the knight's entry for
    // an empty target. Promotions have keys of their own: in the capture list, a pawn taking a
    // rook and becoming a queen, 0xf0200000, outranks the plain push to a queen, 0xd8000000.
    const Fissaggio casi[] = {
        {"two pawns take en passant, the higher file first", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", CATTURE,
         {voce(0xb0100000, "e5d6", flag_en_passant), voce(0xb0100000, "c5d6", flag_en_passant)}},
        {"the same for Black", "4k3/8/8/8/2pPp3/8/8/4K3 b - d3 0 1", CATTURE,
         {voce(0xb0100000, "e4d3", flag_en_passant), voce(0xb0100000, "c4d3", flag_en_passant)}},
        {"queen promotions, and a knight one only where it checks", "r1r5/1P2k3/8/8/8/8/8/4K3 w - - 0 1", CATTURE,
         {voce(0xd8000000, "b7b8", flag_promozione_donna), voce(0xf0200000, "b7a8", flag_promozione_donna),
          voce(0xf0200000, "b7c8", flag_promozione_donna), voce(0xe2200000, "b7c8", flag_promozione_cavallo)}},
        {"the same for Black, with a checking push", "4k3/8/8/8/8/8/4K1p1/7R b - - 0 1", CATTURE,
         {voce(0xd8000000, "g2g1", flag_promozione_donna), voce(0xc2000000, "g2g1", flag_promozione_cavallo),
          voce(0xf0200000, "g2h1", flag_promozione_donna)}},
        {"under-promotions without the checking knight; no check marks on them",
         "r1r5/1P2k3/8/8/8/8/8/4K3 w - - 0 1", ORDINARIE,
         {voce(H, "e1d1"), voce(H, "e1f1"), voce(H, "e1d2"), voce(H, "e1e2"), voce(H, "e1f2"),
          voce(H, "b7b8", flag_promozione_cavallo), voce(H, "b7b8", flag_promozione_torre),
          voce(H, "b7b8", flag_promozione_alfiere), voce(H, "b7a8", flag_promozione_cavallo),
          voce(H, "b7a8", flag_promozione_torre), voce(H, "b7a8", flag_promozione_alfiere),
          voce(H, "b7c8", flag_promozione_torre), voce(H, "b7c8", flag_promozione_alfiere)}},
        {"castling first, double push before single, direct checks marked", "8/8/8/8/3k4/8/4P3/R3K3 w Q - 0 1",
         ORDINARIE,
         {voce(H, "e1c1", flag_arrocco), voce(H, "e2e4"), voce(H | M, "e2e3"), voce(H, "a1b1"), voce(H, "a1c1"),
          voce(H | M, "a1d1"), voce(H, "a1a2"), voce(H, "a1a3"), voce(H | M, "a1a4"), voce(H, "a1a5"),
          voce(H, "a1a6"), voce(H, "a1a7"), voce(H, "a1a8"), voce(H, "e1d1"), voce(H, "e1f1"), voce(H, "e1d2"),
          voce(H, "e1f2")}},
        {"the mirror for Black, still walked in ascending square order", "r3k3/4p3/8/3K4/8/8/8/8 b q - 0 1",
         ORDINARIE,
         {voce(H, "e8c8", flag_arrocco), voce(H, "e7e5"), voce(H | M, "e7e6"), voce(H, "a8a1"), voce(H, "a8a2"),
          voce(H, "a8a3"), voce(H, "a8a4"), voce(H | M, "a8a5"), voce(H, "a8a6"), voce(H, "a8a7"),
          voce(H, "a8b8"), voce(H, "a8c8"), voce(H | M, "a8d8"), voce(H, "e8d7"), voce(H, "e8f7"),
          voce(H, "e8d8"), voce(H, "e8f8")}},
        {"a move that only uncovers a check carries no mark", "8/8/8/8/R1N4k/8/8/K7 w - - 0 1", ORDINARIE,
         {voce(H, "a4a2"), voce(H, "a4a3"), voce(H, "a4b4"), voce(H, "a4a5"), voce(H, "a4a6"), voce(H, "a4a7"),
          voce(H, "a4a8"), voce(H, "a1b1"), voce(H, "a1a2"), voce(H, "a1b2"), voce(H, "c4b2"), voce(H, "c4d2"),
          voce(H, "c4a3"), voce(H, "c4e3"), voce(H, "c4a5"), voce(H, "c4e5"), voce(H, "c4b6"), voce(H, "c4d6")}},
        {"double check: king steps only, the adjacent checker taken", "4k3/8/8/8/8/5n2/8/3rK3 w - - 0 1", EVASIONI,
         {voce(0xc3000000, "e1d1"), voce(0x07000000, "e1e2"), voce(0x07000000, "e1f2")}},
        {"double check by a rook along the rank and a knight", "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1", EVASIONI,
         {voce(0x07000000, "e1e2"), voce(0x07000000, "e1f2")}},
        {"pawn checker: every free king step, then the captures of the pawn",
         "8/8/8/8/1N6/3p4/2P1K3/k7 w - - 0 1", EVASIONI,
         {voce(0x07000000, "e2d1"), voce(0x07000000, "e2e1"), voce(0x07000000, "e2f1"), voce(0x07000000, "e2d2"),
          voce(0x07000000, "e2f2"), voce(0xab000000, "e2d3"), voce(0x07000000, "e2e3"), voce(0x07000000, "e2f3"),
          voce(0xb0100000, "c2d3"), voce(0xaf000000, "b4d3")}},
        {"blocks and captures by promotion, queen first", "K6r/4P1P1/8/8/8/8/8/7k w - - 0 1", EVASIONI,
         {voce(0x07000000, "a8a7"), voce(0x07000000, "a8b7"), voce(0xe8200000, "g7h8", flag_promozione_donna),
          voce(0, "g7h8", flag_promozione_cavallo), voce(0, "g7h8", flag_promozione_torre),
          voce(0, "g7h8", flag_promozione_alfiere), voce(0x06000000 | M, "e7e8", flag_promozione_donna),
          voce(0, "e7e8", flag_promozione_cavallo), voce(0, "e7e8", flag_promozione_torre),
          voce(0, "e7e8", flag_promozione_alfiere), voce(0x06000000 | M, "g7g8", flag_promozione_donna),
          voce(0, "g7g8", flag_promozione_cavallo), voce(0, "g7g8", flag_promozione_torre),
          voce(0, "g7g8", flag_promozione_alfiere)}},
        {"en passant capture of the checking pawn", "8/8/8/4k3/3Pp3/8/8/4K3 b - d3 0 1", EVASIONI,
         {voce(0xab000000, "e5d4"), voce(0x07000000, "e5f4"), voce(0x07000000, "e5d5"), voce(0x07000000, "e5f5"),
          voce(0x07000000, "e5d6"), voce(0x07000000, "e5e6"), voce(0x07000000, "e5f6"),
          voce(0xb0100000, "e4d3", flag_en_passant)}},
        {"interpositions by pieces and pawns carry bit 15, in their order",
         "4k3/2R5/8/8/8/1B2N3/3P4/r3K3 w - - 0 1", EVASIONI,
         {voce(0x07000000, "e1e2"), voce(0x07000000, "e1f2"), voce(0x05000000 | M, "e3d1"),
          voce(0x04000000 | M, "b3d1"), voce(0x03000000 | M, "c7c1")}},
    };
    auto P = nuova_posizione();
    for (const auto& c : casi) {
        imposta(P, c.fen);
        auto v = genera(P, c.g);
        EXPECT_EQ(v, c.atteso) << c.nome << "\n got:" << mostra(v) << "\nwant:" << mostra(c.atteso);
    }
}

TEST(Generatori, TargetSetsRestrictTheLists) {
    auto P = nuova_posizione();
    // No targets: the en passant captures and the promotion pushes remain.
    imposta(P, "r3k3/1P6/8/2PpP3/8/8/8/4K3 w - d6 0 1");
    // The generators are called directly here, so the mobilita step that genera would do has to be
    // done by hand.
    mobilita(P);
    tipo_lista_mossa lista[256];
    // The empty set drops b7xa8, although a rook stands there to be taken. The moves that remain
    // end on empty squares, which a set of capture targets would not name.
    cattura_bianca(P, lista, 0);
    EXPECT_EQ(voci(lista), (std::vector<uint32_t>{voce(0xb0100000, "e5d6", flag_en_passant),
                                                  voce(0xb0100000, "c5d6", flag_en_passant),
                                                  voce(0xd8000000, "b7b8", flag_promozione_donna)}));
    // Evasions onto opponent pieces only: the en passant capture of the
    // checker stays.
    imposta(P, "8/8/8/4k3/3Pp3/8/8/4K3 b - d3 0 1");
    // The set holds d4 and e1. The king's capture on d4 stays and its six steps to empty squares
    // go. En passant lands on d3, outside the set, yet it removes the checking pawn on d4.
    auto v = genera(P, EVASIONI, P->bitbordo[occupato_bianco]);
    EXPECT_EQ(v, (std::vector<uint32_t>{voce(0xab000000, "e5d4"), voce(0xb0100000, "e4d3", flag_en_passant)}));
    // The returned address is the terminating 0, where the next list goes on.
    imposta(P, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    mobilita(P);
    tipo_lista_mossa* fine = cattura_mossa(P, lista, ~0ULL);
    EXPECT_EQ(fine, lista);
    EXPECT_EQ(fine->mossa, 0u);
    // Writing starts on the terminator of the empty capture list, so the two calls leave one
    // unbroken list with a single 0 at its end.
    tipo_lista_mossa* fine2 = ordinaria_mossa(P, fine);
    EXPECT_EQ(fine2->mossa, 0u);
    // The difference counts the entries without the terminator. Castling is not among them, as the
    // FEN grants no rights.
    EXPECT_EQ(fine2 - lista, 15);  // 10 rook moves and 5 king steps
}

// Presence or absence of single moves in a generator's list.
TEST(Generatori, EdgeCasesOfPresence) {
    // The knight promotion rows show that the move is in one list or the other, not both: on b8 a
    // knight checks a king on d7, so b7b8 is with the captures; with the king on e8 it is a quiet
    // move. In the e2e1 row the king itself shields e1 from the rook on e4, so the square looks
    // free until the king has moved.
    const struct {
        const char* fen;
        Generatore g;
        const char* mossa;
        uint32_t codice;
        bool presente;
    } casi[] = {
        // Castling: rights, empty squares, no attacked square on the king's way.
        {"4k3/8/b7/8/8/n7/8/R3K2R w KQ - 0 1", ORDINARIE, "e1g1", flag_arrocco, false},  // f1 attacked
        {"4k3/8/b7/8/8/n7/8/R3K2R w KQ - 0 1", ORDINARIE, "e1c1", flag_arrocco, true},   // b1 attacked only
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", ORDINARIE, "e1c1", flag_arrocco, false},   // b1 occupied
        {"4k3/8/8/8/8/8/3r4/R3K2R w KQ - 0 1", ORDINARIE, "e1c1", flag_arrocco, false},  // d1 attacked
        {"4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", ORDINARIE, "e1g1", flag_arrocco, false},     // no right
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", ORDINARIE, "e8g8", flag_arrocco, true},
        {"r3k2r/8/8/8/8/8/8/4K1R1 b kq - 0 1", ORDINARIE, "e8g8", flag_arrocco, false},  // g8 attacked
        // A pawn on its first rank blocked two squares ahead steps once only.
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", ORDINARIE, "e2e3", 0, true},
        {"4k3/8/8/8/4n3/8/4P3/4K3 w - - 0 1", ORDINARIE, "e2e4", 0, false},
        // A king capture of a defended piece is listed; a king step onto an
        // attacked empty square is not.
        {"4k3/8/8/8/8/8/3pr3/4K3 w - - 0 1", CATTURE, "e1e2", 0, true},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", ORDINARIE, "e1d1", 0, false},
        {"4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", ORDINARIE, "e1f1", 0, true},
        // A knight under-promotion that does not check is a quiet move.
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", ORDINARIE, "b7b8", flag_promozione_cavallo, true},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", CATTURE, "b7b8", flag_promozione_cavallo, false},
        {"8/1P1k4/8/8/8/8/8/4K3 w - - 0 1", CATTURE, "b7b8", flag_promozione_cavallo, true},
        {"8/1P1k4/8/8/8/8/8/4K3 w - - 0 1", ORDINARIE, "b7b8", flag_promozione_cavallo, false},
        // A king step straight back from a sliding checker is never listed.
        {"4k3/8/8/8/4r3/8/4K3/8 w - - 0 1", EVASIONI, "e2e1", 0, false},
        {"4k3/8/8/8/4r3/8/4K3/8 w - - 0 1", EVASIONI, "e2d1", 0, true},
        // In double check nothing but the king moves.
        {"4k3/8/8/8/4r3/8/3N4/r3K3 w - - 0 1", EVASIONI, "d2e4", 0, false},
        {"4k3/8/8/8/8/8/3B4/r3K2r w - - 0 1", EVASIONI, "d2c1", 0, false},
        // A pinned piece's block or capture is listed (the caller rejects it).
        {"4k3/8/8/b7/8/8/3B4/r3K3 w - - 0 1", EVASIONI, "d2c1", 0, true},
        {"4k3/8/8/8/7b/6N1/8/4K2r w - - 0 1", EVASIONI, "g3h1", 0, true},
        {"4k3/8/8/8/7b/6N1/8/4K2r w - - 0 1", EVASIONI, "g3f1", 0, true},
    };
    auto P = nuova_posizione();
    for (const auto& c : casi) {
        imposta(P, c.fen);
        auto v = genera(P, c.g);
        const uint32_t m = voce(0, c.mossa, c.codice);
        bool trovato = false;
        // The mask drops key and mark and leaves the 15 bits that voce builds with key 0. The code
        // takes part in the comparison, so a plain e1g1 would not pass for castling.
        for (uint32_t e : v) trovato |= (e & 0x7fff) == m;
        EXPECT_EQ(trovato, c.presente) << c.fen << " " << c.mossa << "\n got:" << mostra(v);
    }
}

TEST(Generatori, CaptureTableValues) {
    // No position is created here, so prepara has to be called before the table is read.
    prepara();
    // Rows pawn, knight, bishop, rook, queen, king; columns the same victims.
    const uint32_t tavola[6][5] = {
        {0xb0100000, 0xb8200000, 0xc0200000, 0xc8200000, 0xd0200000},
        {0xaf000000, 0xb7100000, 0xbf100000, 0xc7200000, 0xcf200000},
        {0xae000000, 0xb6100000, 0xbe100000, 0xc6200000, 0xce200000},
        {0xad000000, 0xb5000000, 0xbd000000, 0xc5100000, 0xcd200000},
        {0xac000000, 0xb4000000, 0xbc000000, 0xc4000000, 0xcc100000},
        {0xab000000, 0xb3000000, 0xbb000000, 0xc3000000, 0xcb000000}};
    // Codes for one side; the other side's are 8 higher. Bishops have two codes, one per square
    // colour, that share a table row. The king has code 3 but the last row, so the rows do not
    // follow the order of the codes.
    const std::vector<int> pezzi[6] = {{1}, {2}, {4, 5}, {6}, {7}, {3}};
    const std::vector<int> vittime[5] = {{1}, {2}, {4, 5}, {6}, {7}};
    // Entries for an empty target, column 0 of the table. Five of them carry bit 15, the
    // interposition mark of the evasion lists; the king's does not, since a king step blocks
    // nothing.
    const uint32_t vuoto[6] = {0x06008000, 0x05008000, 0x04008000, 0x03008000, 0x02008000, 0x07000000};
    // Starts out as zeros, which is also what is expected for own pieces, for kings as victims and
    // for unused codes.
    uint32_t atteso[16][16] = {};
    for (int a = 0; a < 6; a++)
        for (int x : pezzi[a])
            for (int lato = 0; lato < 16; lato += 8) {
                atteso[x + lato][0] = vuoto[a];
                // lato is 0 or 8, and 8 - lato puts the victim on the other side: rook takes
                // queen, 0xcd200000, is expected at [6][15] and at [14][7]. The victim outweighs
                // the attacker in these values: king takes queen, 0xcb000000, ranks above pawn
                // takes rook, 0xc8200000.
                for (int v = 0; v < 5; v++)
                    for (int y : vittime[v]) atteso[x + lato][y + (8 - lato)] = tavola[a][v];
            }
    for (int x = 0; x < 16; x++)
        for (int y = 0; y < 16; y++) EXPECT_EQ(cattura_valu[x][y], atteso[x][y]) << x << " takes " << y;
}

// Sorts a copy and returns the whole buffer with its terminator, so that a dropped move shows up
// as an extra 0 at the end. s1 to s3 are the moves to leave out, given without key or mark.
std::vector<uint32_t> ordina(std::vector<uint32_t> v, uint32_t s1, uint32_t s2, uint32_t s3) {
    v.push_back(0);
    std::vector<tipo_lista_mossa> l;
    for (uint32_t e : v) l.push_back({e});
    // The end pointer is the address of the terminator, v.size() - 1 entries on. For an empty list
    // both pointers are equal, and the pushed 0 still gives them an element to point to.
    sorta_ordinaria(l.data(), l.data() + v.size() - 1, s1, s2, s3);
    std::vector<uint32_t> r;
    for (auto& e : l) r.push_back(e.mossa);
    return r;
}

TEST(Generatori, HistorySortOrdersAndDropsTheExcludedMoves) {
    // b is move 0x0222 with the check mark set. b, c and e share a key, so the mark puts b ahead
    // of e although 0x0555 is the larger move, and e comes before c. Excluding b by 0x0222 shows
    // that the mark plays no part in the match.
    const uint32_t a = 0x09000000 | 0x0111, b = 0x08000000 | 0x8222, c = 0x08000000 | 0x0333,
                   d = 0x0a000000 | 0x0444, e = 0x08000000 | 0x0555;
    // Descending whole entries; the check mark ranks above code and squares.
    EXPECT_EQ(ordina({c, a, e, b, d}, 0, 0, 0), (std::vector<uint32_t>{d, a, b, e, c, 0}));
    // Excluded by their low 15 bits, at the end and inside.
    EXPECT_EQ(ordina({c, a, e, b, d}, 0x0222, 0x0444, 0x0555), (std::vector<uint32_t>{a, c, 0, 0, 0, 0}));
    // One dropped move leaves two zeros, the vacated place and the terminator.
    EXPECT_EQ(ordina({d, c, a}, 0x0111, 0, 0), (std::vector<uint32_t>{d, c, 0, 0}));
    // Only excluded moves: only zeros remain.
    EXPECT_EQ(ordina({a, b}, 0x0111, 0x0222, 0), (std::vector<uint32_t>{0, 0, 0}));
    EXPECT_EQ(ordina({}, 1, 2, 3), (std::vector<uint32_t>{0}));
    // After a reset every key is 2048: the quiet list orders by check mark,
    // then code, origin and target.
    auto P = nuova_posizione();
    imposta(P, "8/8/8/8/3k4/8/4P3/R3K3 w Q - 0 1");
    auto v = genera(P, ORDINARIE);
    auto s = ordina(v, 0, 0, 0);
    // The three marked moves lead, ordered by origin and then target: their low halves are 0x8314,
    // 0x8018 and 0x8003. Among the unmarked ones castling comes first through its code, 0x1102
    // against 0x031c for e2e4.
    EXPECT_EQ(testo(s[0]), "e2e3");
    EXPECT_EQ(testo(s[1]), "a1a4");
    EXPECT_EQ(testo(s[2]), "a1d1");
    EXPECT_EQ(testo(s[3]), "e1c1");
    EXPECT_EQ(testo(s[4]), "e2e4");
}

TEST(Generatori, HistoryResetSetsEveryValue) {
    prepara();
    // Plants a value other than 2048, since a reset that did nothing would go unnoticed if the
    // table already held 2048 throughout.
    storia_valu[2][5][17] = 9;
    storia_reset();
    for (auto& c : storia_valu)
        for (auto& p : c)
            for (uint16_t q : p) EXPECT_EQ(q, 2048);
}

}  // namespace
