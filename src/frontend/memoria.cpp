#include "frontend/memoria.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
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
// Huge pages are asked for up to this size. The first write to a huge page
// zeroes all 2 MB of it, and the first search writes all over the table: a
// table of gigabytes in huge pages would take its whole size in page faults
// in its first moves (seconds), where 4 KB pages cost only what the search
// really touches.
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

// Zeroes [p, p + n), page aligned, whole pages. Pages in memory that are not
// zero already are zeroed with memset; the others are not written, because a
// page a probe has only read is the system's shared zero page, and writing it
// would give it memory of its own. Pages not in memory are dropped, in case
// they were swapped out.
void azzera_tratto(char* p, size_t n, std::vector<unsigned char>& vec) {
    const size_t pg = pagina();
    for (size_t fatto = 0; fatto < n;) {
        const size_t len = n - fatto < SCANSIONE ? n - fatto : SCANSIONE;
        char* a = p + fatto;
        const size_t pagine = len / pg;
        vec.resize(pagine);
        if (mincore(a, len, vec.data()) != 0) std::fill(vec.begin(), vec.end(), 1);
        for (size_t i = 0; i < pagine;) {
            if (vec[i] & 1) {
                if (!tutto_zero(a + i * pg, pg)) memset(a + i * pg, 0, pg);
                i++;
                continue;
            }
            size_t j = i + 1;
            while (j < pagine && !(vec[j] & 1)) j++;
            if (con_swap() && madvise(a + i * pg, (j - i) * pg, MADV_DONTNEED) != 0)
                memset(a + i * pg, 0, (j - i) * pg);
            i = j;
        }
        fatto += len;
    }
}

}  // namespace

bool memoria_mappa(tipo_memoria* m, size_t byte) {
    m->base = nullptr;
    m->byte = 0;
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
#ifdef MADV_HUGEPAGE
    // Refused where the system has no transparent huge pages: 4 KB pages then.
    if (byte <= ENORME_MASSIMO) madvise((void*)inizio, byte, MADV_HUGEPAGE);
#endif
    m->base = (void*)inizio;
    m->byte = byte;
    return true;
}

void memoria_libera(tipo_memoria* m) {
    if (m->base) munmap(m->base, m->byte);
    m->base = nullptr;
    m->byte = 0;
}

// Gives a table back. Unmapping gigabytes in 4 KB pages takes the system a
// good part of a second, so a large one goes on a thread of its own while
// the command that dropped it is answered (nothing waits for that thread,
// and the process may end before it does).
static void rilascia(tipo_memoria* m) {
    if (m->base && m->byte >= PER_FILO) {
        try {
            std::thread([base = m->base, byte = m->byte] { munmap(base, byte); }).detach();
            m->base = nullptr;
            m->byte = 0;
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

void memoria_azzera(const tipo_memoria* m) {
    if (!m->base) return;
    char* p = (char*)m->base;
    const size_t n = m->byte;
    size_t fili = std::thread::hardware_concurrency();
    if (fili < 1) fili = 1;
    if (fili > n / PER_FILO) fili = n / PER_FILO > 0 ? n / PER_FILO : 1;
    // Whole huge pages to each thread, so that no page is split between two.
    const size_t parte = (n / fili + PEZZO - 1) & ~(PEZZO - 1);
    std::vector<std::thread> aiuti;
    // The first share is this thread's own.
    for (size_t da = parte; da < n; da += parte) {
        const size_t len = n - da < parte ? n - da : parte;
        try {
            aiuti.emplace_back([p, da, len] {
                std::vector<unsigned char> vec;
                azzera_tratto(p + da, len, vec);
            });
        } catch (...) {
            // No thread to be had: this one does that share too.
            std::vector<unsigned char> vec;
            azzera_tratto(p + da, len, vec);
        }
    }
    std::vector<unsigned char> vec;
    azzera_tratto(p, parte < n ? parte : n, vec);
    for (auto& t : aiuti) t.join();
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
