// The tests' data files, all under tests/data.
#pragma once
#include <string>
#include <vector>

// The lines of a data file under tests/data (path relative to it). A file
// that is missing or holds no line throws, naming the file, so no test runs
// on zero positions.
std::vector<std::string> righe_dati(const std::string& percorso);
// The same for a file by its full name.
std::vector<std::string> righe_file(const std::string& nome);
// Full name of a file or folder under tests/data.
std::string percorso_dati(const std::string& percorso);
