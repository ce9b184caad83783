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
