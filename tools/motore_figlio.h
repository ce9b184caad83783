// An engine process on two pipes, spoken to as a GUI does: for the tools
// that time what a GUI sees (hashbench, risposte).
#pragma once
#include <sys/types.h>

#include <string>

// Monotonic clock, in seconds.
double adesso();
// The engine binary next to this tool.
std::string motore_vicino();

struct Motore {
    pid_t pid = -1;
    int in = -1, out = -1;
    std::string resto;  // read but not yet taken as lines

    bool avvia(const std::string& bin);
    void invia(const std::string& riga);
    // Seconds until a line starting with `testa` arrives, -1 after `limite`
    // seconds or at end of output; the line itself into *riga. Counted from
    // `da` (an adesso() reading) when given, else from the call.
    double aspetta(const char* testa, double limite, std::string* riga = nullptr, double da = 0);
    long residente_mb() const;
    // "quit", then a kill if the process has not ended within 5 s.
    void chiudi();
};
