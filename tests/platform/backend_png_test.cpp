/*
 * Writes pictures with Platform_Write_Png and takes the result apart by hand, so the check needs
 * no image library. The first test walks the chunks, gathers the IDAT data, walks the stored
 * blocks inside it to recover the raw rows, and recomputes the zlib checksum over them. The second
 * covers the refusals: a picture without size or pixels, and a path in a folder that is absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/screen_capture.h"
#include "tests/support/temp_dir.h"

namespace {
u32 Be32(const std::string& s, size_t at) {
    return (static_cast<u32>(static_cast<u8>(s[at])) << 24) |
           (static_cast<u32>(static_cast<u8>(s[at + 1])) << 16) |
           (static_cast<u32>(static_cast<u8>(s[at + 2])) << 8) | static_cast<u8>(s[at + 3]);
}

// The CRC-32 that PNG uses, one bit at a time, low bit first. In a chunk it covers the type and
// the data but not the length.
u32 Crc(const std::string& bytes) {
    u32 c = 0xFFFFFFFFu;
    for (char ch : bytes) {
        c ^= static_cast<u8>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}
}  // namespace

// Reads the file back chunk by chunk: checksums, header, and the stored
// deflate blocks give back the rows with their filter bytes.
TEST(BackendPng, StoredBlocksRoundTrip) {
    TempDir dir;
    ScreenPicture picture;
    picture.width = 200;
    // A stored block holds at most 65,535 bytes, so 120 rows of 601 bytes do not fit in one.
    picture.height = 120;  // 72,120 bytes of rows: two stored blocks
    for (int i = 0; i < picture.width * picture.height * 3; ++i)
        picture.rgb.push_back(static_cast<u8>(i * 7));
    ASSERT_TRUE(Platform_Write_Png(dir.file("p.png"), picture));
    std::string file = dir.read("p.png");
    ASSERT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    size_t at = 8;
    std::string types;
    // 12 bytes is the smallest chunk: length, type and checksum, four bytes each.
    while (at + 12 <= file.size()) {
        u32 length = Be32(file, at);
        std::string typed = file.substr(at + 4, 4 + length);
        EXPECT_EQ(Be32(file, at + 8 + length), Crc(typed)) << typed.substr(0, 4);
        types += typed.substr(0, 4) + " ";
        if (typed.substr(0, 4) == "IHDR") {
            EXPECT_EQ(Be32(typed, 4), 200u);
            EXPECT_EQ(Be32(typed, 8), 120u);
            EXPECT_EQ(typed.substr(12), std::string("\x08\x02\x00\x00\x00", 5));
        }
        if (typed.substr(0, 4) == "IDAT") idat += typed.substr(4);
        at += 12 + length;
    }
    EXPECT_EQ(types, "IHDR IDAT IEND ");
    EXPECT_EQ(at, file.size());
    // zlib stream of stored blocks.
    ASSERT_GE(idat.size(), 6u);
    // A zlib header is valid when its two bytes, read high byte first, are a multiple of 31.
    EXPECT_EQ((static_cast<u8>(idat[0]) * 256 + static_cast<u8>(idat[1])) % 31, 0);
    std::string raw;
    size_t p = 2;
    bool last = false;
    while (!last) {
        // Five bytes precede the data of a block: a flag byte whose lowest bit marks the last
        // block, the length, and the inverted length, both low byte first.
        last = idat[p] & 1;
        size_t n = static_cast<u8>(idat[p + 1]) | (static_cast<u8>(idat[p + 2]) << 8);
        size_t inverse = static_cast<u8>(idat[p + 3]) | (static_cast<u8>(idat[p + 4]) << 8);
        EXPECT_EQ(n ^ 0xFFFF, inverse);
        raw += idat.substr(p + 5, n);
        p += 5 + n;
    }
    // Adler-32 of the unpacked rows. After the loop p stands just past the last block, where the
    // stream keeps this sum high byte first.
    u32 a = 1, b = 0;
    for (char ch : raw) {
        a = (a + static_cast<u8>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Be32(idat, p), (b << 16) | a);
    ASSERT_EQ(raw.size(), 120u * (1 + 600));
    for (int y = 0; y < 120; ++y) {
        EXPECT_EQ(raw[y * 601], 0);
        // The first byte of row y is picture byte y * 600, filled with i * 7 cut to 8 bits: row 1
        // starts with 4200 % 256 = 104.
        EXPECT_EQ(static_cast<u8>(raw[y * 601 + 1]), static_cast<u8>(y * 600 * 7));
    }
}

TEST(BackendPng, RefusesWhatItCannotWrite) {
    ScreenPicture empty;
    EXPECT_FALSE(Platform_Write_Png("/tmp/never.png", empty));
    ScreenPicture one;
    one.width = one.height = 1;
    one.rgb = {1, 2, 3};
    EXPECT_FALSE(Platform_Write_Png("/nonexistent-folder/x.png", one));
}
