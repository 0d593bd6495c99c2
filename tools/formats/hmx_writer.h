// Writes .HMX sprite sets: a 13-byte header (width, height, frame count,
// flags), the 9-byte palette name of a paletted set, then the frames, each a
// 9-byte header (alias, RLE size, start column, empty bottom rows) and its
// run-length rows coded from the bottom up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprites/hmx.h"
#include "tools/formats/byte_writer.h"

// A pixel of a frame given to the writer: HMX_CLEAR for a transparent pixel;
// otherwise the palette index of a paletted set, or Hmx_Pixel (shade, colour
// word) of any other set.
constexpr std::int32_t HMX_CLEAR = -1;
constexpr std::int32_t Hmx_Pixel(std::uint8_t shade, std::uint16_t colour) {
    return static_cast<std::int32_t>(shade) << 16 | colour;
}

class HmxWriter {
  public:
    HmxWriter(std::uint32_t width, std::uint32_t height, std::uint8_t flags,
              const std::string& palette = "");

    // A frame of width x height pixels, top row first.
    HmxWriter& frame(const std::vector<std::int32_t>& pixels);
    // A frame drawn from frame number alias (1-based) when the set has the
    // alias flag; it carries no data of its own.
    HmxWriter& alias(std::uint8_t alias);
    // A frame written exactly as given, for sets that break the rules.
    HmxWriter& raw_frame(std::uint8_t alias, std::uint16_t startColumn, std::uint16_t emptyRows,
                         const std::string& rle, std::uint32_t sizeField);
    HmxWriter& raw_frame(std::uint8_t alias, std::uint16_t startColumn, std::uint16_t emptyRows,
                         const std::string& rle) {
        return raw_frame(alias, startColumn, emptyRows, rle,
                         static_cast<std::uint32_t>(rle.size()));
    }
    // Overrides the frame count written in the header.
    HmxWriter& frame_count(std::uint32_t count);

    ByteWriter build() const;
    std::string str() const { return build().str(); }
    bool save(const std::string& path) const { return build().save(path); }

  private:
    bool paletted() const { return flags_ == HMX_FLAGS_PALETTED; }

    std::uint32_t width_;
    std::uint32_t height_;
    std::uint8_t flags_;
    std::string palette_;
    bool countSet_ = false;
    std::uint32_t count_ = 0;
    std::vector<std::string> frames_;
};
