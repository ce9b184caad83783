#include "sistema/memoria.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The huge-page size on x86-64: tables start on such a boundary so that the
// system can back all of them with huge pages.
constexpr size_t PEZZO = (size_t)2 << 20;
// Huge pages are asked for from the start up to this size. The first write
// to a huge page zeroes all 2 MB of it, and the first search writes all over
// the table: a table of gigabytes in huge pages would take its whole size in
// page faults in its first moves (seconds), where 4 KB pages cost only what
// the search really touches. Larger tables start in 4 KB pages and move to
// huge pages as the searches fill them (memoria_azzera).
constexpr size_t ENORME_MASSIMO = (size_t)64 << 20;
// A thread is worth starting for at least this much of a table.
constexpr size_t PER_FILO = (size_t)128 << 20;
// Residency is asked for this much at a time.
constexpr size_t SCANSIONE = (size_t)64 << 20;

size_t pagina() {
    static const size_t p = (size_t)sysconf(_SC_PAGESIZE);
    return p;
}

bool tutto_zero(const char* p, size_t n) {
    const uint64_t* w = (const uint64_t*)p;
    for (size_t i = 0; i < n / 8; i += 8) {
        uint64_t o = 0;
        for (size_t k = 0; k < 8; k++) o |= w[i + k];
        if (o) return false;
    }
    return true;
}

// Without swap a page that is not in memory has never been written.
bool con_swap() {
    static const bool s = [] {
        struct sysinfo si;
        return sysinfo(&si) != 0 || si.totalswap > 0;
    }();
    return s;
}

// Pages of a piece in memory, counted from a residency vector.
size_t presenti(const unsigned char* vec, size_t pagine) {
    size_t n = 0;
    for (size_t i = 0; i < pagine; i++) n += vec[i] & 1;
    return n;
}

// MADV_POPULATE_WRITE (Linux 5.14): where it is missing, pieces are not
// moved to huge pages.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
std::atomic<bool> popola_ok{true};

// Gives the piece a fresh huge page: the system drops its 4 KB pages and
// writes the huge page's zeros itself. False when it would not.
bool in_pagina_enorme(char* a) {
    if (!popola_ok.load(std::memory_order_relaxed) || madvise(a, PEZZO, MADV_DONTNEED) != 0) return false;
    if (madvise(a, PEZZO, MADV_POPULATE_WRITE) == 0) return true;
    if (errno == EINVAL) popola_ok.store(false, std::memory_order_relaxed);
    return false;  // the piece is left empty, which reads as zeros too
}

// Zeroes the pages [a, a + len) whose residency is in vec. Pages in memory
// that are not zero already are zeroed with memset; the others are not
// written, because a page a probe has only read is the system's shared zero
// page, and writing it would give it memory of its own. Pages not in memory
// are dropped, in case they were swapped out.
void azzera_pagine(char* a, size_t len, const unsigned char* vec) {
    const size_t pg = pagina(), pagine = len / pg;
    for (size_t i = 0; i < pagine;) {
        if (vec[i] & 1) {
            if (!tutto_zero(a + i * pg, pg)) memset(a + i * pg, 0, pg);
            i++;
            continue;
        }
        size_t j = i + 1;
        while (j < pagine && !(vec[j] & 1)) j++;
        if (con_swap() && madvise(a + i * pg, (j - i) * pg, MADV_DONTNEED) != 0) memset(a + i * pg, 0, (j - i) * pg);
        i = j;
    }
}

// A share of a clear: [p, p + n) of table m, starting at piece `primo`.
struct Parte {
    char* p;
    size_t n;
    size_t primo;
};

// Pieces of 4 KB pages that the searches have filled to seven pages in
// eight are moved to huge pages when the table asks for them (so that the
// move commits little that was not in use already).
// Each clearing thread spends at most this long moving pieces (the rest of
// its share is cleared in place): a new game never waits long for it, and
// the next ones go on with the pieces left. Only the moving counts, so that
// the pieces at the end of a share get their turn however long the rest of
// the clear takes.
constexpr auto DURATA_ENORME = std::chrono::milliseconds(100);

void azzera_parte(const tipo_memoria* m, Parte t) {
    using orologio = std::chrono::steady_clock;
    const size_t pg = pagina();
    std::vector<unsigned char> vec;
    orologio::duration speso{};
    for (size_t fatto = 0; fatto < t.n;) {
        const size_t len = t.n - fatto < SCANSIONE ? t.n - fatto : SCANSIONE;
        char* a = t.p + fatto;
        vec.resize(len / pg);
        if (mincore(a, len, vec.data()) != 0) std::fill(vec.begin(), vec.end(), 1);
        for (size_t da = 0; da < len; da += PEZZO) {
            const size_t l = len - da < PEZZO ? len - da : PEZZO;
            const size_t c = t.primo + (fatto + da) / PEZZO;
            const unsigned char* v = vec.data() + da / pg;
            if (m->pezzi && m->enorme && l == PEZZO && !m->pezzi[c] && presenti(v, l / pg) * 8 >= l / pg * 7 &&
                speso < DURATA_ENORME) {
                const auto inizio = orologio::now();
                const bool fatto_enorme = in_pagina_enorme(a + da);
                speso += orologio::now() - inizio;
                if (fatto_enorme) {
                    m->pezzi[c] = 1;
                    continue;
                }
            }
            azzera_pagine(a + da, l, v);
        }
        fatto += len;
    }
}

// True when the searches have written into every piece of the table and at
// least seven pages in eight of all of it.
bool quasi_pieno(const tipo_memoria* m) {
    const size_t pg = pagina();
    std::vector<unsigned char> vec;
    size_t tot = 0;
    for (size_t fatto = 0; fatto < m->byte; fatto += SCANSIONE) {
        const size_t len = m->byte - fatto < SCANSIONE ? m->byte - fatto : SCANSIONE;
        vec.resize(len / pg);
        if (mincore((char*)m->base + fatto, len, vec.data()) != 0) return false;
        for (size_t da = 0; da < len; da += PEZZO) {
            const size_t n = presenti(vec.data() + da / pg, PEZZO / pg);
            if (n == 0) return false;
            tot += n;
        }
    }
    return tot * 8 >= m->byte / pg * 7;
}

}  // namespace

bool memoria_mappa(tipo_memoria* m, size_t byte) {
    *m = tipo_memoria();
    if (byte == 0 || byte > ((size_t)1 << 60)) return false;
    byte = (byte + pagina() - 1) & ~(pagina() - 1);
    // Over-map by one huge page and trim both ends to the boundary.
    const size_t totale = byte + PEZZO;
    void* r = mmap(nullptr, totale, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (r == MAP_FAILED) return false;
    const uintptr_t inizio = ((uintptr_t)r + PEZZO - 1) & ~(uintptr_t)(PEZZO - 1);
    const size_t testa = inizio - (uintptr_t)r;
    if (testa) munmap(r, testa);
    if (totale - testa - byte) munmap((char*)inizio + byte, totale - testa - byte);
    if (byte > ENORME_MASSIMO) {
        m->pezzi = (unsigned char*)calloc(byte / PEZZO, 1);
        if (!m->pezzi) {
            munmap((void*)inizio, byte);
            return false;
        }
    } else {
        // Refused where the system has no transparent huge pages: 4 KB
        // pages then.
        m->enorme = madvise((void*)inizio, byte, MADV_HUGEPAGE) == 0;
    }
    m->base = (void*)inizio;
    m->byte = byte;
    m->intatta = true;
    return true;
}

void memoria_libera(tipo_memoria* m) {
    if (m->base) munmap(m->base, m->byte);
    free(m->pezzi);
    *m = tipo_memoria();
}

// Gives a table back. Unmapping gigabytes in 4 KB pages takes the system a
// good part of a second, so a large one goes on a thread of its own while
// the command that dropped it is answered (nothing waits for that thread,
// and the process may end before it does).
static void rilascia(tipo_memoria* m) {
    if (m->base && m->byte >= PER_FILO) {
        try {
            std::thread([base = m->base, byte = m->byte] { munmap(base, byte); }).detach();
            free(m->pezzi);
            *m = tipo_memoria();
            return;
        } catch (...) {
        }
    }
    memoria_libera(m);
}

size_t memoria_dimensiona(tipo_memoria* m, size_t byte, size_t minimo) {
    if (m->base && m->byte == byte) {
        memoria_azzera(m);
        return byte;
    }
    // The new table first, so that the old one can be given back meanwhile;
    // where both do not fit, the old one goes first.
    tipo_memoria vecchia = *m;
    if (byte >= minimo && memoria_mappa(m, byte)) {
        rilascia(&vecchia);
        return byte;
    }
    memoria_libera(&vecchia);
    for (; byte >= minimo && byte > 0; byte /= 2)
        if (memoria_mappa(m, byte)) return byte;
    return 0;
}

// Runs lavoro(m, share) on [0, m->byte) in whole pieces, a share per thread
// for every PER_FILO bytes up to the cores there are; this thread takes the
// first share and waits for the others.
static void in_parti(tipo_memoria* m, void (*lavoro)(const tipo_memoria*, Parte)) {
    char* p = (char*)m->base;
    const size_t n = m->byte;
    size_t fili = std::thread::hardware_concurrency();
    if (fili < 1) fili = 1;
    if (fili > n / PER_FILO) fili = n / PER_FILO > 0 ? n / PER_FILO : 1;
    // Whole pieces to each thread, so that no piece is split between two.
    const size_t parte = (n / fili + PEZZO - 1) & ~(PEZZO - 1);
    std::vector<std::thread> aiuti;
    for (size_t da = parte; da < n; da += parte) {
        const Parte t = {p + da, n - da < parte ? n - da : parte, da / PEZZO};
        try {
            aiuti.emplace_back(lavoro, m, t);
        } catch (...) {
            lavoro(m, t);  // no thread to be had: this one does that share too
        }
    }
    lavoro(m, Parte{p, parte < n ? parte : n, 0});
    for (auto& t : aiuti) t.join();
}

// Commits the pages of a share. The system does it without touching the
// contents where it can (MADV_POPULATE_WRITE), in huge pages where the
// table asks for them (its pieces are then marked moved); elsewhere each
// page is read and its byte written back, which keeps what a search may
// have stored.
static void popola_parte(const tipo_memoria* m, Parte t) {
    if (popola_ok.load(std::memory_order_relaxed) && madvise(t.p, t.n, MADV_POPULATE_WRITE) == 0) {
        if (m->pezzi && m->enorme)
            for (size_t c = t.primo; c < t.primo + t.n / PEZZO; c++) m->pezzi[c] = 1;
        return;
    }
    if (errno == EINVAL) popola_ok.store(false, std::memory_order_relaxed);
    for (size_t o = 0; o < t.n; o += pagina()) {
        volatile char* c = t.p + o;
        *c = *c;
    }
}

void memoria_popola(tipo_memoria* m) {
    if (!m->base || !m->intatta) return;
    m->intatta = false;
    // A large table committed at once goes to huge pages at once: the
    // system zeroes them here rather than in a search's page faults.
#ifdef MADV_HUGEPAGE
    if (m->pezzi && !m->enorme && popola_ok.load(std::memory_order_relaxed))
        m->enorme = madvise(m->base, m->byte, MADV_HUGEPAGE) == 0;
#endif
    in_parti(m, popola_parte);
}

void memoria_azzera(tipo_memoria* m) {
    if (!m->base) return;
    // A large table asks for huge pages once the searches have written into
    // every piece of it, and seven pages in eight of all: from then on the
    // first write of a search can fall only on pieces that have a page
    // table, which the system fills with 4 KB pages, never on an empty piece,
    // whose huge page it would have to zero right then; and what the system
    // may still turn into huge pages on its own commits at most an eighth
    // more. The clears move the full pieces (see azzera_parte).
#ifdef MADV_HUGEPAGE
    if (m->pezzi && !m->enorme && popola_ok.load(std::memory_order_relaxed) && quasi_pieno(m))
        m->enorme = madvise(m->base, m->byte, MADV_HUGEPAGE) == 0;
#endif
    in_parti(m, azzera_parte);
}

size_t memoria_pezzi_enormi(const tipo_memoria* m) {
    size_t n = 0;
    if (m->pezzi)
        for (size_t c = 0; c < m->byte / PEZZO; c++) n += m->pezzi[c];
    return n;
}

size_t memoria_residente(const tipo_memoria* m) {
    if (!m->base) return 0;
    const size_t pg = pagina();
    size_t tot = 0;
    std::vector<unsigned char> vec;
    for (size_t fatto = 0; fatto < m->byte; fatto += SCANSIONE) {
        const size_t len = m->byte - fatto < SCANSIONE ? m->byte - fatto : SCANSIONE;
        vec.resize((len + pg - 1) / pg);
        if (mincore((char*)m->base + fatto, len, vec.data()) != 0) return m->byte;
        for (unsigned char c : vec) tot += (c & 1) * pg;
    }
    return tot;
}

long residente_kb(int pid) {
    char nome[64];
    if (pid) snprintf(nome, sizeof nome, "/proc/%d/status", pid);
    else snprintf(nome, sizeof nome, "/proc/self/status");
    FILE* f = fopen(nome, "r");
    if (!f) return -1;
    char riga[256];
    long kb = -1;
    while (fgets(riga, sizeof riga, f))
        if (strncmp(riga, "VmRSS:", 6) == 0) kb = strtol(riga + 6, nullptr, 10);
    fclose(f);
    return kb;
}
