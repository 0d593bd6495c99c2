// The test lobby's own reading and writing of the lobby service's frames,
// written from the protocol's field offsets independently of the game's
// client, so that each checks the other. A frame is a 7-byte header (marker
// -1, type, u16 total length) and its payload, little-endian throughout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

namespace testlobby {

using Bytes = std::vector<std::uint8_t>;

constexpr int HEADER = 7;
constexpr int MAX_FRAME = 1024;

// A frame of the given type around the payload; its length field is the
// total size.
Bytes Frame(std::uint8_t type, const ByteWriter& payload);
// A fixed text field of width bytes: at most width - 1 characters, the rest
// zero, so the field always ends in a NUL.
void Text(ByteWriter& w, const std::string& text, std::size_t width);

// Bounded reads from one received frame: a read past the end gives zero
// and marks the reader as short.
class FrameReader {
  public:
    explicit FrameReader(const Bytes& frame) : frame_(frame) {}
    std::uint8_t type() const { return frame_.size() > 4 ? frame_[4] : 0; }
    std::uint8_t u8(std::size_t at);
    std::uint16_t u16(std::size_t at);
    std::int32_t i32(std::size_t at);
    std::uint32_t raw32(std::size_t at);
    // The text in a field of width bytes, up to its first NUL.
    std::string text(std::size_t at, std::size_t width);
    // The text from at to the first NUL; short when none lies in the frame.
    std::string tail(std::size_t at);
    bool shortRead() const { return short_; }

  private:
    const Bytes& frame_;
    bool short_ = false;
};

}  // namespace testlobby
