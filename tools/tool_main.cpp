// zolvane-tool: developer commands over the engine library.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tool.h"

// Head of the list of registered commands. It is constant-initialized, so it is already null when
// the static ComandoTool objects of other files are constructed, whatever their order.
static ComandoTool* comandi = nullptr;

ComandoTool::ComandoTool(const char* n, const char* u, int (*f)(int, char**))
    : nome(n), uso(u), esegui(f), prossimo(comandi) {
    comandi = this;
}

bool numero_argomento(const char* testo, long minimo, long massimo, long* n) {
    char* fine = nullptr;
    errno = 0;
    const long v = strtol(testo, &fine, 10);
    // An empty string also leaves *fine at 0, so it is tested apart; "12x" stops at the x. errno
    // catches overflow, where strtol returns LONG_MIN or LONG_MAX, which could lie within the
    // range. *n stays unchanged on failure.
    if (!*testo || *fine || errno || v < minimo || v > massimo) return false;
    *n = v;
    return true;
}

static int aiuto() {
    printf("usage: zolvane-tool <command> [args]\n\ncommands:\n");
    printf("  %-10s %s\n", "help", "this list");
    // Registered in reverse link order; print sorted by name for a stable list.
    const ComandoTool* ordinati[64];
    int n = 0;
    for (ComandoTool* c = comandi; c && n < 64; c = c->prossimo) ordinati[n++] = c;
    for (int i = 1; i < n; i++)
        for (int j = i; j > 0 && strcmp(ordinati[j - 1]->nome, ordinati[j]->nome) > 0; j--) {
            const ComandoTool* t = ordinati[j];
            ordinati[j] = ordinati[j - 1];
            ordinati[j - 1] = t;
        }
    for (int i = 0; i < n; i++) printf("  %-10s %s\n", ordinati[i]->nome, ordinati[i]->uso);
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 2 || !strcmp(argv[1], "help") || !strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))
        return aiuto();
    // The shift by one makes the command name argv[0]: "zolvane-tool perft 5" reaches the handler
    // as argc 2 with "perft" and "5".
    for (ComandoTool* c = comandi; c; c = c->prossimo)
        if (!strcmp(c->nome, argv[1])) return c->esegui(argc - 1, argv + 1);
    fprintf(stderr, "unknown command: %s\n", argv[1]);
    aiuto();
    return 2;
}
