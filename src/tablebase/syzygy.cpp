#include "tablebase/syzygy.h"

#include <dirent.h>
#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <tbprobe.h>


namespace {

// ------------------------------------------------------------ damaged tables
// Fathom reads its tables through memory maps and trusts their contents. A
// file cut off at a size that looks complete, or damaged inside, makes it
// read outside the map (or fail an assertion) at some probe. Every call into
// Fathom runs under a guard: such a fault in that thread jumps back out of
// the call, which then counts as not found, and the material of the position
// is not probed again. The guard is one thread-local pointer; Fathom, as
// Debian builds it, holds no lock, and a WDL probe allocates nothing (every
// WDL table is opened, and tried in a child process, while loading), so
// leaving its frames this way leaves nothing half done. Only a DTZ table,
// opened at its first root probe, can fault while half set up: its material
// is then never probed again.
thread_local sigjmp_buf* salto_guasto = nullptr;
struct sigaction gestori_vecchi[NSIG];
constexpr int SEGNALI_GUASTO[] = {SIGSEGV, SIGBUS, SIGABRT};

void al_guasto(int sig, siginfo_t*, void*) {
    if (sigjmp_buf* s = salto_guasto) {
        salto_guasto = nullptr;
        siglongjmp(*s, 1);
    }
    // Not inside a table read: the handler that was there before takes it
    // (the faulting instruction runs again, an abort goes on).
    sigaction(sig, &gestori_vecchi[sig], nullptr);
}

void guardia_installa() {
    static bool fatto = false;
    if (fatto) return;
    fatto = true;
    struct sigaction a;
    memset(&a, 0, sizeof a);
    a.sa_sigaction = al_guasto;
    // Not blocked while handled: the jump leaves the handler for good. On
    // the thread's signal stack: damaged data can make Fathom recurse until
    // the stack is gone.
    a.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&a.sa_mask);
    for (int sig : SEGNALI_GUASTO) sigaction(sig, &a, &gestori_vecchi[sig]);
}

// A signal stack for the calling thread, unless it has one (a sanitizer's).
void pila_segnali() {
    static thread_local bool fatto = false;
    if (fatto) return;
    fatto = true;
    stack_t attuale;
    if (sigaltstack(nullptr, &attuale) == 0 && !(attuale.ss_flags & SS_DISABLE)) return;
    constexpr size_t DIMENSIONE = 1 << 16;
    static thread_local char* pila = nullptr;  // kept for the thread's life
    pila = (char*)malloc(DIMENSIONE);
    if (!pila) return;
    stack_t s;
    s.ss_sp = pila;
    s.ss_size = DIMENSIONE;
    s.ss_flags = 0;
    sigaltstack(&s, nullptr);
}

// Runs fn() under the guard; false when it faulted.
template <class F>
bool protetto(F&& fn) {
    pila_segnali();
    sigjmp_buf salto;
    if (sigsetjmp(salto, 0)) return false;
    salto_guasto = &salto;
    fn();
    salto_guasto = nullptr;
    return true;
}

// Materials whose tables faulted, by a hash of the men of each kind.
std::atomic<uint64_t> guasti[64];

// ------------------------------------------------------------ files
// Fathom opens its tables by name from the folders it is given, and trusts
// what it opens. It is given one private folder of links to the files that
// passed our checks, so that it never sees a truncated or foreign file.
std::string cartella_link;

void cartella_togli() {
    if (cartella_link.empty()) return;
    if (DIR* d = opendir(cartella_link.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') unlink((cartella_link + "/" + e->d_name).c_str());
        closedir(d);
    }
    rmdir(cartella_link.c_str());
    cartella_link.clear();
}

void all_uscita() { cartella_togli(); }

// The link folders are named after the process; one whose process has gone
// without removing it (killed, crashed) is removed by the next load.
constexpr char PREFISSO_LINK[] = "zolvane-syzygy-";

void cartelle_orfane_togli(const std::string& base) {
    DIR* d = opendir(base.c_str());
    if (!d) return;
    std::vector<std::string> orfane;
    const size_t n = strlen(PREFISSO_LINK);
    while (dirent* e = readdir(d)) {
        if (strncmp(e->d_name, PREFISSO_LINK, n) != 0) continue;
        char* fine = nullptr;
        const long pid = strtol(e->d_name + n, &fine, 10);
        if (fine == e->d_name + n || *fine != '-' || pid <= 0) continue;
        if (kill((pid_t)pid, 0) != 0 && errno == ESRCH) orfane.push_back(base + "/" + e->d_name);
    }
    closedir(d);
    for (const std::string& c : orfane) {
        // Only our own links are inside; anything else keeps the folder.
        if (DIR* f = opendir(c.c_str())) {
            while (dirent* e = readdir(f)) {
                const std::string nome = c + "/" + e->d_name;
                struct stat st;
                if (e->d_name[0] != '.' && lstat(nome.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(nome.c_str());
            }
            closedir(f);
        }
        rmdir(c.c_str());
    }
}

// Men of each side of a table name such as "KRPvKN" (with its suffix
// removed), or false when the name is not one.
bool nome_tavola(const std::string& nome, std::string* bianchi, std::string* neri) {
    const size_t v = nome.find('v');
    if (v == std::string::npos || v == 0 || v + 1 >= nome.size()) return false;
    *bianchi = nome.substr(0, v);
    *neri = nome.substr(v + 1);
    for (const std::string* lato : {bianchi, neri}) {
        if ((*lato)[0] != 'K') return false;
        for (size_t i = 1; i < lato->size(); i++)
            if (!strchr("QRBNP", (*lato)[i])) return false;
    }
    return bianchi->size() + neri->size() <= 7;
}

// The first bytes of every table of each kind.
constexpr uint8_t MAGIA_WDL[4] = {0x71, 0xe8, 0x23, 0x5d};
constexpr uint8_t MAGIA_DTZ[4] = {0xd7, 0x66, 0x0c, 0xa5};

// Why the file cannot be used, empty when it can: it must be a readable
// regular file that starts as a table of its kind and whose size is a
// multiple of 64 plus 16, as every complete table is (a cut-off copy almost
// never is).
std::string difetto_file(const std::string& file, bool wdl) {
    const int fd = open(file.c_str(), O_RDONLY);
    if (fd < 0) return "cannot be read";
    struct stat st;
    std::string motivo;
    uint8_t testa[4] = {0, 0, 0, 0};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        motivo = "is not a file";
    else if ((st.st_size & 63) != 16)
        motivo = "is incomplete (" + std::to_string((long long)st.st_size) + " bytes)";
    else if (read(fd, testa, 4) != 4 || memcmp(testa, wdl ? MAGIA_WDL : MAGIA_DTZ, 4) != 0)
        motivo = "is not a table";
    close(fd);
    return motivo;
}

// ------------------------------------------------------------ position
struct tipo_fathom {
    uint64_t bianchi, neri, re, donne, torri, alfieri, cavalli, pedoni;
    unsigned mossa50, arrocco, ep;
    bool bianco;
};

tipo_fathom in_fathom(const tipo_posizione* P) {
    const uint64_t* b = P->bitbordo;
    const tipo_dinamico* D = P->DIN;
    tipo_fathom f;
    f.bianchi = b[occupato_bianco];
    f.neri = b[occupato_nero];
    f.re = b[re_bianco] | b[re_nero];
    f.donne = b[donna_bianca] | b[donna_nera];
    f.torri = b[torre_bianco] | b[torre_nero];
    f.alfieri = b[chiaro_bianco] | b[scuro_bianco] | b[chiaro_nero] | b[scuro_nero];
    f.cavalli = b[cavallo_bianco] | b[cavallo_nero];
    f.pedoni = b[pedone_bianco] | b[pedone_nero];
    f.mossa50 = D->mossa50;
    f.arrocco = D->arrocco;
    // Our record keeps the square only when a pawn can take there.
    f.ep = D->en_passant;
    f.bianco = P->bianco_en_mossa != 0;
    return f;
}

// The men of each kind and colour, 3 bits each: the position's material.
uint32_t materiale(const tipo_fathom& f) {
    const uint64_t tipi[5] = {f.donne, f.torri, f.alfieri, f.cavalli, f.pedoni};
    uint32_t m = 0;
    for (const uint64_t t : tipi) m = m << 6 | (uint32_t)POPCNT(t & f.bianchi) << 3 | (uint32_t)POPCNT(t & f.neri);
    return m;
}

bool guasto(uint32_t m) {
    const uint32_t h = (m * 0x9e3779b1u) >> 20;  // 12 bits
    return guasti[h >> 6].load(std::memory_order_relaxed) >> (h & 63) & 1;
}

// Marks the material as damaged; says so once.
void segna_guasto(uint32_t m) {
    const uint32_t h = (m * 0x9e3779b1u) >> 20;
    const uint64_t b = 1ULL << (h & 63);
    if (guasti[h >> 6].fetch_or(b, std::memory_order_relaxed) & b) return;
    static const char lettere[] = "QRBNP";
    std::string bianchi = "K", neri = "K";
    for (int i = 0; i < 5; i++) {
        bianchi.append(m >> (6 * (4 - i) + 3) & 7, lettere[i]);
        neri.append(m >> (6 * (4 - i)) & 7, lettere[i]);
    }
    const std::string t = "a table read for " + bianchi + "v" + neri + " failed; that material is no longer probed";
    if (syzygy_avviso) syzygy_avviso(t.c_str());
    else fprintf(stderr, "%s\n", t.c_str());
}

// Fathom's move fields in our 15-bit code.
uint32_t da_fathom(unsigned da, unsigned a, unsigned promozione, bool ep) {
    uint32_t m = (da << 6) | a;
    if (ep) m |= flag_en_passant;
    switch (promozione) {
    case TB_PROMOTES_QUEEN: m |= flag_promozione_donna; break;
    case TB_PROMOTES_ROOK: m |= flag_promozione_torre; break;
    case TB_PROMOTES_BISHOP: m |= flag_promozione_alfiere; break;
    case TB_PROMOTES_KNIGHT: m |= flag_promozione_cavallo; break;
    default: break;
    }
    return m;
}

// ------------------------------------------------------------ opening the tables
// Fathom opens a table at its first probe. Loading probes one position of
// every WDL table, so that no search thread ever opens one: a position of
// the table's men where no man attacks another (so no capture leads the
// probe to other tables first), placed by a fixed sequence.
uint64_t attacchi(char pezzo, unsigned q, uint64_t occupati, bool bianco) {
    switch (pezzo) {
    case 'K': return tb_king_attacks(q);
    case 'Q': return tb_queen_attacks(q, occupati);
    case 'R': return tb_rook_attacks(q, occupati);
    case 'B': return tb_bishop_attacks(q, occupati);
    case 'N': return tb_knight_attacks(q);
    default: return tb_pawn_attacks(q, bianco);
    }
}

bool apri_wdl(const std::string& bianchi, const std::string& neri) {
    uint64_t seme = 0x9e3779b97f4a7c15ULL;
    for (int prova = 0; prova < 10000; prova++) {
        uint64_t occupati = 0;
        unsigned quadretto[8];
        const std::string tutti = bianchi + neri;
        bool ok = true;
        for (size_t i = 0; i < tutti.size() && ok; i++) {
            seme = seme * 6364136223846793005ULL + 1442695040888963407ULL;
            const unsigned q = (unsigned)(seme >> 58);
            const bool pedone = tutti[i] == 'P';
            ok = !(occupati >> q & 1) && !(pedone && (q < 8 || q >= 56));
            quadretto[i] = q;
            occupati |= 1ULL << q;
        }
        if (!ok) continue;
        uint64_t lato[2] = {0, 0}, attacco[2] = {0, 0};
        tipo_fathom f{};
        for (size_t i = 0; i < tutti.size(); i++) {
            const bool bianco = i < bianchi.size();
            const uint64_t b = 1ULL << quadretto[i];
            lato[bianco ? 0 : 1] |= b;
            attacco[bianco ? 0 : 1] |= attacchi(tutti[i], quadretto[i], occupati, bianco);
            switch (tutti[i]) {
            case 'K': f.re |= b; break;
            case 'Q': f.donne |= b; break;
            case 'R': f.torri |= b; break;
            case 'B': f.alfieri |= b; break;
            case 'N': f.cavalli |= b; break;
            default: f.pedoni |= b; break;
            }
        }
        if ((attacco[0] & lato[1]) || (attacco[1] & lato[0])) continue;
        unsigned r = TB_RESULT_FAILED;
        return protetto([&] {
                   r = tb_probe_wdl(lato[0], lato[1], f.re, f.donne, f.torri, f.alfieri, f.cavalli, f.pedoni, 0, 0,
                                    0, true);
               }) &&
               r != TB_RESULT_FAILED;
    }
    return false;
}

// Whether a linked name is a WDL table, with its men.
bool tavola_wdl(const std::string& nome, std::string* bianchi, std::string* neri) {
    return nome.size() > 5 && nome.compare(nome.size() - 5, 5, ".rtbw") == 0 &&
           nome_tavola(nome.substr(0, nome.size() - 5), bianchi, neri);
}

// The WDL tables of `legati` (linked in `cartella`) that cannot be opened,
// tried first in a child process: a damaged file that makes the library
// fault, fail an assertion or recurse without end then ends the child and
// leaves nothing of the library's half-made state in this process. A child
// that dies names the table it was opening; the next child goes on without it.
std::vector<bool> prova_in_figlio(const std::vector<std::pair<std::string, std::string>>& legati,
                                  const std::string& cartella) {
    std::vector<bool> cattivo(legati.size(), false);
    for (size_t giro = 0; giro <= legati.size(); giro++) {
        int fd[2];
        if (pipe(fd) != 0) return cattivo;
        fflush(stdout);
        fflush(stderr);
        const pid_t pid = fork();
        if (pid < 0) {
            close(fd[0]);
            close(fd[1]);
            return cattivo;
        }
        if (pid == 0) {
            // Nothing the library says here reaches the engine's output.
            const int nulla = open("/dev/null", O_WRONLY);
            if (nulla >= 0) {
                dup2(nulla, 1);
                dup2(nulla, 2);
            }
            close(fd[0]);
            if (tb_init(cartella.c_str()))
                for (uint32_t i = 0; i < legati.size(); i++) {
                    std::string b, n;
                    if (cattivo[i] || !tavola_wdl(legati[i].first, &b, &n)) continue;
                    if (write(fd[1], &i, sizeof i) != sizeof i) break;
                    const uint32_t esito = apri_wdl(b, n) ? 0 : 1;
                    if (write(fd[1], &esito, sizeof esito) != sizeof esito) break;
                }
            _exit(0);
        }
        close(fd[1]);
        uint32_t coppia[2];
        size_t letti = 0;
        bool aperta = false;  // a table the child began and did not finish
        for (;;) {
            const ssize_t k = read(fd[0], (char*)coppia + letti, sizeof coppia - letti);
            if (k <= 0) break;
            letti += (size_t)k;
            aperta = letti >= sizeof(uint32_t) && letti < sizeof coppia;
            if (letti == sizeof coppia) {
                if (coppia[0] < cattivo.size() && coppia[1]) cattivo[coppia[0]] = true;
                letti = 0;
            }
        }
        close(fd[0]);
        int stato = 0;
        waitpid(pid, &stato, 0);
        if (!aperta || coppia[0] >= cattivo.size()) break;
        cattivo[coppia[0]] = true;
    }
    return cattivo;
}

// ------------------------------------------------------------ root
TbRootMoves radice_mosse;  // main thread only, and too large for a stack

}  // namespace

tipo_syzygy_carico syzygy_carica(const std::string& percorso) {
    static bool registrato = false;
    if (!registrato) {
        atexit(all_uscita);
        registrato = true;
    }
    tipo_syzygy_carico esito;
    guardia_installa();
    for (auto& g : guasti) g = 0;
    tb_init("");  // frees what was loaded
    syzygy_massimo = 0;
    syzygy_aggiorna_limite();
    cartella_togli();
    if (percorso.empty() || percorso == "<empty>") return esito;

    // The files of every folder, the first folder first for a name found twice.
    std::set<std::string> visti;
    std::vector<std::pair<std::string, std::string>> buoni;  // name, full path
    size_t inizio = 0;
    for (;;) {
        const size_t fine = percorso.find(':', inizio);
        const std::string cartella = percorso.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
        if (!cartella.empty()) {
            DIR* d = opendir(cartella.c_str());
            if (!d) {
                esito.avvisi.push_back("folder " + cartella + " not found or not readable");
            } else {
                std::vector<std::string> nomi;
                while (dirent* e = readdir(d)) nomi.push_back(e->d_name);
                closedir(d);
                std::sort(nomi.begin(), nomi.end());
                for (const std::string& nome : nomi) {
                    const size_t punto = nome.rfind('.');
                    if (punto == std::string::npos) continue;
                    const std::string suffisso = nome.substr(punto);
                    if (suffisso != ".rtbw" && suffisso != ".rtbz") continue;
                    std::string b, n;
                    if (!nome_tavola(nome.substr(0, punto), &b, &n) || visti.count(nome)) continue;
                    visti.insert(nome);
                    const std::string file = cartella + "/" + nome;
                    const std::string difetto = difetto_file(file, suffisso == ".rtbw");
                    if (!difetto.empty()) {
                        esito.avvisi.push_back("table " + file + " " + difetto + ", not used");
                        continue;
                    }
                    buoni.emplace_back(nome, file);
                }
            }
        }
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    if (buoni.empty()) return esito;

    const char* tmp = getenv("TMPDIR");
    const std::string base = tmp && *tmp ? tmp : "/tmp";
    cartelle_orfane_togli(base);
    std::string modello = base + "/" + PREFISSO_LINK + std::to_string((long)getpid()) + "-XXXXXX";
    std::vector<char> buf(modello.begin(), modello.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) {
        esito.avvisi.push_back("no folder for the table links in " + modello.substr(0, modello.rfind('/')));
        return esito;
    }
    cartella_link = buf.data();
    std::vector<std::pair<std::string, std::string>> legati;
    for (const auto& [nome, file] : buoni) {
        char vero[PATH_MAX];
        if (!realpath(file.c_str(), vero) || symlink(vero, (cartella_link + "/" + nome).c_str()) != 0) {
            esito.avvisi.push_back("table " + file + " cannot be linked, not used");
            continue;
        }
        legati.emplace_back(nome, file);
    }
    // A WDL table that cannot be read now would be tried again at every
    // probe, on any search thread: it is taken out and the others are set
    // up, tried in a child process first and again here (under the guard)
    // until every one left opens.
    {
        const std::vector<bool> cattivo = prova_in_figlio(legati, cartella_link);
        std::vector<std::pair<std::string, std::string>> restano;
        for (size_t i = 0; i < legati.size(); i++) {
            if (!cattivo[i]) {
                restano.push_back(legati[i]);
                continue;
            }
            esito.avvisi.push_back("table " + legati[i].second + " cannot be read, not used");
            unlink((cartella_link + "/" + legati[i].first).c_str());
        }
        legati.swap(restano);
    }
    for (;;) {
        bool pronto = false;
        if (!protetto([&] { pronto = tb_init(cartella_link.c_str()); }) || !pronto) {
            esito.avvisi.push_back("the tables could not be set up");
            tb_init("");
            cartella_togli();
            return esito;
        }
        size_t prima = legati.size();
        for (size_t i = 0; i < legati.size();) {
            const std::string& nome = legati[i].first;
            std::string b, n;
            if (tavola_wdl(nome, &b, &n) && !apri_wdl(b, n)) {
                esito.avvisi.push_back("table " + legati[i].second + " cannot be read, not used");
                unlink((cartella_link + "/" + nome).c_str());
                legati.erase(legati.begin() + (long)i);
            } else {
                i++;
            }
        }
        if (legati.size() == prima) break;
    }
    esito.tavole = (int)legati.size();
    esito.pezzi = (int)TB_LARGEST;
    syzygy_massimo = (int)TB_LARGEST;
    syzygy_aggiorna_limite();
    return esito;
}

int syzygy_wdl(const tipo_posizione* P) {
    const tipo_fathom f = in_fathom(P);
    const uint32_t m = materiale(f);
    if (guasto(m)) return wdl_nessuno;
    unsigned r = TB_RESULT_FAILED;
    if (!protetto([&] {
            r = tb_probe_wdl(f.bianchi, f.neri, f.re, f.donne, f.torri, f.alfieri, f.cavalli, f.pedoni, f.mossa50,
                             f.arrocco, f.ep, f.bianco);
        })) {
        segna_guasto(m);
        return wdl_nessuno;
    }
    return r == TB_RESULT_FAILED ? wdl_nessuno : (int)r;
}

bool syzygy_sonda_radice(const tipo_posizione* P, tipo_syzygy_radice* R) {
    *R = tipo_syzygy_radice();
    if (!syzygy_massimo || POPCNT(P->occupato_nero_bianco) > syzygy_massimo) return false;
    const tipo_fathom f = in_fathom(P);
    const uint32_t m = materiale(f);
    if (guasto(m)) return false;
    unsigned r = TB_RESULT_FAILED;
    if (!protetto([&] {
            r = tb_probe_root(f.bianchi, f.neri, f.re, f.donne, f.torri, f.alfieri, f.cavalli, f.pedoni, f.mossa50,
                              f.arrocco, f.ep, f.bianco, nullptr);
        }))
        segna_guasto(m);
    if (r == TB_RESULT_FAILED) return false;
    R->wdl = (int)TB_GET_WDL(r);
    R->dtz = (int)TB_GET_DTZ(r);
    const unsigned da = TB_GET_FROM(r), a = TB_GET_TO(r);
    if (da == a) {
        // No move: mate or stalemate. Fathom calls a mated side's result a
        // win; for the side to move it is the loss.
        if (R->wdl == wdl_vincita) R->wdl = wdl_perdita;
        return true;
    }
    R->mossa = da_fathom(da, a, TB_GET_PROMOTES(r), TB_GET_EP(r) != 0);
    return true;
}

int syzygy_filtra_radice(const tipo_posizione* P, uint32_t* mosse, int n, bool ripetuta, int* wdl) {
    if (!syzygy_massimo || n == 0 || POPCNT(P->occupato_nero_bianco) > syzygy_massimo) return 0;
    const tipo_fathom f = in_fathom(P);
    if (f.arrocco) return 0;
    const uint32_t materia = materiale(f);
    if (guasto(materia)) return 0;
    TbRootMoves* T = &radice_mosse;
    int ok = 0;
    if (!protetto([&] {
            ok = tb_probe_root_dtz(f.bianchi, f.neri, f.re, f.donne, f.torri, f.alfieri, f.cavalli, f.pedoni,
                                   f.mossa50, f.arrocco, f.ep, f.bianco, ripetuta, syzygy_regola50, T) ||
                 tb_probe_root_wdl(f.bianchi, f.neri, f.re, f.donne, f.torri, f.alfieri, f.cavalli, f.pedoni,
                                   f.mossa50, f.arrocco, f.ep, f.bianco, syzygy_regola50, T);
        })) {
        segna_guasto(materia);
        return 0;
    }
    if (!ok) return 0;
    if (T->size == 0) return 0;
    // Fathom's root moves carry no en passant mark: squares and promotion.
    auto stessa = [](uint32_t m, TbMove t) {
        const uint32_t nostra = (m & 0xfff) | (MOSSA_PROMOZIONE(m) ? MOSSA_SPECIALE(m) : 0);
        return nostra == da_fathom(TB_MOVE_FROM(t), TB_MOVE_TO(t), TB_MOVE_PROMOTES(t), false);
    };
    // The best rank among the moves given (a search may be limited to some).
    int migliore = INT_MIN, punti = 0;
    for (unsigned i = 0; i < T->size; i++) {
        bool data = false;
        for (int j = 0; j < n && !data; j++) data = stessa(mosse[j], T->moves[i].move);
        if (data && T->moves[i].tbRank > migliore) {
            migliore = T->moves[i].tbRank;
            punti = T->moves[i].tbScore;
        }
    }
    if (migliore == INT_MIN) return 0;
    // Fathom's score of a certain win or loss; what lies between is a draw
    // or a result the fifty-move rule turns into one.
    constexpr int CERTO = TB_VALUE_MATE - TB_MAX_MATE_PLY - 1;
    *wdl = punti >= CERTO ? wdl_vincita : punti <= -CERTO ? wdl_perdita : punti > 0 ? wdl_vincita_maledetta
                                                                 : punti < 0 ? wdl_perdita_salvata : wdl_patta;
    int k = 0;
    for (int j = 0; j < n; j++) {
        bool tenuta = false;
        for (unsigned i = 0; i < T->size && !tenuta; i++)
            tenuta = T->moves[i].tbRank == migliore && stessa(mosse[j], T->moves[i].move);
        if (tenuta) mosse[k++] = mosse[j];
    }
    return k;
}
