#include "frontend/ingresso.h"

int main() {
    avvio();
    for (;;) ingresso(&ROOT_POSIZIONE0);
}
