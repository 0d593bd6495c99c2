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
    // Every slot starts out holding `first`, whose value is in its own slot
    // alone: another slot's value is only read once its key was kept there.
    // No slot holds a key whose value was not computed, and none needs a flag.
    D3DMemo(u64 first, const Value& value) {
        for (u64& key : keys_) key = first;
        values_[Index(first)] = value;
    }

    // The value kept for `key`, or null.
    [[gnu::always_inline]] const Value* Find(u64 key) const {
        const size_t i = Index(key);
        return keys_[i] == key ? &values_[i] : nullptr;
    }
    const Value& Keep(u64 key, const Value& value) {
        const size_t i = Index(key);
        keys_[i] = key;
        values_[i] = value;
        return values_[i];
    }

  private:
    static constexpr int kBits = 8;
    // Multiplicative hashing: the top bits of key x 2^64 / golden ratio.
    static size_t Index(u64 key) {
        return static_cast<size_t>(key * 0x9E3779B97F4A7C15ull >> (64 - kBits));
    }

    u64 keys_[1 << kBits];
    Value values_[1 << kBits];
};
