// Each subcommand of zolvane-tool lives in its own file and registers itself:
//   static ComandoTool cmd("perft", "<depth> [--divide]: ...", esegui_perft);
#pragma once

struct ComandoTool {
    const char* nome;
    const char* uso;
    int (*esegui)(int argc, char** argv);  // argv[0] is the command name
    ComandoTool* prossimo;
    ComandoTool(const char* n, const char* u, int (*f)(int, char**));
};

// A whole-number argument: true with *n set when `testo` is a decimal number
// from `minimo` to `massimo` and nothing else; a malformed one is a usage
// error, not a zero.
bool numero_argomento(const char* testo, long minimo, long massimo, long* n);
