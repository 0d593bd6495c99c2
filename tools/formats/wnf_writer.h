// Writes .wnf fonts, the saved glyph cache of a GDI font: 3855 u16 bitmap
// sizes, the bitmaps, 3855 glyph metrics of 20 bytes, the face name (260
// bytes), i32 height, bold and italic flags, byte cell width and height and
// the i16 glyph scratch size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "tools/formats/byte_writer.h"

class WnfWriter {
  public:
    WnfWriter(const std::string& face, int height, int bold, int italic, int cellWidth,
              int cellHeight, int scratchBytes);

    // The glyph of one cache entry: its GGO_BITMAP bytes and metrics.
    WnfWriter& glyph(int entry, const std::vector<std::uint8_t>& bitmap,
                     const GLYPHMETRICS& metrics);

    // Overrides the stored size of an entry (for malformed test files).
    WnfWriter& size_override(int entry, std::uint16_t size);

    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }

  private:
    struct Entry {
        std::vector<std::uint8_t> bitmap;
        GLYPHMETRICS metrics{};
        int size = -1;
    };
    std::string face_;
    int height_, bold_, italic_, cellWidth_, cellHeight_, scratchBytes_;
    std::vector<Entry> entries_;
};

// The glyph cache of a GDI font (kind 4) as a .wnf writer.
WnfWriter Wnf_From_Font(const Font& font, int scratchBytes);
