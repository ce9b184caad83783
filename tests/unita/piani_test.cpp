// The floors of src/: no room includes a room above it in src/piani.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "base" for files directly in src/, else the first folder.
std::string stanza_di(const fs::path& relativo) {
    return relativo.has_parent_path() ? relativo.begin()->string() : "base";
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
    const std::regex include_re("^\\s*#\\s*include\\s*\"([^\"]+)\"");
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
        std::smatch m;
        while (std::getline(in, riga)) {
            if (!std::regex_search(riga, m, include_re)) continue;
            const std::string sua = stanza_di(fs::path(m[1].str()));
            if (!piano.count(sua) || piano[sua] > piano[mia]) errori.push_back(rel.string() + " -> " + m[1].str());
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
