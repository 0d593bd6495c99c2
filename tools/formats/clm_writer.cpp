#include "tools/formats/clm_writer.h"

// Keeps the palette as one flat array, entry i at byte 3 * i, which build copies out unchanged.
ClmWriter& ClmWriter::set(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // The mask wraps the index into 0..255: 256 lands on entry 0, -1 on entry 255.
    std::size_t at = static_cast<std::size_t>(index & 255) * 3;
    rgb_[at] = red;
    rgb_[at + 1] = green;
    rgb_[at + 2] = blue;
    return *this;
}

ByteWriter ClmWriter::build() const {
    ByteWriter w;
    for (std::uint8_t b : rgb_) w.u8(b);
    return w;
}
