// What a pure function of a 64-bit key gave for the keys met last, in a
// direct-mapped table. The rasteriser keeps one a triangle: a picture has
// few distinct texels and page colours, so most pixels find their result
// here instead of unpacking, combining and packing again.
#pragma once

#include <cstddef>

#include "platform/ddraw.h"

template <typename Value>
class D3DMemo {
  public:
    // Every slot starts out holding `first` and its value, so a slot never
    // holds a pair that was not computed and needs no flag.
    template <typename Compute>
    D3DMemo(u64 first, Compute&& compute) {
        const Slot start{first, compute(first)};
        for (Slot& slot : slots_) slot = start;
    }

    template <typename Compute>
    const Value& Get(u64 key, Compute&& compute) {
        Slot& slot = slots_[Index(key)];
        if (slot.key == key) return slot.value;
        return Fill(slot, key, compute);
    }

  private:
    static constexpr int kBits = 8;
    // Multiplicative hashing: the top bits of key x 2^64 / golden ratio.
    static size_t Index(u64 key) {
        return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> (64 - kBits));
    }

    struct Slot {
        u64 key;
        Value value;
    };
    // Out of line, so that the lookup stays small enough to inline.
    template <typename Compute>
    [[gnu::noinline]] const Value& Fill(Slot& slot, u64 key, Compute& compute) {
        slot = {key, compute(key)};
        return slot.value;
    }
    Slot slots_[1 << kBits];
};
