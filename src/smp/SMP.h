// Threads, split points and the worker loop.
#pragma once
void rp_init();
