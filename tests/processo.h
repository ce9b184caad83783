// Runs the engine binary with a given standard input and collects what it
// prints, its exit status, and whether it had to be killed.
#pragma once
#include <string>
#include <vector>

struct Esito {
    std::string out, err;
    int status = -1;        // exit status, or -1 when killed by a signal
    int segnale = 0;        // the signal that ended it, if any
    bool scaduto = false;   // killed after the time limit
};

// Writes `input` to the program's standard input (then closes it unless
// `tieni_aperto`), waits up to `secondi` seconds for it to end.
Esito esegui(const std::string& programma, const std::vector<std::string>& args,
             const std::string& input, double secondi = 60, bool tieni_aperto = false);

inline Esito motore(const std::string& input, double secondi = 60) {
    return esegui(ZOLVANE_BIN, {}, input, secondi);
}

// Lines of a text, without their line feeds.
std::vector<std::string> righe(const std::string& s);

// An engine process driven line by line: write a command, read until the
// reply arrives. Standard error is collected as it comes.
class Dialogo {
public:
    explicit Dialogo(const std::string& programma);
    ~Dialogo();  // kills the process if it is still running
    Dialogo(const Dialogo&) = delete;
    Dialogo& operator=(const Dialogo&) = delete;

    int pid() const { return pid_; }
    // Writes the line and its line feed; false when the process has gone.
    bool scrivi(const std::string& riga);
    // Reads output lines until one begins with `prefisso` (returned in
    // `riga`); false after `secondi` seconds or at the end of the output.
    bool aspetta(const std::string& prefisso, double secondi, std::string* riga = nullptr);
    // Closes standard input and waits up to `secondi` for the process to end;
    // `out` holds the output not yet read by aspetta.
    Esito fine(double secondi);
    const std::string& errori() const { return err_; }

private:
    bool leggi(double fino);  // one round of reading; false when output ended or time ran out
    int pid_ = -1, in_ = -1, out_ = -1, errfd_ = -1;
    std::string buf_, err_;
};

// Resident memory of a process in kB (VmRSS of /proc/<pid>/status), -1 if unknown.
long memoria_residente_kb(int pid);
