// A 64-bit digest of game state, fed field by field. Two runs of the same
// battle must feed the same bytes in the same order, so callers add fields
// one at a time (never whole structures, whose padding is undefined).
//
// The digest is one fixed function of the bytes fed, the same on every
// machine and build, however the bytes were split into calls:
//   - the bytes, in order, are cut into 64-bit words read little-endian, the
//     last one padded with zero bytes when it is short;
//   - from h = 14695981039346656037 (the FNV-1a offset basis), each word w
//     does  h = (h ^ w) * 1099511628211 (the FNV prime);  h ^= h >> 32;
//   - then the count of bytes fed is mixed in as one more word, and h goes
//     through MurmurHash3's 64-bit finaliser.
// Each step is a one-to-one map of h, so two streams of one length that
// differ in one word never share a digest. Bytes are gathered into a block
// and mixed a block at a time, so a field costs a copy, not a multiply per
// byte.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/types.h"

// For code that only digests: the digest runs over every field of the game
// each tick, and the fuzzing build's comparison tracing on such loops steers
// no fuzzer yet cost more than the hashing itself. The sanitizers' checks
// stay.
#if defined(__clang__)
#define DIGEST_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define DIGEST_UNTRACED
#endif

struct StateHash {
    static constexpr std::size_t BLOCK = 256;

    // Inline, so that a field of fixed width is one copy into the block.
    [[gnu::always_inline]] void Bytes(const void* data, std::size_t n) {
        if (n != 0 && used + n < limit) {
            std::memcpy(block + used, data, n);
            used += n;
        } else {
            Slow_Bytes(data, n);
        }
    }
    template <typename T>
    [[gnu::always_inline]] void Add(T v) {
        Bytes(&v, sizeof v);
    }
    u64 Value() const;

    // From now on every byte fed is also appended to `to` (none when null):
    // what a digest covered, to compare two streams where their digests
    // part.
    void Tap(std::vector<u8>* to);

  private:
    void Slow_Bytes(const void* data, std::size_t n);

    u64 h = 14695981039346656037ull;
    u64 length = 0;  // bytes mixed so far, not counting the block's
    std::size_t used = 0;
    // BLOCK, or 0 while tapping: then every call takes the slow way.
    std::size_t limit = BLOCK;
    std::vector<u8>* tap = nullptr;
    u8 block[BLOCK];
};
