// Search driver and result reporting.
#pragma once
#include <cstdint>

#include "motore.h"

// 1 while a search runs and may be left by the stop jump.
extern uint8_t salto_ok;

void cerca(tipo_posizione* POSIZIONE);
