// Little-endian byte buffers for the data writers: every field is appended in
// file order, one call per field width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
  public:
    ByteWriter& u8(std::uint8_t v);
    ByteWriter& u16(std::uint16_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& i16(std::int16_t v) { return u16(static_cast<std::uint16_t>(v)); }
    ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    ByteWriter& f32(float v);
    ByteWriter& bytes(const void* data, std::size_t n);
    ByteWriter& bytes(const std::string& s) { return bytes(s.data(), s.size()); }
    // text cut to width bytes, then zero bytes up to width
    ByteWriter& fixed(const std::string& text, std::size_t width);
    ByteWriter& zeros(std::size_t n);
    // overwrite a u32 already written at offset
    void patch_u32(std::size_t offset, std::uint32_t v);

    std::size_t size() const { return data_.size(); }
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::string str() const { return std::string(data_.begin(), data_.end()); }
    // writes the buffer to a host path; false on failure
    bool save(const std::string& path) const;

  private:
    std::vector<std::uint8_t> data_;
};
