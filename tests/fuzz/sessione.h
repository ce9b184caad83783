// UCI sessions for the input fuzzer: generation from a seed, running one
// against the engine binary, and the verdict on how it ended.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The bytes sent to the engine's standard input, and pauses: after writing
// the first `offset` bytes the sender waits `ms` milliseconds. Standard input
// is closed after the last byte.
struct Sessione {
    std::string dati;
    std::vector<std::pair<size_t, int>> pause;
    int bestmove_attese = -1;  // the bestmove lines it must give, -1 = at most one per "go"
};

// Builds the start-up tables the generator's legal-move source needs.
void generatore_inizializzazione();
// The session of this seed; the same seed always gives the same session.
Sessione genera_sessione(uint64_t seme);

// How a run ended.
enum class Verdetto {
    uscita_0,        // exit status 0
    errore,          // exit status 1, standard error begins "*** ERRORE ***\n"
    errore_fen,      // exit status 1, standard error begins "*** FEN ERR ***\n"
    crash,           // ended by a signal
    sospeso,         // still running at the time bound, killed
    sanitizer,       // a sanitizer's report on standard error
    altra_uscita,    // any other exit status, or status 1 without the header
    protocollo,      // an output line that is no UCI reply, more bestmoves than "go" lines, or not
                     // the number the session must give
};
const char* nome_verdetto(Verdetto v);
inline bool fallito(Verdetto v) {
    return v != Verdetto::uscita_0 && v != Verdetto::errore && v != Verdetto::errore_fen;
}

struct Risultato {
    Verdetto verdetto = Verdetto::altra_uscita;
    int status = -1;   // exit status, -1 when there is none
    int segnale = 0;
    std::string out, err;
    int bestmove = 0;  // "bestmove" lines printed
    std::string motivo;  // the offending output line of a protocol failure
};

struct Opzioni_esecuzione {
    std::string programma;
    double secondi = 20;         // time bound after the last byte was sent
    long margine_mb = 900;       // address space the engine may add after start-up; 0 = no bound
};

Risultato esegui_sessione(const Sessione& s, const Opzioni_esecuzione& o);

// Session files: NAME.uci holds the bytes (so `zolvane < NAME.uci` replays it
// without its pauses), NAME.tempi the pauses as "offset ms" lines.
bool salva_sessione(const Sessione& s, const std::string& nome);
bool carica_sessione(const std::string& file_uci, Sessione* s);
