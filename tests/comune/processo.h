// Runs the engine binary with a given standard input and collects what it
// prints, its exit status, and whether it had to be killed.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// How much longer the sanitizer builds take: the factor for the time limits
// of the tests that wait on the engine.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double LENTEZZA = 10;
#else
constexpr double LENTEZZA = 1;
#endif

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

// Starts `programma` with `args` on three new pipes; fd[0], fd[1] and fd[2]
// get the parent's ends of its input, output and error. False, with nothing
// opened, when a pipe could not be made; *pid is -1 when fork failed.
bool avvia_figlio(const std::string& programma, const std::vector<std::string>& args, pid_t* pid, int fd[3]);

inline Esito motore(const std::string& input, double secondi = 60) {
    return esegui(ZOLVANE_BIN, {}, input, secondi);
}

// Monotonic clock, in seconds.
double adesso_secondi();

// The pieces of s between the separators; one at the very end starts no
// empty piece.
std::vector<std::string> dividi(const std::string& s, char sep);
// Lines of a text, without their line feeds.
std::vector<std::string> righe(const std::string& s);
// Empty when the text has as many lines as `inizi` and each starts with its
// own; else what differs, for the failure message.
std::string righe_diverse(const std::string& testo, const std::vector<std::string>& inizi);

