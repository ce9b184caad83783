// The wall clock.
#pragma once
#include <cstdint>

// Wall clock in microseconds.
int64_t orologio();
