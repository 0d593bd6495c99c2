// A small PNG writer: 8-bit RGB, filter 0 on every row, and the image data
// in stored (uncompressed) deflate blocks.
#include <array>
#include <cstdio>
#include <memory>

#include "platform/screen_capture.h"

namespace {
const std::array<u32, 256>& Crc_Table() {
    // Built once, on the first call. Entry n holds the effect of eight shift steps on byte n, so
    // Crc32 can take a whole byte at a time.
    static const std::array<u32, 256> table = [] {
        std::array<u32, 256> t{};
        for (u32 n = 0; n < 256; ++n) {
            u32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

u32 Crc32(const std::vector<u8>& bytes) {
    u32 c = 0xFFFFFFFFu;
    for (u8 b : bytes) c = Crc_Table()[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Put32(std::vector<u8>& out, u32 v) {
    out.push_back(static_cast<u8>(v >> 24));
    out.push_back(static_cast<u8>(v >> 16));
    out.push_back(static_cast<u8>(v >> 8));
    out.push_back(static_cast<u8>(v));
}

void Chunk(std::vector<u8>& file, const char* type, const std::vector<u8>& data) {
    // The length counts the data alone, while the CRC covers the type and the data but not the
    // length.
    Put32(file, static_cast<u32>(data.size()));
    std::vector<u8> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    Put32(file, Crc32(typed));
}

std::vector<u8> Zlib_Stored(const std::vector<u8>& raw) {
    std::vector<u8> z{0x78, 0x01};
    size_t pos = 0;
    do {
        // A stored block has a 16-bit length, so 70000 bytes become one block of 65535, not last,
        // and one of 4465 marked last. The do loop still writes a final block for empty input.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<u8>(n));
        z.push_back(static_cast<u8>(n >> 8));
        // The length is followed by its complement: 4465 is 0x1171, written 71 11 8E EE.
        z.push_back(static_cast<u8>(~n));
        z.push_back(static_cast<u8>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 over the raw bytes, not over the block headers; the single byte 5 gives a = 6, b =
    // 6 and the word 0x00060006.
    u32 a = 1, b = 0;
    for (u8 byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    return z;
}
}  // namespace

bool Platform_Write_Png(const std::string& path, const ScreenPicture& picture) {
    // The size test keeps the row copies below inside rgb. Widening before the multiplication
    // avoids int overflow.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * picture.height * 3)
        return false;
    std::vector<u8> raw;
    size_t rowBytes = static_cast<size_t>(picture.width) * 3;
    raw.reserve((rowBytes + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // The filter byte of the row, so a picture 2 pixels wide takes 7 bytes a row.
        raw.push_back(0);
        auto row = picture.rgb.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    std::vector<u8> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<u8> header;
    Put32(header, static_cast<u32>(picture.width));
    Put32(header, static_cast<u32>(picture.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter 0, no interlace
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", Zlib_Stored(raw));
    Chunk(file, "IEND", {});
    // The pointer closes the file on either return.
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!out) return false;
    return std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
}
