// The jamo of a .syf font made from an installed face: each one must be a
// whole glyph of the face, not a shrunken copy that lost a stroke or one cut
// at the edge of its place in the cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi_font.h"
#include "tools/formats/syf_writer.h"

namespace {

// Inked pixels of a glyph cut to their bounding box, as text rows.
using Ink = std::vector<std::string>;

template <typename Get>
Ink Crop(int width, int height, Get get) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!get(x, y)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    Ink rows;
    for (int y = y0; y <= y1; ++y) {
        std::string row;
        for (int x = x0; x <= x1; ++x) row += get(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The face's glyphs of code page 949 codes at every height.
class Face {
  public:
    ~Face() {
        for (auto& [height, dc] : dcs_) {
            DeleteDC(dc.first);
            DeleteObject(dc.second);
        }
    }

    const Ink& Glyph(unsigned code, int height) {
        auto key = std::make_pair(code, height);
        auto it = glyphs_.find(key);
        if (it != glyphs_.end()) return it->second;
        static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS m{};
        HDC dc = Dc(height);
        DWORD size = GetGlyphOutlineA(dc, code, GGO_BITMAP, &m, 0, nullptr, &identity);
        std::vector<u8> bits(size == GDI_ERROR ? 0 : size);
        if (!bits.empty()) GetGlyphOutlineA(dc, code, GGO_BITMAP, &m, size, bits.data(), &identity);
        int row = ((static_cast<int>(m.gmBlackBoxX) + 31) / 32) * 4;
        Ink ink;
        if (!bits.empty()) {
            ink = Crop(
                static_cast<int>(m.gmBlackBoxX), static_cast<int>(m.gmBlackBoxY),
                [&](int x, int y) { return (bits[y * row + x / 8] & (0x80 >> (x % 8))) != 0; });
        }
        return glyphs_.emplace(key, ink).first->second;
    }

  private:
    HDC Dc(int height) {
        auto it = dcs_.find(height);
        if (it != dcs_.end()) return it->second.first;
        LOGFONTA log{};
        log.lfHeight = height;
        log.lfWeight = FW_NORMAL;
        log.lfCharSet = HANGUL_CHARSET;
        std::snprintf(log.lfFaceName, LF_FACESIZE, "NanumGothic");
        HFONT font = CreateFontIndirectA(&log);
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, font);
        dcs_[height] = {dc, font};
        return dc;
    }

    std::map<int, std::pair<HDC, HFONT>> dcs_;
    std::map<std::pair<unsigned, int>, Ink> glyphs_;
};

// Code page 949 codes of the compatibility jamo (row 0xA4 from ㄱ) in the
// order of the font's sections: 19 initials, 21 vowels, 27 finals.
unsigned Jamo_Code(int section, int ordinal) {
    static const int initials[19] = {0,  1,  3,  6,  7,  8,  16, 17, 18, 20,
                                     21, 22, 23, 24, 25, 26, 27, 28, 29};
    static const int finals[27] = {0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14,
                                   15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29};
    int offset = section == 0 ? initials[ordinal] : section == 1 ? 30 + ordinal : finals[ordinal];
    return 0xA4A1 + static_cast<unsigned>(offset);
}

std::string Show(const Ink& ink) {
    std::string text;
    for (const std::string& row : ink) text += row + "\n";
    return text;
}

}  // namespace

TEST(FontFaceJamo, EveryJamoIsAWholeGlyphOfTheFace) {
    Face face;
    for (int cell : {16, 24}) {
        ByteWriter file = Syf_From_Face("NanumGothic", 0, cell).build();
        const std::vector<u8>& bytes = file.data();
        const int rowBytes = (cell + 7) / 8;
        const size_t glyphBytes = static_cast<size_t>(rowBytes) * cell;
        // Header, 95 ASCII glyphs of a width byte and a cell each, then the jamo.
        size_t at = 14 + 95 * (1 + glyphBytes);
        const int variants[3] = {10, 4, 4}, jamo[3] = {19, 21, 27};
        ASSERT_EQ(bytes.size(), at + (191 + 85 + 109) * glyphBytes);
        for (int section = 0; section < 3; ++section) {
            at += glyphBytes;  // the blank glyph 0
            for (int ordinal = 0; ordinal < jamo[section]; ++ordinal) {
                unsigned code = Jamo_Code(section, ordinal);
                for (int v = 0; v < variants[section]; ++v, at += glyphBytes) {
                    Ink drawn = Crop(cell, cell, [&](int x, int y) {
                        return (bytes[at + y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
                    });
                    ASSERT_FALSE(drawn.empty()) << std::hex << code << " variant " << v;
                    bool whole = false;
                    for (int height = cell; height > 0 && !whole; --height)
                        whole = face.Glyph(code, height) == drawn;
                    EXPECT_TRUE(whole) << "cell " << cell << ", jamo " << std::hex << code
                                       << std::dec << " variant " << v << ":\n"
                                       << Show(drawn) << "the face at the cell height:\n"
                                       << Show(face.Glyph(code, cell));
                }
            }
        }
    }
}
