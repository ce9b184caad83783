// zolvane-tool options: the README's table of the UCI options, from the
// engine's option table.
#include "frontend/opzioni.h"
#include "tool.h"

static int esegui_options(int, char**) {
    opzioni_tabella();
    return 0;
}

static ComandoTool cmd("options", ": the UCI options as the README's Markdown table", esegui_options);
