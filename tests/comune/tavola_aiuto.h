// Helpers of the table tests: keys that share one bucket, the bucket, and a
// position record that carries only a key.
#pragma once
#include <cstdint>
#include <memory>

#include "search/Zobrist.h"

namespace tavola_aiuto {

// Keys sharing one bucket (low half 0x1230) with different check keys.
constexpr uint64_t chiave(uint32_t alto) { return ((uint64_t)alto << 32) | 0x1230; }
const uint64_t ZA = chiave(0xaaaa0001), ZB = chiave(0xbbbb0002), ZC = chiave(0xcccc0003),
               ZD = chiave(0xdddd0004), ZE = chiave(0xeeee0005);

inline tipo_zobrist* secchio() { return zobrist_secchio(ZA); }

// A position record whose only use here is its current key.
struct Posizione {
    tipo_dinamico din{};
    std::unique_ptr<tipo_posizione> pos{new tipo_posizione()};
    tipo_posizione* p = pos.get();
    Posizione() { p->DIN = &din; }
    tipo_posizione* operator()(uint64_t Z) {
        din.Zobrist = Z;
        return p;
    }
};

}  // namespace tavola_aiuto
