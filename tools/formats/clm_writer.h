// Writes .CLM palettes: 256 entries of three bytes (red, green, blue) in
// index order, 768 bytes in all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/formats/byte_writer.h"

class ClmWriter {
  public:
    // Every entry starts black.
    ClmWriter() = default;

    ClmWriter& set(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Writes the marker colour (66, 86, 76) at index: the palette's
    // transparent index when it is the highest such entry.
    ClmWriter& marker(int index) { return set(index, 66, 86, 76); }
    // Sets every entry from a function of its index, returning 0xRRGGBB.
    template <typename Fn>
    ClmWriter& fill(Fn&& colour) {
        for (int i = 0; i < 256; ++i) {
            std::uint32_t c = colour(i);
            set(i, static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                static_cast<std::uint8_t>(c));
        }
        return *this;
    }

    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }

  private:
    std::array<std::uint8_t, 768> rgb_{};
};
