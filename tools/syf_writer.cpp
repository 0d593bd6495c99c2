/*
 * Builds a bitmap font file from glyphs that are packed one bit per pixel or given as bytes of
 * levels. Single glyphs are serialized into one buffer as they are added, so their call order is
 * their file order, while jamo glyphs go into preset slots and may come in any order. build() then
 * joins the header, the single glyphs and the three jamo sections.
 */
#include "tools/syf_writer.h"

// Rows are padded to whole bytes: a width of 10 takes 2 bytes a row.
SyfBitmap::SyfBitmap(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<std::size_t>((width + 7) / 8) * height) {}

SyfBitmap& SyfBitmap::set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        // The leftmost pixel is the highest bit: x = 10 is byte 1 of its row, mask 0x20.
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

// Both end corners are included; set() drops the points outside the bitmap.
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
    std::size_t glyphBytes = static_cast<std::size_t>((cellWidth + 7) / 8) * cellHeight;
    // Slots start as blank cells, so build() writes full sections even where jamo() was never
    // called.
    for (int s = 0; s < 3; ++s) {
        jamo_[s].assign(static_cast<std::size_t>(section_size(static_cast<Section>(s))),
                        std::vector<std::uint8_t>(glyphBytes, 0));
    }
}

// With a_ = 14 the sum is 14 * 19 + 1 = 267, which leaves 11 slots.
int SyfWriter::section_size(Section section) const {
    // Each sum is kept to 8 bits, as the reader keeps it.
    switch (section) {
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
    // Cuts or zero-fills the end without rearranging rows, so the bitmap needs the cell's row
    // length in bytes.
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
    // One byte per pixel: width 5 and box height 12 give 60 bytes. Missing levels stay 0 and extra
    // ones are dropped.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * boxHeight_, 0);
    for (std::size_t i = 0; i < rows.size() && i < levels.size(); ++i) rows[i] = levels[i];
    single_.bytes(rows.data(), rows.size());
    ++glyphs_;
    return *this;
}

SyfWriter& SyfWriter::jamo(Section section, int index, const SyfBitmap& bitmap) {
    auto& glyphs = jamo_[section];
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
    // A count_ of 0 or more replaces the real number of glyphs in the header.
    out.u8(static_cast<std::uint8_t>(count_ >= 0 ? count_ : glyphs_));
    out.u8(static_cast<std::uint8_t>(a_))
        .u8(static_cast<std::uint8_t>(b_))
        .u8(static_cast<std::uint8_t>(c_));
    out.u8(static_cast<std::uint8_t>(boxWidth_)).u8(static_cast<std::uint8_t>(boxHeight_));
    out.zeros(4);
    out.bytes(single_.data().data(), single_.size());
    for (const auto& section : jamo_) {
        for (const auto& g : section) out.bytes(g.data(), g.size());
    }
    return out;
}
