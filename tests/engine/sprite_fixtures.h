// Test-side helpers for sprite sets: random frames, a plain reference
// decoder of .HMX bytes written straight from the file layout, and the
// expected colour of a pixel in each pixel format.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/formats/hmx_writer.h"

namespace sprite_test {

// One decoded pixel as stored in the file.
struct RefPixel {
    bool opaque = false;
    std::uint8_t shade = 0;  // non-paletted sets
    std::uint16_t word = 0;  // colour word, or the palette index of a paletted set
};

struct RefSet {
    std::uint32_t width = 0, height = 0;
    std::uint8_t flags = 0;
    std::vector<std::vector<RefPixel>> frames;  // after alias resolution, row 0 at the top
};

inline std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s.at(at + i));
    return v;
}

// Decodes a well-formed set by walking its rows, independently of the engine.
inline RefSet Ref_Decode(const std::string& file) {
    RefSet set;
    set.width = Le(file, 0, 4);
    set.height = Le(file, 4, 4);
    std::uint32_t count = Le(file, 8, 4);
    set.flags = static_cast<std::uint8_t>(file.at(12));
    const bool paletted = set.flags == 0x88;
    std::size_t at = paletted ? 22 : 13;
    std::vector<std::uint8_t> aliases;
    for (std::uint32_t f = 0; f < count; ++f) {
        aliases.push_back(static_cast<std::uint8_t>(file.at(at)));
        std::uint32_t size = Le(file, at + 1, 4);
        std::uint32_t column = Le(file, at + 5, 2);
        std::uint32_t empty = Le(file, at + 7, 2);
        std::vector<RefPixel> grid(std::size_t{set.width} * set.height);
        std::size_t p = at + 9;
        const std::size_t end = p + size;
        for (std::int64_t row = std::int64_t{set.height} - 1 - empty; row >= 0 && p < end; --row) {
            for (;;) {
                std::uint32_t w = Le(file, p, 2);
                p += 2;
                if (w == 0) break;
                if (!(w & 0x8000)) {
                    column += w;
                    continue;
                }
                for (std::uint32_t n = 0; n < (w & 0x7FFF); ++n, ++column) {
                    RefPixel& px = grid.at(static_cast<std::size_t>(row) * set.width + column);
                    px.opaque = true;
                    if (paletted) {
                        px.word = static_cast<std::uint8_t>(file.at(p));
                        p += 1;
                    } else {
                        px.shade = static_cast<std::uint8_t>(file.at(p));
                        px.word = static_cast<std::uint16_t>(Le(file, p + 1, 2));
                        p += 3;
                    }
                }
            }
            column = 0;
        }
        set.frames.push_back(grid);
        at = end;
    }
    if (set.flags & 0x20)
        for (std::uint32_t f = 0; f < count; ++f)
            if (aliases[f]) set.frames[f] = set.frames.at(aliases[f] - 1u);
    return set;
}

// A frame with transparent holes, a few empty bottom rows and a leading gap
// on its bottom coded row; paletted frames hold indexes, others shade and
// colour (the shade spread over 0..31).
inline std::vector<std::int32_t> Random_Frame(std::uint32_t w, std::uint32_t h, bool paletted,
                                              std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::int32_t> px(std::size_t{w} * h, HMX_CLEAR);
    std::uint32_t emptyRows = h > 4 ? rng() % 3 : 0;
    for (std::uint32_t y = 0; y + emptyRows < h; ++y) {
        std::uint32_t x = rng() % (w / 3 + 1);
        while (x < w) {
            std::uint32_t run = 1 + rng() % (w / 2 + 1);
            for (std::uint32_t k = 0; k < run && x < w; ++k, ++x) {
                std::uint32_t v = rng();
                px[std::size_t{y} * w + x] = paletted
                                                 ? static_cast<std::int32_t>(v & 255)
                                                 : Hmx_Pixel(static_cast<std::uint8_t>(v % 32),
                                                             static_cast<std::uint16_t>(v >> 8));
            }
            x += rng() % 4;
        }
    }
    return px;
}

enum class LoadKind { Screen, Pages, Textures };

inline std::uint16_t Pack_Screen(int format, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    switch (format) {
        case 2:
            return static_cast<std::uint16_t>(r << 11 | g << 6 | b);
        case 4:
            return static_cast<std::uint16_t>(b << 11 | g << 6 | r);
        default:
            return static_cast<std::uint16_t>(r << 10 | g << 5 | b);
    }
}

// The word a loaded set holds for a stored pixel, straight from the rules of
// the format table.
inline std::uint16_t Expected_Word(std::uint8_t flags, LoadKind kind, int screenFormat,
                                   std::uint8_t shade, std::uint16_t word) {
    if (flags == 0x88) return word;
    const bool shadeFlag = flags & 1;
    const bool is444 = (flags & 0x80) && (kind != LoadKind::Screen || shadeFlag);
    if (kind == LoadKind::Textures) {
        if (is444) return word;
        std::uint32_t r = (word >> 10) & 31, g = (word >> 5) & 31, b = word & 31;
        if (shadeFlag)
            return static_cast<std::uint16_t>(((shade >> 1) & 15) << 12 | (r >> 1) << 8 |
                                              (g >> 1) << 4 | (b >> 1));
        return static_cast<std::uint16_t>(shade ? word | 0x8000 : word);
    }
    std::uint16_t w = word;
    if (is444 && (kind == LoadKind::Screen || shadeFlag))
        w = static_cast<std::uint16_t>(((word >> 8) & 15) << 11 | ((word >> 4) & 15) << 6 |
                                       (word & 15) << 1);
    if (screenFormat == 3) return w;
    return Pack_Screen(screenFormat, (w >> 10) & 31, (w >> 5) & 31, w & 31);
}

}  // namespace sprite_test
