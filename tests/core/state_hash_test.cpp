// The state digest is one fixed function of the bytes fed, whatever their
// split into calls: the same on every machine and build, which the lockstep
// comparison of two machines' digests relies on.
#include "core/save/state_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<u8> Pattern(std::size_t n) {
    std::vector<u8> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<u8>(i * 7);
    return bytes;
}

u64 Fed_In_Chunks(const std::vector<u8>& bytes, std::size_t chunk) {
    StateHash h;
    for (std::size_t at = 0; at < bytes.size(); at += chunk)
        h.Bytes(bytes.data() + at, std::min(chunk, bytes.size() - at));
    return h.Value();
}

// The values were worked out apart from this code, from the function's
// definition: little-endian words, the last one padded, the length, the
// finaliser. A change to any step changes them.
TEST(StateHash, KnownDigestsWhateverTheSplit) {
    struct Case {
        std::vector<u8> bytes;
        u64 digest;
    };
    const Case cases[] = {
        {{}, 0xb8371b5e9326a9e3ull},
        {{0}, 0xcd6bf7fdf880c198ull},
        {{'t', 'o', 'r', 'v'}, 0xf587ae7faa478187ull},
        {std::vector<u8>(8, 0), 0x14b98f5ea5e58ac2ull},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0xd8f715d965027a6eull},
        {Pattern(1000), 0xdec0fe4cb19b943dull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{8}, std::size_t{255},
                                  std::size_t{257}, std::size_t{4096}})
            EXPECT_EQ(Fed_In_Chunks(c.bytes, chunk), c.digest) << "chunks of " << chunk;
    }
}

// Fields of the usual widths land in the stream as their bytes in memory
// (little-endian on the machines the game runs on).
TEST(StateHash, FieldsAreTheirBytesInOrder) {
    StateHash fields;
    fields.Add<u8>(0x11);
    fields.Add<u16>(0x2233);
    fields.Add<u32>(0x44556677u);
    fields.Add<u64>(0x8899aabbccddeeffull);
    const std::vector<u8> bytes = {0x11, 0x33, 0x22, 0x77, 0x66, 0x55, 0x44, 0xff,
                                   0xee, 0xdd, 0xcc, 0xbb, 0xaa, 0x99, 0x88};
    EXPECT_EQ(fields.Value(), Fed_In_Chunks(bytes, bytes.size()));
}

// A look at the value midway changes nothing; a tap sees every byte fed and
// leaves the digest as it is.
TEST(StateHash, ValueAndTapLeaveTheStreamAlone) {
    const std::vector<u8> bytes = Pattern(700);
    std::vector<u8> seen;
    StateHash h;
    h.Bytes(bytes.data(), 300);
    const u64 midway = h.Value();
    EXPECT_EQ(h.Value(), midway);
    h.Tap(&seen);
    h.Bytes(bytes.data() + 300, 100);
    h.Add<u8>(bytes[400]);
    h.Bytes(bytes.data() + 401, 299);
    EXPECT_EQ(h.Value(), Fed_In_Chunks(bytes, bytes.size()));
    EXPECT_EQ(seen, std::vector<u8>(bytes.begin() + 300, bytes.end()));
    EXPECT_EQ(midway, Fed_In_Chunks(std::vector<u8>(bytes.begin(), bytes.begin() + 300), 300));
}

// Streams of one length that differ in a single byte, anywhere, part.
TEST(StateHash, OneChangedByteChangesTheDigest) {
    const std::vector<u8> bytes = Pattern(600);
    const u64 whole = Fed_In_Chunks(bytes, 600);
    for (std::size_t at : {0, 7, 8, 255, 256, 511, 599})
        for (u8 flip : {0x01, 0x80}) {
            std::vector<u8> changed = bytes;
            changed[at] ^= flip;
            EXPECT_NE(Fed_In_Chunks(changed, 600), whole) << at << " " << int(flip);
        }
    EXPECT_NE(Fed_In_Chunks(std::vector<u8>(bytes.begin(), bytes.end() - 1), 600), whole)
        << "a stream one byte shorter";
}

}  // namespace
