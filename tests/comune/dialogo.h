// A conversation with a running engine process: write commands, wait for
// lines, as a GUI does.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "comune/processo.h"

struct Dialogo {
    pid_t pid = -1;
    int in = -1, out = -1, errfd = -1;
    std::string resto;               // read but not yet split into lines
    std::vector<std::string> tutte;  // every line read so far
    std::string err;                 // standard error, collected while reading

    explicit Dialogo(const std::string& programma, const std::vector<std::string>& args = {});
    ~Dialogo();
    void scrivi(const std::string& s);
    // Reads lines until one starts with `inizio`; false after `secondi` or
    // at the end of output. `righe_lette` gets the lines read by this call.
    bool aspetta(const std::string& inizio, double secondi, std::vector<std::string>* righe_lette = nullptr);
    // Closes the engine's input and waits for its exit status (-1 if killed).
    int fine(double secondi);
};

// Resident memory of a process in kB (VmRSS of /proc/<pid>/status), -1 if unknown.
long memoria_residente_kb(pid_t pid);
