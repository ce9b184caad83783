// The console's evaluation table read back from its text, with the checks
// of its shape: the term rows in their order, whole-score rows, the phase,
// the side to move and the total.
#pragma once
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// One printed row, of two kinds: a term row fills both sides and its net is White minus Black; a
// whole-score row has only the net, and bianco and nero stay 0.
struct Riga_tabella {
    std::string nome;
    bool lati = false;  // White and Black columns filled (term rows)
    int bianco = 0, nero = 0, netto = 0;  // hundredths of a pawn
};

// Reading stops at the first fault and returns what was filled in so far, so check errore before
// relying on the other fields.
struct Tabella {
    std::vector<Riga_tabella> righe;
    bool bianco_muove = true;
    int sua = 0;     // the side to move's score
    int totale = 0;  // White's view
    std::string errore;  // what breaks the documented shape; empty if nothing
};

// The term rows, always present, in this order.
inline const std::vector<std::string>& nomi_termini() {
    // leggi_tabella matches these by position as well as by name, so the order here must follow
    // the printed table.
    static const std::vector<std::string> v = {"material", "piece-square", "pawn structure", "passed pawns",
                                               "king safety", "king activity", "mobility", "knights",
                                               "bishops", "rooks", "queens", "threats"};
    return v;
}

// "-1.05", "+0.23", "33.21" as hundredths; false for any other form (a
// signed net must carry its sign).
inline bool centesimi(std::string t, bool segno, int* v) {
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // The sign is kept apart because the whole part can be zero: "-0.05" becomes -1 * (0 * 100 +
    // 5) = -5, where atoi("-0") alone would lose it.
    int s = 1;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        s = t[0] == '-' ? -1 : 1;
        t.erase(0, 1);
    } else if (segno) {
        return false;
    }
    const size_t p = t.find('.');
    // Needs a digit before the point and exactly two after it: "33.21" has p = 2 and size 5. The
    // loop below then refuses a second point or sign.
    if (p == std::string::npos || p == 0 || t.size() != p + 3) return false;
    for (size_t i = 0; i < t.size(); i++)
        if (i != p && (t[i] < '0' || t[i] > '9')) return false;
    *v = s * (atoi(t.substr(0, p).c_str()) * 100 + atoi(t.substr(p + 1).c_str()));
    return true;
}

// Goes through the text once from top to bottom, checking the layout before cutting out cells, and
// cross-checks the numbers at the end.
inline Tabella leggi_tabella(const std::string& testo) {
    Tabella T;
    std::vector<std::string> r;
    std::istringstream in(testo);
    for (std::string s; std::getline(in, s);) r.push_back(s);
    // Records the message and returns a copy of the table, so each check can leave in one
    // statement.
    auto errore = [&](const std::string& e) {
        if (T.errore.empty()) T.errore = e;
        return T;
    };
    // At least 17 lines: header, rule, twelve terms and three closing lines. This also puts r[0]
    // and r[1] in range.
    if (r.size() < 2 + nomi_termini().size() + 3) return errore("too few lines");
    if (r[0] != "| term                     |   White |   Black |     net |") return errore("header: " + r[0]);
    if (r[1] != "|--------------------------|---------|---------|---------|") return errore("rule: " + r[1]);
    size_t i = 2;
    // Rows run up to the first line that does not begin with "| "; i then points at the phase
    // line.
    for (; i < r.size() && r[i].rfind("| ", 0) == 0; i++) {
        const std::string& s = r[i];
        // The fixed width and bar positions must hold before the substr calls below, which cut a
        // 24-character name and three cells of 9.
        if (s.size() != 58 || s[27] != '|' || s[37] != '|' || s[47] != '|' || s[57] != '|')
            return errore("row layout: " + s);
        Riga_tabella R;
        R.nome = s.substr(2, 24);
        while (!R.nome.empty() && R.nome.back() == ' ') R.nome.pop_back();
        const std::string b = s.substr(28, 9), n = s.substr(38, 9), x = s.substr(48, 9);
        // The White cell decides the kind of row; if it is blank, the Black cell must be blank
        // too.
        R.lati = b != std::string(9, ' ');
        if (R.lati && (!centesimi(b, false, &R.bianco) || !centesimi(n, false, &R.nero)))
            return errore("row values: " + s);
        if (!R.lati && n != std::string(9, ' ')) return errore("row values: " + s);
        if (!centesimi(x, true, &R.netto)) return errore("row net: " + s);
        T.righe.push_back(R);
    }
    const auto& nomi = nomi_termini();
    if (T.righe.size() < nomi.size()) return errore("missing term rows");
    for (size_t k = 0; k < T.righe.size(); k++) {
        const Riga_tabella& R = T.righe[k];
        // The first twelve rows must be the terms in order. Any later row must be a whole-score
        // row with a net other than zero.
        if (k < nomi.size()) {
            if (R.nome != nomi[k] || !R.lati) return errore("term row " + std::to_string(k) + ": " + R.nome);
            if (R.bianco - R.nero != R.netto) return errore("White - Black != net: " + R.nome);
        } else if (R.lati || R.netto == 0) {
            return errore("whole-score row with sides or zero: " + R.nome);
        }
    }
    // Exactly three lines must follow, which also keeps r[i] to r[i + 2] in range.
    if (r.size() != i + 3) return errore("lines after the rows");
    if (r[i].rfind("Phase: ", 0) != 0) return errore("phase line: " + r[i]);
    const std::string m = r[i + 1];
    // Both prefixes have the same length, so mb.size() cuts off either one below.
    const std::string mb = "Side to move: White (its score: ", mn = "Side to move: Black (its score: ";
    if ((m.rfind(mb, 0) != 0 && m.rfind(mn, 0) != 0) || m.back() != ')')
        return errore("side to move line: " + m);
    T.bianco_muove = m.rfind(mb, 0) == 0;
    if (!centesimi(m.substr(mb.size(), m.size() - mb.size() - 1), true, &T.sua)) return errore("side's score: " + m);
    // The length test comes before the subtraction, which would wrap around on a line too short to
    // hold both prefix and suffix.
    const std::string t = r[i + 2], tt = "Total evaluation: ", tc = " (White's view)";
    if (t.rfind(tt, 0) != 0 || t.size() < tt.size() + tc.size() || t.substr(t.size() - tc.size()) != tc)
        return errore("total line: " + t);
    if (!centesimi(t.substr(tt.size(), t.size() - tt.size() - tc.size()), true, &T.totale))
        return errore("total: " + t);
    // With Black to move, a total of -35 requires a side's score of 35.
    if (T.sua != (T.bianco_muove ? T.totale : -T.totale)) return errore("side's score is not the total");
    // Whole hundredths are added, so the match is exact: a single net off by 0.01 fails.
    int somma = 0;
    for (const auto& R : T.righe) somma += R.netto;
    if (somma != T.totale) return errore("nets sum to " + std::to_string(somma) + ", total " + std::to_string(T.totale));
    return T;
}
