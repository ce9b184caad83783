// Input fuzzer for the engine binary: runs generated UCI sessions in
// parallel processes and counts how they end. Every session must end with
// exit status 0, or 1 with the error header on standard error, within the
// time bound and without a sanitizer report; any other ending is saved to a
// file that `--replay` runs again.
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sessione.h"

namespace {

// Runs in one of three ways, chosen by the options: replay a saved session, print the bytes of a
// generated one, or run a batch. In a batch the worker threads share an atomic counter of session
// numbers and one mutex. A thread takes a number, builds its session under the mutex, runs the
// engine without holding it, then locks again to count the verdict and save a failure. The totals
// are read only after all threads have been joined. The exit status is 0 without failures, 1 with
// one, and 2 for bad usage or an unreadable replay file.
const char USO[] =
    "usage: zolvane-fuzz [--sessions N] [--seed S] [--first K] [--jobs J] [--bin PATH]\n"
    "                    [--out DIR] [--time SEC] [--margin MB]\n"
    "       zolvane-fuzz --replay NAME.uci [--bin PATH] [--time SEC] [--margin MB]\n"
    "       zolvane-fuzz --print K [--seed S]   (writes session K's bytes to standard output)\n"
    "Runs sessions K ... K+N-1 of seed S (default 1, 0, 300), J at a time (default: all\n"
    "cores). Failing sessions are saved in DIR (default fuzz-failures) as NAME.uci\n"
    "(the input bytes), NAME.tempi (its pauses) and NAME.txt (what happened).\n"
    "--time is the bound after the last input byte; --margin the address space in MB\n"
    "the engine may add after start-up (its tables fall back to smaller sizes).\n";

// Mixes the seed of the run with a session number. For a fixed seed each step can be undone (an
// addition, an exclusive or with a shift, a product with an odd number), so two session numbers
// never give the same result.
uint64_t seme_di(uint64_t seme, uint64_t i) {
    uint64_t z = seme * 0x9e3779b97f4a7c15ULL ^ (i + 0x632be59bd9b4e019ULL);
    z = (z ^ (z >> 31)) * 0xbf58476d1ce4e5b9ULL;
    return z ^ (z >> 29);
}

// nome is a path without its ending, the same one that salva_sessione gets, so the files of one
// failure stand together.
void rapporto(const std::string& nome, const Risultato& r) {
    std::ofstream f(nome + ".txt", std::ios::binary);
    f << "verdict: " << nome_verdetto(r.verdetto) << "\n";
    f << "exit status: " << r.status << "  signal: " << r.segnale << "\n";
    if (!r.motivo.empty()) f << "output line: " << r.motivo << "\n";
    f << "---- standard error ----\n" << r.err.substr(0, 65536) << "\n";
    // Start of the tail: for 10000 bytes of output da is 1808 and the last 8192 are written;
    // shorter output is written whole.
    const size_t da = r.out.size() > 8192 ? r.out.size() - 8192 : 0;
    f << "---- standard output (last " << r.out.size() - da << " bytes) ----\n" << r.out.substr(da) << "\n";
}

int ripeti(const std::string& file, const Opzioni_esecuzione& o) {
    Sessione s;
    if (!carica_sessione(file, &s)) {
        fprintf(stderr, "cannot read %s\n", file.c_str());
        return 2;
    }
    const Risultato r = esegui_sessione(s, o);
    printf("%s: %zu bytes, %zu pauses: %s (status %d, signal %d)\n", file.c_str(), s.dati.size(), s.pause.size(),
           nome_verdetto(r.verdetto), r.status, r.segnale);
    if (!r.motivo.empty()) printf("output line: %s\n", r.motivo.c_str());
    printf("---- standard error ----\n%s\n", r.err.c_str());
    const size_t da = r.out.size() > 4096 ? r.out.size() - 4096 : 0;
    printf("---- standard output (last %zu bytes) ----\n%s\n", r.out.size() - da, r.out.c_str() + da);
    // The batch asks fallito too, so a replay judges an ending by the same rule.
    return fallito(r.verdetto) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // By default, writing to a pipe whose reader has gone would kill the fuzzer itself; with the
    // signal ignored the write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);
    Opzioni_esecuzione o;
    // The defaults are set before the options are read, so that --bin and --time can replace them.
    o.programma = ZOLVANE_BIN;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    o.secondi = 60;  // instrumented engines start and search several times slower
#endif
    uint64_t seme = 1, primo = 0, sessioni = 300;
    unsigned lavori = std::thread::hardware_concurrency();
    std::string cartella = "fuzz-failures", replay;
    int64_t stampa = -1;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        // Takes the option's value and steps i over it, so that the loop does not read the value
        // as an option. strtoull gives 0 for text that does not start with a number.
        auto numero = [&]() {
            if (!v) {
                fprintf(stderr, "%s needs a value\n%s", a.c_str(), USO);
                exit(2);
            }
            i++;
            return strtoull(v, nullptr, 10);
        };
        if (a == "--sessions") sessioni = numero();
        else if (a == "--seed") seme = numero();
        else if (a == "--first") primo = numero();
        else if (a == "--jobs") lavori = (unsigned)numero();
        else if (a == "--time") o.secondi = (double)numero();
        else if (a == "--margin") o.margine_mb = (long)numero();
        else if (a == "--bin" && v) o.programma = v, i++;
        else if (a == "--out" && v) cartella = v, i++;
        else if (a == "--replay" && v) replay = v, i++;
        else if (a == "--print") stampa = (int64_t)numero();
        else {
            fprintf(stderr, "%s", USO);
            return 2;
        }
    }
    if (!replay.empty()) return ripeti(replay, o);
    // hardware_concurrency may return 0 when it cannot tell, and --jobs 0 gets here too; without a
    // thread no session would run.
    if (lavori < 1) lavori = 1;

    generatore_inizializzazione();
    if (stampa >= 0) {
        const Sessione s = genera_sessione(seme_di(seme, (uint64_t)stampa));
        fwrite(s.dati.data(), 1, s.dati.size(), stdout);
        return 0;
    }
    printf("zolvane-fuzz: seed %llu, sessions %llu ... %llu, %u at a time, engine %s\n", (unsigned long long)seme,
           (unsigned long long)primo, (unsigned long long)(primo + sessioni - 1), lavori, o.programma.c_str());
    fflush(stdout);

    std::mutex blocco;  // the generator and the counts
    std::atomic<uint64_t> prossimo{0};
    std::map<Verdetto, uint64_t> verdetti;
    std::map<int, uint64_t> per_status;
    uint64_t fatte = 0, bestmove = 0;
    std::vector<std::string> falliti;

    auto lavoro = [&]() {
        for (;;) {
            // Each thread gets a different k. With 300 sessions the values 0 to 299 are run, and a
            // thread ends at its first k of 300 or more.
            const uint64_t k = prossimo++;
            if (k >= sessioni) return;
            const uint64_t indice = primo + k;
            Sessione s;
            {
                // The generator plays on one global position and reads a global damage rate, so
                // only one thread may be inside it.
                std::lock_guard<std::mutex> g(blocco);
                s = genera_sessione(seme_di(seme, indice));
            }
            // The lock is gone by now: this is the long step, and holding it would run the engines
            // one after the other.
            const Risultato r = esegui_sessione(s, o);
            std::lock_guard<std::mutex> g(blocco);
            fatte++;
            verdetti[r.verdetto]++;
            // Sessions that hang, crash or bring a sanitizer report stay out of the table of exit
            // statuses and are counted by verdict alone.
            if (r.verdetto != Verdetto::sospeso && r.verdetto != Verdetto::crash && r.verdetto != Verdetto::sanitizer)
                per_status[r.status]++;
            bestmove += (uint64_t)r.bestmove;
            if (fallito(r.verdetto)) {
                // From the second failure on this fails because the folder exists, which changes
                // nothing.
                mkdir(cartella.c_str(), 0777);
                // Seed 1 and session 42 give fuzz-failures/1-42 with the default folder.
                const std::string nome = cartella + "/" + std::to_string(seme) + "-" + std::to_string(indice);
                salva_sessione(s, nome);
                rapporto(nome, r);
                falliti.push_back(nome);
                printf("FAILED: session %llu: %s; replay with: zolvane-fuzz --replay %s.uci\n",
                       (unsigned long long)indice, nome_verdetto(r.verdetto), nome.c_str());
                fflush(stdout);
            }
            if (sessioni >= 5000 && fatte % 2000 == 0) {
                printf("... %llu sessions\n", (unsigned long long)fatte);
                fflush(stdout);
            }
        }
    };
    std::vector<std::thread> fili;
    for (unsigned t = 0; t < lavori; t++) fili.emplace_back(lavoro);
    for (auto& f : fili) f.join();

    printf("sessions run: %llu\n", (unsigned long long)fatte);
    printf("exits by status:");
    for (const auto& p : per_status) printf(" %d: %llu;", p.first, (unsigned long long)p.second);
    // Reading the map with [] adds a zero for a verdict that never came up, so each total has a
    // number to print.
    printf("\n  of which exit 0: %llu, exit 1 with \"*** ERRORE ***\": %llu, exit 1 with \"*** FEN ERR ***\": %llu\n",
           (unsigned long long)verdetti[Verdetto::uscita_0], (unsigned long long)verdetti[Verdetto::errore],
           (unsigned long long)verdetti[Verdetto::errore_fen]);
    printf("bestmove lines: %llu\n", (unsigned long long)bestmove);
    printf("crashes: %llu\n", (unsigned long long)verdetti[Verdetto::crash]);
    printf("hangs: %llu\n", (unsigned long long)verdetti[Verdetto::sospeso]);
    printf("sanitizer reports: %llu\n", (unsigned long long)verdetti[Verdetto::sanitizer]);
    printf("other endings (a status other than 0 or 1, status 1 without the header, output on standard error): %llu\n",
           (unsigned long long)verdetti[Verdetto::altra_uscita]);
    printf("protocol errors (an output line that is no UCI reply, more bestmoves than go lines, or a count other than a session must give): %llu\n",
           (unsigned long long)verdetti[Verdetto::protocollo]);
    return falliti.empty() ? 0 : 1;
}
