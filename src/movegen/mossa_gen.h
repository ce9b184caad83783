// Move generators and the history table.
#pragma once
#include <cstdint>

void inizializzazione_cattura();
void storia_reset();
