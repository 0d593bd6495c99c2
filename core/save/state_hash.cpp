/*
 * Turns a stream of fed bytes into one 64-bit digest. The inline Bytes handles pieces that fit the
 * block; Slow_Bytes handles taps and full blocks, and Value folds in the tail and count on a copy
 * of h, so feeding can go on afterwards.
 */
#include "core/save/state_hash.h"

#include <bit>
#include <cstring>

namespace {

constexpr u64 FNV_PRIME = 1099511628211ull;

DIGEST_UNTRACED u64 Word_At(const u8* p) {
    u64 w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

DIGEST_UNTRACED u64 Mix_Word(u64 h, u64 w) {
    h = (h ^ w) * FNV_PRIME;
    return h ^ (h >> 32);
}

DIGEST_UNTRACED u64 Mix_Words(u64 h, const u8* p, std::size_t words) {
    for (std::size_t k = 0; k < words; ++k) h = Mix_Word(h, Word_At(p + k * 8));
    return h;
}

}  // namespace

void StateHash::Tap(std::vector<u8>* to) {
    tap = to;
    // A limit of 0 makes the inline length test fail for each piece, so no byte misses the tap.
    limit = to ? 0 : BLOCK;
}

// A tap takes the bytes, or the block fills up: every whole block is mixed,
// from the caller's bytes where a whole one lies there, and the rest kept.
DIGEST_UNTRACED void StateHash::Slow_Bytes(const void* data, std::size_t n) {
    if (n == 0) return;
    const u8* b = static_cast<const u8*>(data);
    if (tap) tap->insert(tap->end(), b, b + n);
    if (used + n < BLOCK) {
        std::memcpy(block + used, b, n);
        used += n;
        return;
    }
    // The test above is strict, so used stays below BLOCK. With used 250 and n 600, room is 6,
    // whole is 512, 82 bytes are kept and length grows by 768.
    const std::size_t room = BLOCK - used;
    std::memcpy(block + used, b, room);
    b += room;
    n -= room;
    h = Mix_Words(h, block, BLOCK / 8);
    const std::size_t whole = n - n % BLOCK;
    h = Mix_Words(h, b, whole / 8);
    length += BLOCK + whole;
    if (n > whole) std::memcpy(block, b + whole, n - whole);
    used = n - whole;
}

DIGEST_UNTRACED u64 StateHash::Value() const {
    const std::size_t words = used / 8;
    u64 v = Mix_Words(h, block, words);
    if (const std::size_t rest = used % 8) {
        u8 last[8] = {};
        std::memcpy(last, block + words * 8, rest);
        v = Mix_Word(v, Word_At(last));
    }
    v = Mix_Word(v, length + used);
    v ^= v >> 33;
    v *= 0xff51afd7ed558ccdull;
    v ^= v >> 33;
    v *= 0xc4ceb9fe1a85ec53ull;
    v ^= v >> 33;
    return v;
}
