/*
 * Builds bitmap fonts in memory, either glyph by glyph or whole from an installed face. SyfBitmap
 * holds 1-bit cells; SyfWriter appends single-byte glyphs to a growing buffer in call order, but
 * keeps jamo in slots made blank by the constructor, so those can be filled in any order before
 * build() joins header, glyphs and sections. Syf_From_Face drives both: FaceRenderer fetches
 * outlines from GDI, the region functions choose where each jamo variant sits, and Place centres
 * or shrinks the ink into that region.
 */
#include "tools/formats/syf_writer.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/gdi_font.h"

// Rows round up to whole bytes: 12 pixels take 2 bytes, so a 12 x 12 cell takes 24, all zero at
// first.
SyfBitmap::SyfBitmap(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>((width + 7) / 8) * height) {}

SyfBitmap& SyfBitmap::set(int x, int y) {
    // Points outside the cell are dropped, so ink that overhangs can be drawn without clipping it
    // first.
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        // For x = 10 this is byte 1 of the row and mask 0x80 >> 2 = 0x20.
        bytes_[static_cast<std::size_t>(y) * ((width_ + 7) / 8) + x / 8] |=
            static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return *this;
}

bool SyfBitmap::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (bytes_[static_cast<std::size_t>(y) * ((width_ + 7) / 8) + x / 8] & (0x80 >> (x % 8))) !=
           0;
}

SyfBitmap& SyfBitmap::fill(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) set(x, y);
    }
    return *this;
}

SyfWriter::SyfWriter(int kind, int cellWidth, int cellHeight, int firstChar, int a, int b, int c,
                     int boxWidth, int boxHeight)
    : kind_(kind),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      firstChar_(firstChar),
      a_(a),
      b_(b),
      c_(c),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight) {
    // Every slot gets a blank cell of full size, so build() writes complete sections even when
    // jamo() was not called for some of them.
    std::size_t glyphBytes = static_cast<std::size_t>((cellWidth + 7) / 8) * cellHeight;
    for (int s = 0; s < 3; ++s) {
        jamo_[s].assign(static_cast<std::size_t>(section_size(static_cast<Section>(s))),
                        std::vector<std::uint8_t>(glyphBytes, 0));
    }
}

int SyfWriter::section_size(Section section) const {
    // Each sum is kept to 8 bits, as the reader keeps it.
    switch (section) {
        // 10 sets give 191 glyphs; 14 would give 267, kept as 11. With 0 sets one blank glyph
        // remains.
        case INITIAL:
            return (a_ * 19 + 1) & 0xFF;
        case VOWEL:
            return (b_ * 21 + 1) & 0xFF;
        default:
            return (c_ * 27 + 1) & 0xFF;
    }
}

SyfWriter& SyfWriter::glyph(int width, const SyfBitmap& bitmap) {
    // Every stored glyph is one cell, whatever bitmap it was given.
    std::vector<std::uint8_t> cell = bitmap.bytes();
    // Bytes are cut or zero-filled at the end, not row by row, so the bitmap needs the cell's row
    // width to keep its picture.
    cell.resize(static_cast<std::size_t>((cellWidth_ + 7) / 8) * cellHeight_, 0);
    single_.u8(static_cast<std::uint8_t>(width));
    single_.bytes(cell.data(), cell.size());
    ++glyphs_;
    return *this;
}

SyfWriter& SyfWriter::prop_glyph(int codeHigh, int codeLow, int width,
                                 const std::vector<std::uint8_t>& levels) {
    single_.u8(static_cast<std::uint8_t>(codeHigh)).u8(static_cast<std::uint8_t>(codeLow));
    single_.u8(static_cast<std::uint8_t>(width));
    // One byte per pixel here, so record length follows the width. Missing levels become 0 and
    // surplus ones are ignored.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * boxHeight_, 0);
    for (std::size_t i = 0; i < rows.size() && i < levels.size(); ++i) rows[i] = levels[i];
    single_.bytes(rows.data(), rows.size());
    ++glyphs_;
    return *this;
}

SyfWriter& SyfWriter::jamo(Section section, int index, const SyfBitmap& bitmap) {
    auto& glyphs = jamo_[section];
    // An index outside the section is ignored, which keeps the section at the size worked out from
    // its set count.
    if (index >= 0 && static_cast<std::size_t>(index) < glyphs.size()) {
        std::vector<std::uint8_t> cell = bitmap.bytes();
        cell.resize(glyphs[index].size(), 0);
        glyphs[index] = cell;
    }
    return *this;
}

ByteWriter SyfWriter::build() const {
    ByteWriter out;
    out.u8(static_cast<std::uint8_t>(kind_)).u8(static_cast<std::uint8_t>(cellWidth_));
    out.u8(static_cast<std::uint8_t>(cellHeight_)).u8(static_cast<std::uint8_t>(firstChar_));
    // A negative count_ means no override. Either way only the low 8 bits are stored.
    out.u8(static_cast<std::uint8_t>(count_ >= 0 ? count_ : glyphs_));
    out.u8(static_cast<std::uint8_t>(a_))
        .u8(static_cast<std::uint8_t>(b_))
        .u8(static_cast<std::uint8_t>(c_));
    out.u8(static_cast<std::uint8_t>(boxWidth_)).u8(static_cast<std::uint8_t>(boxHeight_));
    // Ten bytes are written so far; these four complete the 14-byte header.
    out.zeros(4);
    out.bytes(single_.data().data(), single_.size());
    for (const auto& section : jamo_) {
        for (const auto& g : section) out.bytes(g.data(), g.size());
    }
    return out;
}

namespace {

// One glyph of the installed face as 1-bit rows of its black box.
struct FaceGlyph {
    int width = 0;
    int height = 0;
    int originX = 0;
    int originY = 0;
    int advance = 0;
    std::vector<std::uint8_t> bits;  // rows of 4-byte multiples
    bool get(int x, int y) const {
        // GDI pads glyph rows to 32 bits, unlike SyfBitmap's bytes: a width of 33 takes 8 bytes.
        // The point must lie inside the black box, as nothing checks it here.
        int row = ((width + 31) / 32) * 4;
        return (bits[static_cast<std::size_t>(y) * row + x / 8] & (0x80 >> (x % 8))) != 0;
    }
};

class FaceRenderer {
  public:
    explicit FaceRenderer(const char* face) : face_(face) {}
    ~FaceRenderer() {
        // The context goes first because GDI does not delete a font that is still selected into
        // one.
        for (auto& [height, font] : fonts_) {
            DeleteDC(font.dc);
            DeleteObject(font.font);
        }
    }

    // The glyph of a code page 949 code at a cell height.
    FaceGlyph glyph(unsigned code, int height) {
        Sized& s = sized(height);
        static const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        GLYPHMETRICS m{};
        FaceGlyph g;
        // With a null buffer GDI only reports the metrics and the byte count; the second call
        // fetches the rows into a buffer of that size.
        DWORD size = GetGlyphOutlineA(s.dc, code, GGO_BITMAP, &m, 0, nullptr, &identity);
        // A failed lookup gives an empty glyph: no box and an advance of 0.
        if (size == GDI_ERROR) return g;
        g.bits.resize(size);
        if (size != 0) GetGlyphOutlineA(s.dc, code, GGO_BITMAP, &m, size, g.bits.data(), &identity);
        g.width = static_cast<int>(m.gmBlackBoxX);
        g.height = static_cast<int>(m.gmBlackBoxY);
        g.originX = m.gmptGlyphOrigin.x;
        g.originY = m.gmptGlyphOrigin.y;
        g.advance = m.gmCellIncX;
        return g;
    }

    int ascent(int height) { return sized(height).ascent; }

  private:
    struct Sized {
        HFONT font;
        HDC dc;
        int ascent;
    };

    // Fonts are kept by height, since Place_Jamo may try many heights for each glyph. References
    // into a std::map stay valid when more heights are added.
    Sized& sized(int height) {
        auto it = fonts_.find(height);
        if (it != fonts_.end()) return it->second;
        LOGFONTA log{};
        // A positive height asks GDI for the whole cell height, internal leading included, rather
        // than the character height.
        log.lfHeight = height;
        log.lfWeight = FW_NORMAL;
        log.lfCharSet = HANGUL_CHARSET;
        std::snprintf(log.lfFaceName, LF_FACESIZE, "%s", face_);
        Sized s{CreateFontIndirectA(&log), CreateCompatibleDC(nullptr), 0};
        // The text metrics describe the selected font, so this has to come before they are read.
        SelectObject(s.dc, s.font);
        TEXTMETRICA tm{};
        GetTextMetricsA(s.dc, &tm);
        s.ascent = tm.tmAscent;
        return fonts_.emplace(height, s).first->second;
    }

    const char* face_;
    std::map<int, Sized> fonts_;
};

struct Region {
    int x, y, w, h;
};

// Draws a glyph's black box centred in a region of the cell. A box larger
// than the region is shrunk so that every inked pixel of the face still
// inks the pixel it falls on: thin strokes merge rather than vanish.
SyfBitmap Place(const FaceGlyph& g, int cell, Region r) {
    SyfBitmap b(cell, cell);
    if (g.width == 0 || g.height == 0) return b;
    // Scale in 1/256 steps: never enlarge.
    int scale = 256;
    // The second test may lower the scale further, and both axes share it, so proportions hold. A
    // box 20 wide in a region 12 wide gets 12 * 256 / 20 = 153, and 20 * 153 / 256 = 11 columns.
    if (g.width * scale > r.w * 256) scale = r.w * 256 / g.width;
    if (g.height * scale > r.h * 256) scale = r.h * 256 / g.height;
    // At least one pixel each way, or a very thin stroke would round down to nothing.
    int w = std::max(1, g.width * scale / 256), h = std::max(1, g.height * scale / 256);
    int left = r.x + (r.w - w) / 2;
    int top = r.y + (r.h - h) / 2;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            if (g.get(x, y)) b.set(left + x * w / g.width, top + y * h / g.height);
        }
    }
    return b;
}

// A jamo in its region: drawn by the face at the largest height (up to the
// cell) whose black box fits, so that the face's own small sizes keep every
// stroke; shrunk from the cell height only when no height fits.
SyfBitmap Place_Jamo(FaceRenderer& renderer, unsigned code, int cell, Region r) {
    for (int height = cell; height > 0; --height) {
        FaceGlyph g = renderer.glyph(code, height);
        // A box that fits leaves the scale in Place at 256, so it is only centred.
        if (g.width > 0 && g.height > 0 && g.width <= r.w && g.height <= r.h)
            return Place(g, cell, r);
    }
    return Place(renderer.glyph(code, cell), cell, r);
}

// Compatibility jamo of code page 949 (row 0xA4, in Unicode order from
// U+3131): the 19 initials, 21 vowels and 27 finals in Johab order.
const int Initial_Jamo[19] = {0, 1, 3, 6, 7, 8, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
// Offsets 7, 18 and 24 (ㄸ, ㅃ, ㅉ) are skipped, as these never close a syllable.
const int Final_Jamo[27] = {0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12, 13, 14,
                            15, 16, 17, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29};

// Offset 0 is the first consonant; the vowels start at offset 30, code 0xA4BF.
unsigned Jamo_Code(int offset) {
    return 0xA4A1 + static_cast<unsigned>(offset);
}

// Vowel ordinals 1..21: vertical (ㅏ..ㅖ, ㅣ), horizontal (ㅗ ㅛ ㅜ ㅠ ㅡ)
// or compound.
enum class VowelShape { Vertical, Horizontal, Compound };

VowelShape Shape_Of(int k) {
    if (k <= 8 || k == 21) return VowelShape::Vertical;
    if (k == 9 || k == 13 || k == 14 || k == 18 || k == 19) return VowelShape::Horizontal;
    return VowelShape::Compound;
}

// Odd variants leave room for a final. The pair number picks the vowel layout: 0 puts the initial
// at the left, 1 and 2 across the top, the others in the upper left corner. With n = 16, variant 1
// gives 9 x 9 and variant 2 gives 16 x 8.
Region Initial_Region(int variant, int n) {
    bool final = variant % 2 == 1;
    switch (variant / 2) {
        case 0:
            return {0, 0, n * 6 / 10, final ? n * 6 / 10 : n};
        case 1:
        case 2:
            return {0, 0, n, final ? n * 4 / 10 : n * 55 / 100};
        default:
            return {0, 0, n * 6 / 10, final ? n * 4 / 10 : n / 2};
    }
}

Region Vowel_Region(VowelShape shape, bool final, int n) {
    switch (shape) {
        case VowelShape::Vertical:
            // The width is what remains after the left part, not 45 percent, so rounding leaves no
            // unused column at the right edge.
            return {n * 55 / 100, 0, n - n * 55 / 100, final ? n * 6 / 10 : n};
        case VowelShape::Horizontal:
            return final ? Region{0, n * 35 / 100, n, n * 3 / 10} : Region{0, n / 2, n, n / 2};
        default:
            // A compound vowel runs both below and beside the initial, so it gets the full width.
            return {0, 0, n, final ? n * 65 / 100 : n};
    }
}

}  // namespace

SyfWriter Syf_From_Face(const char* face, int kind, int cell) {
    FaceRenderer renderer(face);
    SyfWriter writer(kind, cell, cell, 0x20, 10, 4, 4, cell, cell);
    int ascent = renderer.ascent(cell);
    for (int c = 0x20; c < 0x7F; ++c) {
        FaceGlyph g = renderer.glyph(static_cast<unsigned>(c), cell);
        // Kept within 1..cell, so a glyph the face could not give still gets a column.
        int width = g.advance < 1 ? 1 : (g.advance > cell ? cell : g.advance);
        // Ink starting left of the pen is moved to column 0 rather than cut off.
        int left = g.originX < 0 ? 0 : g.originX;
        // The origin is the height of the box top above the baseline: an ascent of 13 and an
        // origin of 11 start the ink at row 2.
        int top = ascent - g.originY;
        if (kind == 3) {
            std::vector<std::uint8_t> levels(static_cast<std::size_t>(width) * cell, 0);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    int px = left + x, py = top + y;
                    // px cannot be negative, as left is at least 0. Inked pixels get 31, the top
                    // level, since the face is fetched as 1-bit rows.
                    if (g.get(x, y) && px < width && py >= 0 && py < cell)
                        levels[static_cast<std::size_t>(py) * width + px] = 31;
                }
            }
            writer.prop_glyph(0, c, width, levels);
        } else {
            SyfBitmap b(cell, cell);
            for (int y = 0; y < g.height; ++y) {
                for (int x = 0; x < g.width; ++x) {
                    // Only the width needs testing, because it can be less than the cell; set()
                    // drops the rest.
                    if (g.get(x, y) && left + x < width) b.set(left + x, top + y);
                }
            }
            writer.glyph(width, b);
        }
    }
    // Slot 0 stays blank, so slots start at 1. The last initial, i = 18 with v = 9, lands at 190
    // of 191 glyphs.
    for (int i = 0; i < 19; ++i) {
        for (int v = 0; v < 10; ++v)
            writer.jamo(
                SyfWriter::INITIAL, 1 + 10 * i + v,
                Place_Jamo(renderer, Jamo_Code(Initial_Jamo[i]), cell, Initial_Region(v, cell)));
    }
    for (int k = 1; k <= 21; ++k) {
        VowelShape shape = Shape_Of(k);
        for (int v = 0; v < 4; ++v) {
            // Odd v is the form above a final; 0 and 2 come out alike, as do 1 and 3.
            writer.jamo(SyfWriter::VOWEL, 1 + 4 * (k - 1) + v,
                        Place_Jamo(renderer, Jamo_Code(30 + k - 1), cell,
                                   Vowel_Region(shape, v % 2 == 1, cell)));
        }
    }
    // All four variants of a final are drawn alike, in the rows from 65 percent down: with a cell
    // of 16, rows 10 to 15.
    for (int m = 0; m < 27; ++m) {
        for (int v = 0; v < 4; ++v) {
            writer.jamo(SyfWriter::FINAL, 1 + 4 * m + v,
                        Place_Jamo(renderer, Jamo_Code(Final_Jamo[m]), cell,
                                   Region{0, cell * 65 / 100, cell, cell - cell * 65 / 100}));
        }
    }
    return writer;
}
