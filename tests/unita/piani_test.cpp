// The floors of src/: no room includes a room above it in src/piani.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "base" for files directly in src/, else the first folder.
std::string stanza_di(const fs::path& relativo) {
    return relativo.has_parent_path() ? relativo.begin()->string() : "base";
}

// The file a line `#include "..."` names, or "" for any other line.
std::string incluso_di(const std::string& riga) {
    size_t i = riga.find_first_not_of(" \t");
    if (i == std::string::npos || riga.compare(i, 8, "#include") != 0) return "";
    const size_t a = riga.find('"', i + 8);
    const size_t b = a == std::string::npos ? a : riga.find('"', a + 1);
    return b == std::string::npos ? "" : riga.substr(a + 1, b - a - 1);
}

// Every include of a file of `src` that names a room above the including
// file's room, or a room the order does not list, as "file -> include".
std::vector<std::string> violazioni(const fs::path& src) {
    std::vector<std::string> errori;
    std::map<std::string, int> piano;
    std::ifstream ordine(src / "piani.txt");
    if (!ordine) return {"no piani.txt in " + src.string()};
    std::string riga;
    for (int n = 0; std::getline(ordine, riga);)
        if (!riga.empty() && riga[0] != '#') piano[riga] = n++;
    std::vector<fs::path> file;
    for (const auto& e : fs::recursive_directory_iterator(src))
        if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp"))
            file.push_back(e.path());
    std::sort(file.begin(), file.end());
    for (const fs::path& f : file) {
        const fs::path rel = fs::relative(f, src);
        const std::string mia = stanza_di(rel);
        if (!piano.count(mia)) {
            errori.push_back(rel.string() + ": room " + mia + " is not in piani.txt");
            continue;
        }
        std::ifstream in(f);
        while (std::getline(in, riga)) {
            const std::string incluso = incluso_di(riga);
            if (incluso.empty()) continue;
            const std::string sua = stanza_di(fs::path(incluso));
            if (!piano.count(sua) || piano[sua] > piano[mia]) errori.push_back(rel.string() + " -> " + incluso);
        }
    }
    return errori;
}

TEST(Piani, NessunaStanzaIncludeUnaSuperiore) {
    const std::vector<std::string> errori = violazioni(ZOLVANE_SRC);
    std::string testo;
    for (const std::string& e : errori) testo += e + "\n";
    EXPECT_TRUE(errori.empty()) << "includes against the order of src/piani.txt:\n" << testo;
}

// A tree built to break its order: the check names each wrong include, and
// the room missing from the order.
TEST(Piani, UnaInclusioneSbagliataSiVede) {
    const std::vector<std::string> errori = violazioni(fs::path(ZOLVANE_DATA) / "piani" / "src");
    const std::vector<std::string> attesi = {"alto/su.cpp -> nuova/x.h", "basso/giu.h -> alto/su.h",
                                             "nuova/x.h: room nuova is not in piani.txt"};
    EXPECT_EQ(errori, attesi);
}

}  // namespace
