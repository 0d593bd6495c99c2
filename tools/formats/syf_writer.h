// Writes .syf bitmap fonts: the 14-byte header, the single-byte glyphs (kind
// 0: a width byte and 1-bit rows; kind 3: code, width and coverage levels)
// and the jamo glyphs (initial, vowel and final sections; glyph 0 of each
// is blank).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

// A 1-bit glyph cell: rows of (width + 7) / 8 bytes, most significant bit
// leftmost.
class SyfBitmap {
  public:
    SyfBitmap(int width, int height);
    SyfBitmap& set(int x, int y);
    bool get(int x, int y) const;
    // Sets every pixel of the rectangle (inclusive corners).
    SyfBitmap& fill(int x0, int y0, int x1, int y1);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

class SyfWriter {
  public:
    enum Section { INITIAL = 0, VOWEL = 1, FINAL = 2 };

    // kind 0 or 3; a, b, c: initial, vowel and final glyph sets (10, 4, 4
    // for a font that composes Hangul, 0 for none).
    SyfWriter(int kind, int cellWidth, int cellHeight, int firstChar, int a, int b, int c,
              int boxWidth, int boxHeight);

    // Kind 0: the next single-byte glyph.
    SyfWriter& glyph(int width, const SyfBitmap& bitmap);
    // Kind 3: the next record; levels are box height rows of width bytes (0..31).
    SyfWriter& prop_glyph(int codeHigh, int codeLow, int width,
                          const std::vector<std::uint8_t>& levels);
    // One jamo glyph; glyphs not given stay blank.
    SyfWriter& jamo(Section section, int index, const SyfBitmap& bitmap);
    // Glyph count of a section: a x 19 + 1, b x 21 + 1, c x 27 + 1.
    int section_size(Section section) const;

    // The header's count byte: by default the glyphs given.
    SyfWriter& count(int n) {
        count_ = n;
        return *this;
    }

    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }

  private:
    int kind_, cellWidth_, cellHeight_, firstChar_, a_, b_, c_, boxWidth_, boxHeight_;
    int count_ = -1;
    int glyphs_ = 0;
    ByteWriter single_;
    std::vector<std::vector<std::uint8_t>> jamo_[3];
};

// A complete demo font drawn from an installed face through the GDI font
// layer: the printable ASCII glyphs and a jamo set placed by the composition
// variants, so that every Hangul syllable composes legibly. kind 0 or 3.
SyfWriter Syf_From_Face(const char* face, int kind, int cell);
