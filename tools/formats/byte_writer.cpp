/*
 * Appends each field to one growing byte vector and returns the writer, so chained calls lay out a
 * file in call order. Integers are shifted out low byte first, so the result does not depend on
 * the host's byte order. Only patch_u32 changes bytes that are already there, which lets a caller
 * reserve a field and fill it in later.
 */
#include "tools/formats/byte_writer.h"

#include <cstring>
#include <fstream>

ByteWriter& ByteWriter::u8(std::uint8_t v) {
    data_.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t v) {
    data_.push_back(static_cast<std::uint8_t>(v));
    data_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

// Copies the float's bit pattern into an integer so that u32 fixes the byte order; 1.0f becomes 00
// 00 80 3F.
ByteWriter& ByteWriter::f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}

ByteWriter& ByteWriter::bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    data_.insert(data_.end(), p, p + n);
    return *this;
}

// Text that fills the width gets no closing zero: "abcdef" at width 4 gives "abcd", at width 8 two
// zeros follow.
ByteWriter& ByteWriter::fixed(const std::string& text, std::size_t width) {
    std::size_t n = text.size() < width ? text.size() : width;
    bytes(text.data(), n);
    return zeros(width - n);
}

ByteWriter& ByteWriter::zeros(std::size_t n) {
    data_.insert(data_.end(), n, 0);
    return *this;
}

// All four bytes must already exist, since at() throws std::out_of_range past the end.
void ByteWriter::patch_u32(std::size_t offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) data_.at(offset + i) = static_cast<std::uint8_t>(v >> (8 * i));
}

bool ByteWriter::save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data_.data()),
              static_cast<std::streamsize>(data_.size()));
    return static_cast<bool>(out);
}
