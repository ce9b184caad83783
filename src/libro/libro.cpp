#include "libro/libro.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>

#include "movegen/perft.h"

namespace {

constexpr int VOCE = 16;  // bytes per entry

struct tipo_voce_grezza {
    uint16_t mossa, peso;
};

uint64_t grande(const uint8_t* b, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; i++) v = v << 8 | b[i];
    return v;
}

tipo_voce_grezza voce(const uint8_t* b) {
    return {(uint16_t)grande(b + 8, 2), (uint16_t)grande(b + 10, 2)};
}

// Reads entries [i, i + n) into b; "" or the problem.
std::string leggi(const tipo_libro* L, uint64_t i, uint64_t n, uint8_t* b) {
    const size_t byte = (size_t)n * VOCE;
    size_t letti = 0;
    while (letti < byte) {
        const ssize_t r = pread(L->fd, b + letti, byte - letti, (off_t)(i * VOCE + letti));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return std::string("read error (") + strerror(errno) + ")";
        if (r == 0) return "file shorter than when it was opened";
        letti += (size_t)r;
    }
    return "";
}

std::string fuori_ordine(uint64_t i) {
    return "entries out of key order (entry " + std::to_string(i) + "): not a sorted Polyglot book";
}

// The open-time order check: the whole file when it is small, else
// LIBRO_CAMPIONI evenly spaced entries, each with its successor; the keys
// read must not decrease. Noise fails it at once; a sorted file with a few
// entries out of place may pass, and the lookups check their own path.
std::string ordine(const tipo_libro* L) {
    uint8_t b[2 * VOCE];
    uint64_t prima = 0;
    auto una = [&](uint64_t i, const uint8_t* p) {
        const uint64_t k = grande(p, 8);
        const bool bene = k >= prima;
        prima = k;
        return bene ? std::string() : fuori_ordine(i);
    };
    if (L->voci <= LIBRO_CONTROLLO_TUTTO) {
        std::vector<uint8_t> tutto((size_t)L->voci * VOCE);
        std::string e = leggi(L, 0, L->voci, tutto.data());
        for (uint64_t i = 0; e.empty() && i < L->voci; i++) e = una(i, &tutto[(size_t)i * VOCE]);
        return e;
    }
    for (int j = 0; j < LIBRO_CAMPIONI; j++) {
        const uint64_t i = (uint64_t)j * (L->voci - 2) / (LIBRO_CAMPIONI - 1);
        std::string e = leggi(L, i, 2, b);
        if (e.empty()) e = una(i, b);
        if (e.empty()) e = una(i + 1, b + VOCE);
        if (!e.empty()) return e;
    }
    return "";
}

// The entry's move of the legal move m: castling as the king taking its
// rook, the promotion piece 1 (knight) to 4 (queen).
uint16_t grezza_di(uint32_t m) {
    int a = MOSSA_A(m);
    // The usual castling lands on g1/c1 (g8/c8); its rook stands on h or a.
    if (MOSSA_ARROCCO(m)) a += COLONNA(a) == CG ? 1 : -2;
    const int promozione = MOSSA_PROMOZIONE(m) ? (int)(MOSSA_SPECIALE(m) >> 12) - 3 : 0;
    return (uint16_t)(a | MOSSA_DA(m) << 6 | promozione << 12);
}

uint64_t seme_sistema() {
    try {
        std::random_device rd;
        return (uint64_t)rd() << 32 ^ rd();
    } catch (...) {
        return (uint64_t)time(nullptr) << 20 ^ (uint64_t)getpid();
    }
}

uint64_t stato_caso = seme_sistema();

}  // namespace

void libro_chiudi(tipo_libro* L) {
    if (L->fd >= 0) close(L->fd);
    L->fd = -1;
    L->voci = 0;
    L->nome.clear();
}

std::string libro_apri(tipo_libro* L, const std::string& nome) {
    libro_chiudi(L);
    if (nome.empty()) return "no file named";
    // Non-blocking, so that a named pipe cannot hold the engine in open().
    const int fd = open(nome.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot open (") + strerror(errno) + ")";
    struct stat s;
    std::string e;
    if (fstat(fd, &s) != 0) e = std::string("cannot read (") + strerror(errno) + ")";
    else if (S_ISDIR(s.st_mode)) e = "is a directory";
    else if (!S_ISREG(s.st_mode)) e = "not a regular file";
    else if (s.st_size == 0) e = "empty file";
    else if (s.st_size % VOCE) e = "size " + std::to_string((long long)s.st_size) + " bytes is not a multiple of 16";
    if (!e.empty()) {
        close(fd);
        return e;
    }
    L->fd = fd;
    L->voci = (uint64_t)s.st_size / VOCE;
    L->nome = nome;
    e = ordine(L);
    if (!e.empty()) libro_chiudi(L);
    return e;
}

std::string libro_mosse(tipo_libro* L, tipo_posizione* P, std::vector<tipo_mossa_libro>* uscita) {
    uscita->clear();
    if (L->fd < 0) return "";
    const uint64_t K = libro_chiave(P);
    // The first entry whose key is not below K. Every key on the path must
    // lie between the keys already seen on either side of it.
    uint64_t lo = 0, hi = L->voci, sinistra = 0, destra = ~0ULL;
    uint8_t b[64 * VOCE];
    while (lo < hi) {
        const uint64_t mezzo = lo + (hi - lo) / 2;
        std::string e = leggi(L, mezzo, 1, b);
        if (!e.empty()) return e;
        const uint64_t k = grande(b, 8);
        if (k < sinistra || k > destra) return fuori_ordine(mezzo);
        if (k < K) lo = mezzo + 1, sinistra = k;
        else hi = mezzo, destra = k;
    }
    std::vector<tipo_voce_grezza> voci;
    for (uint64_t i = lo; i < L->voci;) {
        const uint64_t n = L->voci - i < 64 ? L->voci - i : 64;
        std::string e = leggi(L, i, n, b);
        if (!e.empty()) return e;
        uint64_t j = 0;
        while (j < n && grande(b + j * VOCE, 8) == K) voci.push_back(voce(b + j++ * VOCE));
        if ((int)voci.size() > LIBRO_VOCI_MASSIME)
            return "more than " + std::to_string(LIBRO_VOCI_MASSIME) + " entries for one position";
        if (j < n) {
            if (grande(b + j * VOCE, 8) < K) return fuori_ordine(i + j);
            break;
        }
        i += n;
    }
    if (voci.empty()) return "";
    const std::vector<uint32_t> legali = perft_legali(P);
    for (const tipo_voce_grezza& v : voci) {
        uint32_t m = 0;
        for (uint32_t l : legali)
            if (grezza_di(l) == v.mossa) m = l & 0x7fff;
        uscita->push_back({m, v.mossa, v.peso});
    }
    return "";
}

uint64_t libro_peso_totale(const std::vector<tipo_mossa_libro>& v) {
    uint64_t t = 0;
    for (const tipo_mossa_libro& m : v)
        if (m.mossa) t += m.peso;
    return t;
}

int libro_scelta(const std::vector<tipo_mossa_libro>& v, bool migliore, uint64_t caso) {
    const uint64_t totale = libro_peso_totale(v);
    if (!totale) return -1;
    int scelta = -1;
    if (migliore) {
        for (int i = 0; i < (int)v.size(); i++)
            if (v[i].mossa && (scelta < 0 || v[i].peso > v[scelta].peso)) scelta = i;
        return scelta;
    }
    uint64_t r = caso % totale;
    for (int i = 0; i < (int)v.size(); i++) {
        if (!v[i].mossa) continue;
        if (r < v[i].peso) return i;
        r -= v[i].peso;
    }
    return -1;
}

uint64_t libro_caso() {
    uint64_t z = (stato_caso += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::string libro_testo_grezzo(uint16_t g) {
    std::string t;
    for (int q : {(g >> 6) & 63, g & 63}) t += {char('a' + COLONNA(q)), char('1' + TRAVERSA(q))};
    const int promozione = (g >> 12) & 7;
    if (promozione) t += " nbrq???"[promozione];
    return t;
}
