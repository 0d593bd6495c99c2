// A 64-bit FNV-1a digest of game state, fed field by field. Two runs of the
// same battle must feed the same bytes in the same order, so callers add
// fields one at a time (never whole structures, whose padding is undefined).
#pragma once

#include <cstddef>

#include "platform/types.h"

struct StateHash {
    u64 value = 14695981039346656037ull;

    void Bytes(const void* data, std::size_t n) {
        const u8* b = static_cast<const u8*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            value ^= b[i];
            value *= 1099511628211ull;
        }
    }
    template <typename T>
    void Add(T v) {
        Bytes(&v, sizeof v);
    }
};
