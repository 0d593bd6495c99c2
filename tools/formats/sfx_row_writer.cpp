/*
 * Keeps a row as a string of 151 zero bytes whose setters overwrite fixed offsets. Each setter
 * returns the row, so calls can be chained, and their order matters only when they write the same
 * field. Wider values are split into bytes that go through u8_at, low byte first.
 */
#include "tools/formats/sfx_row_writer.h"

SfxRow::SfxRow(std::uint8_t kind) : bytes_(SFX_ROW_BYTES, '\0') {
    u8_at(0, kind);
}

// The offset must be 0 to 150; a wider field must also end within the row.
SfxRow& SfxRow::u8_at(int offset, std::uint8_t v) {
    bytes_[static_cast<std::size_t>(offset)] = static_cast<char>(v);
    return *this;
}

SfxRow& SfxRow::u16_at(int offset, std::uint16_t v) {
    u8_at(offset, static_cast<std::uint8_t>(v));
    return u8_at(offset + 1, static_cast<std::uint8_t>(v >> 8));
}

SfxRow& SfxRow::i32_at(int offset, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) u8_at(offset + i, static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
}

// The 64-bit value fills bytes 14 to 21, low half first; -1 sets all eight to FF.
SfxRow& SfxRow::loop(std::uint8_t type, std::int64_t value) {
    u8_at(13, type);
    const auto u = static_cast<std::uint64_t>(value);
    i32_at(14, static_cast<std::int32_t>(u & 0xFFFFFFFFu));
    return i32_at(18, static_cast<std::int32_t>(u >> 32));
}

SfxRow& SfxRow::pos(std::int32_t x, std::int32_t y, std::int32_t z) {
    return i32_at(34, x).i32_at(38, y).i32_at(42, z);
}

// Start and end are not neighbours: for size, color and intensity the end value lies 20 bytes
// after its start value.
SfxRow& SfxRow::size(std::int32_t start, std::int32_t end) {
    return i32_at(46, start).i32_at(66, end);
}

SfxRow& SfxRow::color(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t er,
                      std::int32_t eg, std::int32_t eb) {
    return i32_at(50, r).i32_at(54, g).i32_at(58, b).i32_at(70, er).i32_at(74, eg).i32_at(78, eb);
}

SfxRow& SfxRow::intensity(std::int32_t start, std::int32_t end) {
    return i32_at(62, start).i32_at(82, end);
}

SfxRow& SfxRow::key_shape(std::int32_t major, std::int32_t minor, std::int32_t cut) {
    return i32_at(90, major).i32_at(94, minor).i32_at(98, cut);
}

SfxRow& SfxRow::size_y(std::uint16_t start, std::uint16_t end) {
    return u16_at(102, start).u16_at(104, end);
}

// An empty list still gives the end row, 151 zero bytes.
std::string Sfx_List(std::initializer_list<SfxRow> rows) {
    std::string bytes;
    for (const SfxRow& r : rows) bytes += r.str();
    return bytes + SfxRow(0).str();
}
