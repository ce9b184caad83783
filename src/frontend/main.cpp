#include <cstring>

#include "frontend/bench.h"
#include "frontend/ingresso.h"

int main(int argc, char** argv) {
    // "zolvane bench [depth]" for test frameworks; otherwise the UCI engine.
    if (argc > 1 && !strcmp(argv[1], "bench")) return bench(argc - 1, argv + 1);
    avvio();
    for (;;) ingresso(&ROOT_POSIZIONE0);
}
