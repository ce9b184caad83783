// Session generator: UCI lines as a GUI, a script or a broken pipe might
// send them. Games are played with the engine's own move generator so that
// move lists are legal until they are mutated on purpose.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../tools/fen_righe.h"
#include "board/mossa_annulla.h"
#include "board/mossa_fare.h"
#include "board/posizione.h"
#include "eval/mobilita.h"
#include "frontend/ingresso.h"
#include "frontend/partita.h"
#include "movegen/perft.h"
#include "posizione_casuale.h"
#include "sessione.h"

namespace {

// Deterministic random source for one session. Its whole state is s, so a seed fixes the stream of
// draws, and a draw added or removed anywhere shifts the ones after it.
struct Caso {
    uint64_t s;
    // The multiplier is odd, so different seeds give different starting states. The added constant
    // keeps seed 0 from starting at state 0.
    explicit Caso(uint64_t seme) : s(seme * 0x2545f4914f6cdd1dULL + 0x9e3779b97f4a7c15ULL) {}
    // One step of SplitMix64: the state moves on by an odd constant, so it takes all 2^64 values
    // before it repeats, and the result is mixed from the copy z without touching s again.
    uint64_t operator()() {
        uint64_t z = (s += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Gives 0 ... n - 1. For n of 0 or less it gives 0 and takes no draw; n = 1 also gives 0 but
    // does take one.
    int sotto(int n) { return n <= 0 ? 0 : (int)((*this)() % (uint64_t)n); }
    int tra(int a, int b) { return a + sotto(b - a + 1); }  // a ... b
    bool prob(int percento) { return sotto(100) < percento; }
    template <class T, size_t N>
    const T& scegli(const T (&v)[N]) { return v[sotto((int)N)]; }
    // v must not be empty: sotto(0) would give index 0 all the same. The reference points into v,
    // so it is only good while v lives and keeps its storage.
    template <class T>
    const T& scegli(const std::vector<T>& v) { return v[sotto((int)v.size())]; }
};

// Legal positions the games start from: opening, middle game, castling and
// en passant, promotions, pawn endings, bare kings, mate and stalemate.
const char* const FEN_BASE[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/8/8/8/8/K6k w - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",
    "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
    "r3k3/8/8/8/8/8/8/4K3 b q - 0 1",
    "8/P6k/8/8/8/8/6Kp/8 w - - 0 1",
    "3k4/3P4/3K4/8/8/8/8/8 b - - 0 1",
    "1k6/8/8/8/8/8/8/6BK w - - 0 1",
    "8/8/8/8/8/5k2/4n3/3NK3 b - - 99 120",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq c6 0 4",
    "k7/8/1Q6/8/8/8/8/7K b - - 0 1",
    "QQQQQQQQ/Q7/8/8/8/8/8/k6K b - - 0 1",
};

// Null until generatore_inizializzazione has run. The helpers below read and change this one
// position in place, so two sessions cannot be generated at the same time.
tipo_posizione* G = nullptr;  // the generator's own position
// Per cent of the lines of the current session that are damaged on purpose
// (most damage ends the engine, and with it the session).
int DANNO = 20;

std::string testo_mossa(uint32_t m) {
    char M[8];
    return mossa_notazione(m, M);
}

std::vector<uint32_t> legali() { return perft_legali(G); }

// mobilita follows each change of the board before legal moves are asked for again; partita and
// ciclo do the same after legge_fen and annullare.
void gioca(uint32_t m) {
    fare(G, m);
    mobilita(G);
}

// The move number comes from the distance between DIN and din_iniz, not from the number in the
// starting FEN: 5 records on, it is 1 + 5 / 2 = 3.
std::string fen_di(int ep) { return fen_testo(G, ep, 1 + (int)(G->DIN - G->din_iniz) / 2); }

struct Partita {
    std::string fen_iniziale;  // empty: the start position
    std::vector<std::string> mosse;
    std::string fen_finale;
};

// A quiet move of a piece that can go straight back.
bool reversibile(uint32_t m) {
    const int da = MOSSA_DA(m), a = MOSSA_A(m), p = G->qu[da];
    return !MOSSA_SPECIALE(m) && G->qu[a] == 0 && p != pedone_bianco && p != pedone_nero;
}

// Four plies that bring the position back, or none.
std::vector<uint32_t> ciclo(Caso& c) {
    // Plies 0 and 1 are random reversible moves, one for each side, and plies 2 and 3 take them
    // back in the same order. After a success G has played all four; after eight failed tries it
    // stands where it stood.
    for (int prova = 0; prova < 8; prova++) {
        std::vector<uint32_t> fatte;
        bool ok = true;
        for (int k = 0; k < 2 && ok; k++) {
            std::vector<uint32_t> v;
            for (uint32_t m : legali())
                if (reversibile(m)) v.push_back(m);
            if (v.empty()) ok = false;
            else fatte.push_back(c.scegli(v)), gioca(fatte.back());
        }
        for (int k = 0; k < 2 && ok; k++) {
            const uint32_t m = fatte[k];
            // A plain move is origin << 6 | target, so the way back swaps the two: 6 to 21 is 405,
            // and 21 to 6 is 21 << 6 | 6 = 1350.
            const uint32_t indietro = (uint32_t)(MOSSA_A(m) << 6 | MOSSA_DA(m));
            // The way back may be closed although the way out was open: the other side's move can
            // have given check, pinned the piece or occupied its old square.
            bool trovata = false;
            for (uint32_t l : legali())
                if (l == indietro) trovata = true;
            if (!trovata) ok = false;
            else fatte.push_back(indietro), gioca(indietro);
        }
        if (ok) return fatte;
        // The plies come off from last to first. With the unsigned k, testing before the decrement
        // ends the loop after ply 0 and skips it for an empty list.
        for (size_t k = fatte.size(); k-- > 0;) {
            annullare(G, fatte[k]);
            mobilita(G);
        }
    }
    return {};
}

Partita partita(Caso& c) {
    Partita p;
    if (!c.prob(45)) p.fen_iniziale = c.scegli(FEN_BASE);
    legge_fen(G, p.fen_iniziale.empty() ? FEN_INIZIALE : p.fen_iniziale.c_str());
    mobilita(G);
    const int forma = c.sotto(100);
    // Shares of 100: 35 games of 0 to 6 plies, 45 of 7 to 60, 16 of 61 to 300. The last 4 skip the
    // loop and are filled by repetition further down.
    const int lunghezza = forma < 35 ? c.tra(0, 6) : forma < 80 ? c.tra(7, 60) : forma < 96 ? c.tra(61, 300) : 0;
    int ep = 0;
    // Some games push pawns and take whenever they can: they promote, often
    // several times, and reach material no opening reaches.
    const bool spinta = c.prob(25);
    for (int i = 0; i < lunghezza; i++) {
        const auto v = legali();
        if (v.empty()) break;
        // Stays empty unless spinta is set. An en passant capture finds its target square empty
        // but still gets in, as a pawn move.
        std::vector<uint32_t> preferite;
        if (spinta)
            for (uint32_t m : v) {
                const int pz = G->qu[MOSSA_DA(m)];
                if (pz == pedone_bianco || pz == pedone_nero || G->qu[MOSSA_A(m)] || MOSSA_PROMOZIONE(m))
                    preferite.push_back(m);
            }
        const uint32_t m = !preferite.empty() && c.prob(80) ? c.scegli(preferite) : c.scegli(v);
        const int da = MOSSA_DA(m), a = MOSSA_A(m), pz = G->qu[da];
        // The square a double step jumps over is the mean of its ends: 12 to 28 gives 20. Any
        // other move resets ep to 0, so only the last ply counts. pz has to be read before gioca
        // empties the origin square.
        ep = (pz == pedone_bianco || pz == pedone_nero) && (a - da == 16 || da - a == 16) ? (a + da) / 2 : 0;
        gioca(m);
        p.mosse.push_back(testo_mossa(m));
    }
    if (forma >= 96) {
        // A long game of repetitions, often right at the length limit.
        const auto giro = ciclo(c);
        // With forma at 96 or more the loop above ran no ply, so mosse is empty and giro[0] is the
        // first move of the list; the remainder by 4 then repeats the cycle in step.
        if (!giro.empty()) {
            ep = 0;
            static const int lunghe[] = {PARTITA_MASSIMA - 2, PARTITA_MASSIMA - 1, PARTITA_MASSIMA,
                                         PARTITA_MASSIMA + 1, PARTITA_MASSIMA + 3, 1000, 4000};
            // Only text is added from here on: G has been round the cycle once and stays there, so
            // the list may grow past PARTITA_MASSIMA without G following it.
            const int voluta = c.prob(70) ? c.scegli(lunghe) : c.tra(100, PARTITA_MASSIMA);
            while ((int)p.mosse.size() < voluta)
                p.mosse.push_back(testo_mossa(giro[p.mosse.size() % 4]));
        }
    }
    // The en passant field as a GUI writes it (after every double step) or
    // only where a capture is possible.
    p.fen_finale = fen_di(c.prob(50) ? ep : G->DIN->en_passant);
    return p;
}

// Each single space ends a word, so two spaces in a row give an empty word between them, while a
// trailing space adds none. An empty text gives an empty list.
std::vector<std::string> campi(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i < s.size()) {
        const size_t j = s.find(' ', i);
        v.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return v;
}

std::string unisci(const std::vector<std::string>& v, const std::string& sep = " ") {
    std::string s;
    for (size_t i = 0; i < v.size(); i++) s += (i ? sep : "") + v[i];
    return s;
}

std::string byte_casuali(Caso& c, int n) {
    std::string s;
    for (int i = 0; i < n; i++) {
        char b = (char)c.sotto(256);
        if (b == '\n') b = '\x85';
        s += b;
    }
    return s;
}

std::string quadretto(Caso& c) { return {char('a' + c.sotto(8)), char('1' + c.sotto(8))}; }

// Values at and just past the ends of signed 32-bit and 64-bit integers, small ones, and text that
// is no plain number.
std::string numero_strano(Caso& c) {
    static const char* const v[] = {"0", "-1", "-100000", "1", "2", "16384", "16385", "1024", "1025", "4",
                                    "5", "255", "256", "65536", "2147483647", "2147483648", "-2147483649",
                                    "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                    "99999999999999999999999999", "abc", "", "1.5", "+3", "0x10", "1e9", " 7",
                                    "--5", "\xef\xbc\x93", "3abc", "true", "false", "TRUE", "true ", "NaN"};
    return c.scegli(v);
}

// Applies giri changes to one FEN, possibly to the same field. tagli and sep are only noted in the
// loop and take effect at the end, so of several cuts the last one drawn counts.
std::string muta_fen(Caso& c, const std::string& fen, int giri = 1) {
    std::vector<std::string> f = campi(fen);
    int tagli = -1;
    std::string sep = " ";
    for (int g = 0; g < giri; g++) {
        // Six fields always, so that no resize below moves the placement
        // field; missing fields are cut at the end.
        f.resize(6);
        std::string& pezzi = f[0];
        switch (c.sotto(15)) {
        case 0: tagli = c.sotto(6); break;  // missing fields
        // The 25 characters include a space: it splits the placement field in two and moves the
        // later fields one place along when the line is read.
        case 1:
            if (!pezzi.empty()) pezzi[(size_t)c.sotto((int)pezzi.size())] = "pnbrqkPNBRQK0123456789/ x"[c.sotto(25)];
            break;
        case 2: pezzi.insert((size_t)c.sotto((int)pezzi.size() + 1), 1, "pnbrqkPNBRQK9/"[c.sotto(14)]); break;
        case 3:
            if (!pezzi.empty()) pezzi.erase((size_t)c.sotto((int)pezzi.size()), (size_t)c.tra(1, 4));
            break;
        case 4: {  // too many pieces of a kind
            static const char* const troppi[] = {"QQQQQQQQ", "qqqqqqqq", "PPPPPPPP/PPPPPPPP", "NNNNNNNN/NN6",
                                                 "BBBBBBBB/BBB5", "RRRRRRRR/RRR5", "pppppppp/pppppppp/p7",
                                                 "KK6", "kk6", "BBBBBBBB/BBBBBBBB"};
            // Only the first rank is replaced, so in a placement of eight ranks an entry holding
            // two leaves nine, and one holding three leaves ten.
            const std::string t = pezzi;
            const size_t pos = t.find('/');
            pezzi = std::string(c.scegli(troppi)) + (pos == std::string::npos ? "" : t.substr(pos));
            break;
        }
        case 5: {  // pawns on the first or last rank
            const std::string riga = c.prob(50) ? "P7" : "ppp5";
            if (c.prob(50)) {
                const size_t pos = pezzi.find('/');
                pezzi = riga + (pos == std::string::npos ? "" : pezzi.substr(pos));
            } else {
                const size_t pos = pezzi.rfind('/');
                pezzi = (pos == std::string::npos ? "" : pezzi.substr(0, pos + 1)) + riga;
            }
            break;
        }
        case 6: {  // kings missing or doubled
            const char re = c.prob(50) ? 'K' : 'k';
            if (c.prob(50)) {
                // A '1' in the king's place keeps the width of the rank, so the missing king is
                // the one thing changed.
                const size_t pos = pezzi.find(re);
                if (pos != std::string::npos) pezzi[pos] = '1';
            } else {
                // The extra king takes the place of a single empty square, again keeping the
                // width. A placement without any '1' gets one more rank in front instead.
                const size_t pos = pezzi.find('1');
                if (pos != std::string::npos) pezzi[pos] = re;
                else pezzi = std::string(1, re) + "7/" + pezzi;
            }
            break;
        }
        case 7: {
            static const char* const arrocchi[] = {"KQkq", "kqKQ", "KQkqK", "Kk", "-", "--", "KQkq-", "x", "",
                                                   "KQq", "Qk", "qk", "K", "Q", "k", "q", "kq", "KkQq", "AHah"};
            f[2] = c.scegli(arrocchi);
            break;
        }
        case 8: {
            static const char* const strani[] = {"i9", "a0", "a", "a9", "h", "-x", "e3e6", "zz", "\x80\x81", "11",
                                                 "`0", "{9", "e", "", "-", "A3", "E6"};
            f[3] = c.prob(70) ? quadretto(c) : c.scegli(strani);
            break;
        }
        case 9:
            f[(size_t)c.tra(4, 5)] = numero_strano(c);
            break;
        case 10: {
            static const char* const lati[] = {"W", "B", "x", "", "white", "bw", "-", "0"};
            f[1] = c.scegli(lati);
            break;
        }
        case 11: {  // a very long word
            // One character repeated n times is added to any of the six fields. Lengths above
            // 65535 make the word alone longer than the line buffer.
            const int n = c.prob(70) ? c.tra(100, 3000) : c.tra(20000, 70000);
            const size_t k = (size_t)c.sotto((int)f.size());
            f[k] += std::string((size_t)n, "x8/KQkqa-1"[c.sotto(10)]);
            break;
        }
        case 12: sep = c.prob(50) ? "  " : "\t"; break;
        // The erase takes the second rank with the slash before it: "a/b/c" becomes "a/c". With a
        // single slash the count runs past the end, and erase stops at the end of the string.
        case 13:  // one rank too many or too few
            if (c.prob(50)) pezzi += "/8";
            else if (pezzi.find('/') != std::string::npos) pezzi.erase(pezzi.find('/'), pezzi.find('/', pezzi.find('/') + 1) - pezzi.find('/'));
            break;
        default:  // the other side to move: often leaves a king in check
            f[1] = f[1] == "w" ? "b" : "w";
            break;
        }
    }
    if (tagli >= 0) f.resize((size_t)tagli);
    return unisci(f, sep);
}

// Changes one move of its own copy of the list, or the list around that move. x refers into m, so
// the cases that insert or resize work on m and leave x alone.
std::vector<std::string> muta_mosse(Caso& c, std::vector<std::string> m) {
    if (m.empty()) m.push_back("e2e4");
    const size_t i = (size_t)c.sotto((int)m.size());
    std::string& x = m[i];
    switch (c.sotto(10)) {
    case 0: x = quadretto(c) + quadretto(c); break;
    case 1: x = x.substr(0, (size_t)c.tra(0, 3)); break;
    case 2:
        if (c.prob(50)) {
            for (char& ch : x) ch = (char)toupper((unsigned char)ch);
        } else {
            x[(size_t)c.sotto((int)x.size())] = (char)toupper((unsigned char)x[(size_t)c.sotto((int)x.size())]);
        }
        break;
    case 3: {
        static const char* const suffissi[] = {"q", "Q", "k", "x", "qq", "n", "r", "b", "p", "+", "#"};
        x = x.substr(0, 4) + c.scegli(suffissi);
        break;
    }
    case 4: {
        static const char* const arrocchi[] = {"O-O", "o-o", "0-0", "O-O-O", "e1h1", "e8a8", "e1g1", "e8c8", "e1c1"};
        x = c.scegli(arrocchi);
        break;
    }
    case 5: {
        static const char* const nulle[] = {"0000", "--", "a1a1", "(none)", "null", "@@@@"};
        x = c.scegli(nulle);
        break;
    }
    case 6: x = byte_casuali(c, c.tra(1, 8)); break;
    case 7:
        if (i + 1 < m.size()) std::swap(m[i], m[i + 1]);
        break;
    case 8: m.insert(m.begin() + (long)i, m[i]); break;
    // The list is cut behind move i, and the added word begins with a tab or blanks of its own, so
    // the separators before it are doubled or mixed.
    default: m.resize(i + 1); m.push_back(c.prob(50) ? "\t" + quadretto(c) + quadretto(c) : "  e7e5"); break;
    }
    return m;
}

// Draws a whole game even when it then uses just one of its parts. With DANNO at 0 the first
// branch is always taken, which gives an undamaged line: 60 in 100 with the moves, 20 with the
// final FEN, 20 with an unrelated random one.
std::string riga_position(Caso& c) {
    const Partita g = partita(c);
    const std::string base = g.fen_iniziale.empty() ? std::string(FEN_INIZIALE) : g.fen_iniziale;
    const std::string inizio = g.fen_iniziale.empty() && c.prob(80) ? "position startpos" : "position fen " + base;
    auto con_mosse = [&](const std::vector<std::string>& m) {
        // An empty list drops the word "moves" half of the time and otherwise leaves it with
        // nothing behind it.
        return m.empty() && c.prob(50) ? inizio : inizio + " moves " + unisci(m);
    };
    if (!c.prob(DANNO)) {
        const int f = c.sotto(100);
        if (f < 60) return con_mosse(g.mosse);
        if (f < 80) return "position fen " + g.fen_finale;
        return "position fen " + fen_casuale(c);
    }
    const int forma = c.sotto(100);
    if (forma < 35) return "position fen " + muta_fen(c, c.prob(70) ? g.fen_finale : base, c.prob(80) ? 1 : 3);
    if (forma < 70) {
        auto m = muta_mosse(c, g.mosse);
        if (c.prob(20)) m = muta_mosse(c, m);
        return con_mosse(m);
    }
    if (forma < 90) {
        static const char* const strane[] = {
            "position", "position ", "position startpos moves", "position startpos moves ", "position fen",
            "position fen ", "position xyz", "position startposmoves e2e4", "position  startpos",
            "position startpos  moves  e2e4  e7e5", "position startpos move e2e4", "position startpos e2e4",
            "position startpos moves moves", "position fen startpos", "position STARTPOS",
            "position startpos moves e2e4 e7e5 ", "position startpos\tmoves\te2e4",
            "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 moves e2e4",
            "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq moves e2e4 e7e5",
            "position fen 8/8/8/8/8/8/8/8 w - - 0 1", "position fen / w - - 0 1",
            "position fen 9/8/8/8/8/8/8/8 w - - 0 1", "position fen 88/8/8/8/8/8/8/K6k w - - 0 1",
            "position fen 4k3/8/8/8/8/8/8/4K3 w - e3 0 1", "position fen 4k3/8/8/8/8/8/8/4K3 w - a1 0 1",
            "position fen 4k3/8/8/8/8/8/8/4K3 w - h8 0 1", "position fen 4k3/8/8/8/8/8/8/4K3 w - i1 0 1",
            "position fen 4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "position fen 4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1",
            "position fen 4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1 moves e4d3", "position fen 4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1",
            "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
            "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1c1 e8g8 g1h1",
            "position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8q", "position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8",
            "position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8Q", "position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8k",
            "position fen 4k3/4q3/8/8/8/8/8/4K3 b - - 0 1", "position fen 4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1",
            "position fen R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1 moves g8h8",
            "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1 moves h8h7",
            "position fen k7/8/8/8/8/8/8/K7 w - - 300 1", "position fen k7/8/8/8/8/8/8/K7 w - - -5 -5",
            // Chess960 (read only with UCI_Chess960 on): castling as the
            // king taking its rook, X-FEN, rights that name no rook.
            "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9 moves g1h1 g8h8",
            "position fen rnbbqkrn/pppppppp/8/8/8/8/PPPPPPPP/RNBBQKRN w GAga - 0 1 moves f1g1 f8g8 g1g2",
            "position fen bnrkqbnr/pppppppp/8/8/8/8/PPPPPPPP/BNRKQBNR w HChc - 0 1 moves d1c1 d8c8 c1c2",
            "position fen 1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1 moves e1b1 e8g8",
            "position fen 4k3/8/8/8/8/8/8/4K3 w HAha - 0 1", "position fen 4k3/8/8/8/8/8/8/RK4RR w HG - 0 1",
            "position startpos moves e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1h1 e8h8",
        };
        return c.scegli(strane);
    }
    // The moves belong to the start of the game but are put behind a damaged copy of its final
    // FEN, so they need not fit even where the FEN can still be read.
    auto m = muta_mosse(c, g.mosse);
    return "position fen " + muta_fen(c, g.fen_finale, 2) + " moves " + unisci(m);
}

std::string riga_setoption(Caso& c) {
    static const char* const nomi[] = {"Hash", "PawnsZobrist", "TitanicMode", "TitanicCPUsSizings", "hash",
                                       "HASH", "Hashx", "PawnsZobristHash", "Titanic", "TitanicModeX", "Threads",
                                       "", "value", "Ponder", "MultiPV", "Hash value", "UCI_Chess960",
                                       "TitanicCPUs", "Pawns Zobrist", "\xc3\xa9t\xc3\xa9"};
    static const char* const veri[] = {"Hash",    "PawnsZobrist", "TitanicMode", "TitanicCPUsSizings", "Threads",
                                       "MultiPV", "Ponder",       "Clear Hash",  "Move Overhead", "UCI_Chess960",
                                       "UCI_ShowWDL", "UCI_LimitStrength", "UCI_Elo", "Skill Level"};
    // The endgame-table options, with the repository's tables, a missing
    // folder, several folders or none.
    static const char* const tavole[] = {"SyzygyPath", "SyzygyProbeLimit", "SyzygyProbeDepth", "Syzygy50MoveRule"};
    static const char* const percorsi[] = {ZOLVANE_DATA "/syzygy", "/nessuna/cartella", "<empty>", "",
                                           ZOLVANE_DATA "/syzygy:/nessuna:" ZOLVANE_DATA, ZOLVANE_DATA "/syzygy/KQvK.rtbw"};
    // The book options, with the tests' small book, Debian's (when installed),
    // and files that are no book.
    static const char* const libri[] = {"OwnBook", "BookFile", "BestBookMove", "BookDepth"};
    static const char* const file_libro[] = {ZOLVANE_DATA "/libro/piccolo.bin", "/usr/share/games/gnuchess/book.bin",
                                             "/nessun/libro.bin", "<empty>", ZOLVANE_DATA "/libro",
                                             ZOLVANE_DATA "/libro/piccolo.pgn"};
    // The chances are nested, each taken from what the one before left over: 10 in 100 for tavole,
    // 8 per cent of the other 90 or 7.2 for libri, 62.1 for veri and 20.7 for nomi.
    const std::string nome = c.prob(10)   ? c.scegli(tavole)
                             : c.prob(8)  ? c.scegli(libri)
                             : c.prob(75) ? c.scegli(veri)
                                          : c.scegli(nomi);
    std::string valore;
    // The chance is part of each condition: a path option that misses its 80 in 100 falls through
    // to the later branches and gets a number or an odd value instead.
    if (nome == "SyzygyPath" && c.prob(80)) valore = c.scegli(percorsi);
    else if (nome == "BookFile" && c.prob(80)) valore = c.scegli(file_libro);
    else if ((nome == "OwnBook" || nome == "BestBookMove") && c.prob(80)) valore = c.prob(70) ? "true" : "false";
    else if ((nome == "TitanicMode" || nome == "Ponder" || nome == "Syzygy50MoveRule" || nome == "UCI_Chess960" ||
              nome == "UCI_ShowWDL" || nome == "UCI_LimitStrength") &&
             c.prob(70))
        valore = c.prob(60) ? "true" : "false";
    else if (nome == "UCI_Elo" && c.prob(70)) valore = std::to_string(c.tra(900, 2900));
    else if (c.prob(60)) valore = std::to_string(c.prob(70) ? c.tra(1, 64) : c.tra(1, 4));
    else valore = numero_strano(c);
    // Cases 0 to 7 leave words out, double them, glue them, widen the blanks or change the order;
    // 4 draws in 12 give the plain form. DANNO plays no part here.
    switch (c.sotto(12)) {
    case 0: return "setoption name " + nome;
    case 1: return "setoption name " + nome + " value";
    case 2: return "setoption name " + nome + " value" + valore;
    case 3: return "setoption name " + nome + " value " + valore + " value " + numero_strano(c);
    case 4: return "setoption  name " + nome + " value " + valore;
    case 5: return "setoption name" + nome + " value " + valore;
    case 6: return "setoption name " + nome + "  value  " + valore;
    case 7: return "setoption value " + valore + " name " + nome;
    default: return "setoption name " + nome + " value " + valore;
    }
}

// A "go" line. One whose clock or move time is huge gets a depth limit at
// its end: after the end of input the engine still finishes a search by its
// limits, and days of thinking are no hang. `fragile` is set for such a line:
// damage to it could take the depth away.
std::string riga_go(Caso& c, bool* fragile = nullptr) {
    static const char* const parole[] = {"depth", "movetime", "wtime", "btime", "winc", "binc", "movestogo",
                                         "infinite", "nodes", "mate", "ponder", "searchmoves"};
    static const char* const ignote[] = {"pondering", "node", "Mate", "searchmove", "DEPTH", "go", "e2e4",
                                         "movetime:", "depth=3", "wtime\xe2\x80\x8b", "-1", "", "multipv"};
    // Move words after "searchmoves": legal in many positions, or not at all.
    static const char* const mosse[] = {"e2e4", "d2d4", "g1f3", "e7e5", "d7d5", "g8f6", "a2a3", "h7h6",
                                        "e1g1", "e8c8", "a7a8q", "e2e5", "zz", "0000", "a1a1"};
    // The two odd spellings still begin with "go", so righe_go in the runner counts them as go
    // lines.
    std::string s = c.prob(95) ? "go" : c.prob(50) ? "goo" : "go\t";
    // Most searches are short so that many fit in a session.
    const int n = c.prob(15) ? 0 : c.tra(1, 5);
    bool limitata = false, enorme = false;
    for (int i = 0; i < n; i++) {
        // Integer division: DANNO 3 gives 0, so no unknown word at all, 20 gives 5 and 60 gives 15
        // in 100.
        if (c.prob(DANNO / 4)) {
            s += std::string(" ") + c.scegli(ignote);
            continue;
        }
        const std::string p = c.scegli(parole);
        s += " " + p;
        if (p == "infinite" || p == "ponder") continue;
        if (p == "searchmoves") {
            for (int k = c.tra(0, 4); k > 0; k--) s += std::string(" ") + c.scegli(mosse);
            continue;
        }
        // Leaving the loop keeps the bare keyword last, and limitata stops the chance depth below
        // from following it. Only an earlier odd number, through enorme, still adds one.
        if (c.prob(5)) {  // keyword without its value
            limitata = true;
            break;
        }
        std::string v;
        if (c.prob(10)) {
            // An odd value of these four keywords counts as huge even when it is "0" or "abc": the
            // text is not looked at.
            v = numero_strano(c);
            if (p == "wtime" || p == "btime" || p == "movetime" || p == "nodes") enorme = true;
        } else if (p == "depth") {
            v = std::to_string(c.tra(1, 6)), limitata = true;
        } else if (p == "movetime") {
            v = std::to_string(c.tra(1, 80)), limitata = true;
        } else if (p == "wtime" || p == "btime") {
            v = std::to_string(c.tra(1, 3000)), limitata = true;
        } else if (p == "nodes") {
            v = std::to_string(c.tra(1, 50000)), limitata = true;
        } else if (p == "winc" || p == "binc") {
            v = std::to_string(c.tra(0, 100));
        } else if (p == "mate") {
            v = std::to_string(c.tra(1, 4));
        } else {
            v = std::to_string(c.tra(1, 60));
        }
        s += " " + v;
    }
    // A line with an odd clock, move time or node count always gets its depth. One without any
    // limit gets it half of the time.
    if (enorme || (!limitata && c.prob(50))) s += " depth " + std::to_string(c.tra(1, 4));
    if (fragile) *fragile = enorme;
    return s;
}

std::string riga_rumore(Caso& c) {
    using namespace std::string_literals;
    // Held as std::string with the s suffix because some entries contain NUL bytes, at which a
    // plain C string would end.
    static const std::string quasi[] = {
        "quit ", " quit", "QUIT", "quit\r", "stop\r", "isready\r", "go\r", "uci\r", "ucinewgame\r", "goo",
        "gox depth 1", "positionstartpos", "setoption", "setoption name", "setoption name ", "setoption name Hash",
        "uciok", "readyok", "bestmove e2e4", "register later", "ponderhit", "debug on", "", " ", "\t",
        "isready isready", "stopstop", "ucinewgame ", "uci ", "info string hello", "\xef\xbb\xbfuci",
        "position fen \xe2\x99\x94\xe2\x99\x95 w - - 0 1", "go depth \xef\xbc\x93", "\0quit"s, "is\0ready"s,
        "stop\0"s, "go depth 2\0garbage"s, "quit\0"s, "position startpos moves e2e4\0e7e5"s};
    const int forma = c.sotto(100);
    if (forma < 45) return c.scegli(quasi);
    if (forma < 65) {
        std::string s;
        for (int i = c.tra(1, 80); i > 0; i--) s += (char)c.tra(32, 126);
        return s;
    }
    return byte_casuali(c, c.tra(1, 200));
}

// Lines near and beyond the line buffer's 65535 characters.
std::string riga_lunga(Caso& c) {
    static const int lunghezze[] = {65533, 65534, 65535, 65536, 65537, 70000, 131071, 131072, 200000, 30000};
    const int n = c.scegli(lunghezze);
    static const char* const motivi[] = {"isready ", "position startpos moves e2e4 e7e5 ", "go depth 1 ", "x",
                                         "\xff\xfe", "setoption name Hash value 1 "};
    const int forma = c.sotto(4);
    std::string s;
    if (forma == 0) s = "position startpos moves";
    else if (forma == 1) s = "go";
    else if (forma == 2) s = "setoption name Hash value ";
    // The pattern is repeated until the text reaches n and then cut, so the line has exactly n
    // characters without its line feed and may stop inside a word. With forma 3 the pattern itself
    // starts the line.
    const std::string m = c.scegli(motivi);
    while ((int)s.size() < n) s += m;
    s.resize((size_t)n);
    return s;
}

// One entry of a session before it is joined. testo has no line feed at its end but may hold one
// inside, as in "isready\nstop", to send two lines with no pause between them. Entries are built
// by position, as in {text, 5}, so the order of the fields matters.
struct Riga {
    std::string testo;
    int pausa_ms = 0;      // after the line
    bool fragile = false;  // not to be damaged (see riga_go)
};

Riga go(Caso& c) {
    Riga r;
    r.testo = riga_go(c, &r.fragile);
    return r;
}

// i may equal the length: the flip is then skipped, the insertion appends, and erase and substr
// accept that position and find nothing there.
void muta_byte(Caso& c, std::string& s) {
    for (int k = c.tra(1, 3); k > 0; k--) {
        const size_t i = (size_t)c.sotto((int)s.size() + 1);
        switch (c.sotto(4)) {
        case 0:
            if (i < s.size()) s[i] = (char)(s[i] ^ (1 << c.sotto(8)));
            break;
        case 1: s.insert(i, 1, (char)c.sotto(256)); break;
        case 2: s.erase(i, (size_t)c.tra(1, 8)); break;
        // Doubles a stretch in place: "go depth 3" with 5 characters from i = 3 becomes "go
        // depthdepth 3".
        default: s.insert(i, s.substr(i, (size_t)c.tra(1, 16))); break;
        }
    }
    for (char& ch : s)
        if (ch == '\n') ch = ' ';
}

// Lines that arrive while a search may be running.
void durante_ricerca(Caso& c, std::vector<Riga>& v) {
    static const char* const comandi[] = {"stop",      "isready", "ucinewgame", "quit",
                                          "stop",      "isready", "stop",       "ponderhit",
                                          "ponderhit", "d",       "eval",       "go perft 2"};
    // v must not be empty: the pause belongs to the line pushed just before the call, usually the
    // search. At 0 the next command follows with no wait.
    v.back().pausa_ms = c.prob(50) ? c.tra(0, 30) : 0;
    for (int k = c.tra(1, 4); k > 0; k--) {
        const int f = c.sotto(100);
        if (f < 60) v.push_back({c.scegli(comandi)});
        else if (f < 70) v.push_back(go(c));
        else if (f < 80) v.push_back({"position startpos moves e2e4"});
        else if (f < 90) v.push_back({riga_setoption(c)});
        else v.push_back({riga_rumore(c)});
        if (c.prob(40)) v.back().pausa_ms = c.tra(0, 20);
    }
}

}  // namespace

// Has to run before the first genera_sessione. The position and its records are static so that G
// stays valid after the return, and DIN starts on the first record, the one fen_di measures from.
void generatore_inizializzazione() {
    static tipo_posizione posizione;
    static tipo_dinamico din[DINAMICO_SIZE];
    tavole_inizializzazione();
    G = &posizione;
    G->din_iniz = G->DIN = din;
    partita_nuova(G, true);
}

// Builds the session for one seed in one of three shapes: 10 in 100 are rapid fire, 8 per cent of
// the other 90, or 7.2, are counted rounds, and the remaining 82.8 are mixed. Only the counted
// rounds set bestmove_attese. The first two put DANNO to 0 so that their position lines stay
// undamaged.
Sessione genera_sessione(uint64_t seme) {
    Caso c(seme);
    // Set before any line is built, because the line makers read it. Two sessions in five get 3
    // per cent, two get 20 and one gets 60.
    DANNO = c.scegli({3, 3, 20, 20, 60});
    std::vector<Riga> v;
    if (c.prob(10)) {
        // Rapid fire: searches on four threads, each cut short after a
        // few milliseconds by "stop", "ucinewgame", "isready" then "stop",
        // or a new "go" that the running search drops.
        DANNO = 0;
        v.push_back({"setoption name TitanicCPUsSizings value " + std::to_string(c.tra(2, 4))});
        v.push_back({c.prob(85) ? "setoption name TitanicMode value true" : "setoption name TitanicMode value false"});
        for (int k = c.tra(10, 50); k > 0; k--) {
            if (c.prob(70)) v.push_back({riga_position(c)});
            static const char* const lunghe[] = {"go infinite", "go", "go depth 12", "go movetime 200",
                                                 "go wtime 5000 btime 5000", "go depth 3", "go movetime 2"};
            v.push_back({c.scegli(lunghe), c.tra(0, 6)});
            static const char* const fine[] = {"stop", "stop", "ucinewgame", "isready\nstop", "go depth 1\nstop",
                                               "stop\nstop", "ucinewgame\nisready"};
            v.push_back({c.scegli(fine), c.tra(0, 3)});
        }
        if (c.prob(50)) v.push_back({"quit"});
        Sessione s;
        for (const Riga& r : v) {
            s.dati += r.testo + "\n";
            // The offset is taken after the line feed, so the pause falls after the line: "uci"
            // first in a session gives offset 4. Offsets grow along the list, and esegui_sessione
            // takes them in that order.
            if (r.pausa_ms) s.pause.emplace_back(s.dati.size(), r.pausa_ms);
        }
        return s;
    }
    if (c.prob(8)) {
        // Rounds of the searches a GUI waits on (ponder, node, mate and move
        // limits, several lines), each ended by "stop" (or a "ponderhit" and
        // then "stop", or "ucinewgame"); the last one may end by "quit" or
        // the end of input instead. Every round answers exactly once.
        DANNO = 0;
        v.push_back({"setoption name Threads value " + std::to_string(c.tra(1, 4))});
        v.push_back({"setoption name MultiPV value " + std::to_string(c.prob(50) ? 1 : c.tra(2, 4))});
        v.push_back({std::string("setoption name Ponder value ") + (c.prob(50) ? "true" : "false")});
        static const char* const ricerche[] = {"go ponder",
                                               "go ponder wtime 2000 btime 2000",
                                               "go ponder depth 2",
                                               "go ponder mate 1",
                                               "go ponder movetime 20 searchmoves e2e4 g1f3",
                                               "go nodes 20000",
                                               "go nodes 400000 wtime 3000 btime 3000",
                                               "go mate 2",
                                               "go mate 1 depth 3",
                                               "go infinite searchmoves d2d4 e7e5 a2a3",
                                               "go ponder nodes 5000"};
        static const char* const fini[] = {"stop", "ponderhit\nstop", "ucinewgame", "isready\nstop",
                                           "ponderhit\nisready\nstop"};
        const int giri = c.tra(1, 8);
        Sessione s;
        for (int k = 0; k < giri; k++) {
            // Undamaged set-ups (DANNO is 0): none ends the process.
            s.dati += riga_position(c) + "\n" + c.scegli(ricerche) + "\n";
            if (c.prob(70)) s.pause.emplace_back(s.dati.size(), c.tra(1, 40));
            // Only the last round may lack its ending command: after any other, the next go could
            // meet a search still running and the count of answers would no longer be certain.
            if (k + 1 == giri && c.prob(40)) {
                if (c.prob(50)) s.dati += "quit\n";
                break;
            }
            s.dati += std::string(c.scegli(fini)) + "\n";
            if (c.prob(30)) s.pause.emplace_back(s.dati.size(), c.tra(1, 10));
        }
        // Each round holds exactly one go line, so giri rounds call for giri bestmove lines; the
        // runner compares the two when the engine exits with status 0.
        s.bestmove_attese = giri;
        return s;
    }
    if (c.prob(60)) v.push_back({"uci"});
    if (c.prob(40)) v.push_back({"isready"});
    // A third of the sessions search on several threads.
    if (c.prob(33)) {
        if (c.prob(80)) v.push_back({"setoption name TitanicCPUsSizings value " + std::to_string(c.tra(2, 4))});
        v.push_back({"setoption name TitanicMode value true"});
    }
    const int n = c.prob(85) ? c.tra(1, 10) : c.tra(10, 40);
    for (int i = 0; i < n; i++) {
        // Shares of 100: 40 for a position with a search, 10 for a position alone, 8 for a go
        // alone, 12 for options, 12 for simple commands, 13 for noise, 3 for an overlong line and
        // 2 for quit.
        const int f = c.sotto(100);
        if (f < 40) {  // a position and a search on it
            v.push_back({riga_position(c)});
            if (c.prob(85)) v.push_back(go(c));
            if (c.prob(35)) durante_ricerca(c, v);
            else if (c.prob(30)) v.back().pausa_ms = c.tra(1, 40);
        } else if (f < 50) {
            v.push_back({riga_position(c)});
        } else if (f < 58) {
            v.push_back(go(c));
            if (c.prob(35)) durante_ricerca(c, v);
        } else if (f < 70) {
            v.push_back({riga_setoption(c)});
        } else if (f < 82) {
            static const char* const semplici[] = {"uci", "isready", "ucinewgame", "stop", "isready"};
            v.push_back({c.scegli(semplici)});
        } else if (f < 95) {
            v.push_back({riga_rumore(c)});
        } else if (f < 98) {
            v.push_back({riga_lunga(c)});
        } else {
            v.push_back({"quit"});
        }
    }
    // Line-level damage: byte flips, a line twice, two lines swapped.
    if (c.prob(15))
        for (int k = c.tra(1, 3); k > 0; k--) {
            // The loop above ran at least once and adds a line each time, so v is not empty here.
            const size_t i = (size_t)c.sotto((int)v.size());
            const int f = c.sotto(3);
            // A fragile line keeps its bytes and is swapped with the next one instead. Copies and
            // swaps move the whole Riga, so pause and flag go with the text.
            if (f == 0 && !v[i].fragile) muta_byte(c, v[i].testo);
            else if (f == 1) v.insert(v.begin() + (long)i, v[i]);
            else if (i + 1 < v.size()) std::swap(v[i], v[i + 1]);
        }

    Sessione s;
    std::vector<std::pair<size_t, size_t>> fragili;  // byte ranges of the fragile lines
    for (const Riga& r : v) {
        if (r.fragile) fragili.emplace_back(s.dati.size(), s.dati.size() + r.testo.size() + 1);
        s.dati += r.testo + "\n";
        if (r.pausa_ms) s.pause.emplace_back(s.dati.size(), r.pausa_ms);
    }
    // A cut inside a fragile line goes to the line's start instead.
    auto taglia = [&](size_t x) {
        // Both tests are strict: a cut at either end leaves the line out or keeps it whole. The
        // ranges do not overlap, so a cut moved back cannot land inside another.
        for (const auto& f : fragili)
            if (x > f.first && x < f.second) x = f.first;
        s.dati.resize(x);
    };
    // Of 100 sessions 20 get a quit line, 10 a last line without its line feed, 15 a cut in the
    // last line and 5 a cut at any byte; 50 stay as they are.
    const int fine = c.sotto(100);
    if (fine < 20) {
        s.dati += "quit\n";
    } else if (fine < 30) {
        s.dati += c.prob(50) ? "quit" : "isready";  // a last line without its line feed
    } else if (fine < 45) {
        // The input ends inside its last line.
        const size_t ultimo = s.dati.rfind('\n', s.dati.size() - 2);
        // The search skipped the final line feed, so ultimo ends the line before; npos means there
        // is only one line. For "uci\nisready\n", 12 bytes, inizio is 4 and the cut falls on 4 to
        // 11, which drops at least the last line feed.
        const size_t inizio = ultimo == std::string::npos ? 0 : ultimo + 1;
        taglia(inizio + (size_t)c.sotto((int)(s.dati.size() - inizio)));
    } else if (fine < 50) {
        taglia((size_t)c.sotto((int)s.dati.size() + 1));  // anywhere
    }
    while (!s.pause.empty() && s.pause.back().first > s.dati.size()) s.pause.pop_back();
    // Pauses beyond a cut are gone by now. One exactly at the end stays: the runner waits it out
    // before it closes standard input.
    return s;
}
