/*
 * Decodes a PNG without a decompressor: it joins the IDAT chunks, unwraps their stored blocks and
 * strips the filter byte from each row. Checksums are passed over.
 */
#include "tests/support/png_read.h"

#include "tests/support/temp_dir.h"

namespace test_support {

namespace {

// Going through u8 keeps a byte such as 0x89 from being sign-extended where char is signed.
u32 Big_Endian_32(const std::string& s, size_t at) {
    return static_cast<u32>(static_cast<u8>(s[at])) << 24 |
           static_cast<u32>(static_cast<u8>(s[at + 1])) << 16 |
           static_cast<u32>(static_cast<u8>(s[at + 2])) << 8 | static_cast<u8>(s[at + 3]);
}

}  // namespace

bool Read_Stored_Png(const std::string& path, ScreenPicture* picture) {
    const std::string file = Whole_File(path);
    if (file.size() < 8 || file.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0)
        return false;
    std::string idat;
    for (size_t at = 8; at + 12 <= file.size();) {
        const u32 length = Big_Endian_32(file, at);
        // The 12 bytes are length, type and CRC: an IHDR at 8 with 13 data bytes puts the next
        // chunk at 33.
        if (at + 12 + length > file.size()) return false;
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") {
            picture->width = static_cast<int>(Big_Endian_32(file, at + 8));
            picture->height = static_cast<int>(Big_Endian_32(file, at + 12));
        }
        if (type == "IDAT") idat += file.substr(at + 8, length);
        at += 12 + length;
    }
    // A zlib header, then stored deflate blocks.
    std::string rows;
    bool last = false;
    for (size_t p = 2; !last;) {
        // Each block has a 5-byte header; bits 1 and 2 of its first byte are zero only for a
        // stored block.
        if (p + 5 > idat.size() || (idat[p] & 6) != 0) return false;
        last = idat[p] & 1;
        const size_t n = static_cast<u8>(idat[p + 1]) | static_cast<u8>(idat[p + 2]) << 8;
        rows += idat.substr(p + 5, n);
        p += 5 + n;
    }
    const size_t stride = 1 + static_cast<size_t>(picture->width) * 3;
    // The exact size keeps the row reads below in bounds; a width of 2 gives a stride of 7.
    if (picture->width <= 0 || rows.size() != stride * picture->height) return false;
    picture->rgb.clear();
    for (int y = 0; y < picture->height; ++y) {
        if (rows[y * stride] != 0) return false;  // every row unfiltered
        picture->rgb.insert(picture->rgb.end(), rows.begin() + y * stride + 1,
                            rows.begin() + (y + 1) * stride);
    }
    return true;
}

}  // namespace test_support
