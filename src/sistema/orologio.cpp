/*
 * Folds gettimeofday's two fields into one count.
 */
#include "sistema/orologio.h"

#include <sys/time.h>

int64_t orologio() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    // Cast before multiplying, so the product is 64-bit.
    return (int64_t)tv.tv_sec * 1000000 + tv.tv_usec;
}
