// A frame of the demo's art being painted, in writer pixels (HMX_CLEAR until
// painted), with the few shapes the pictures are made of.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/demo/demo_art.h"
#include "tools/formats/hmx_writer.h"

// A stable pseudo-random value of pixel (x, y), the same every run: the
// grain of the art's stone and ground.
inline std::uint32_t Pixel_Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                      static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// A frame being painted: writer pixels, HMX_CLEAR until painted.
class Canvas {
  public:
    Canvas(int width, int height)
        : width_(width),
          height_(height),
          px_(static_cast<std::size_t>(width) * height, HMX_CLEAR) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::int32_t get(int x, int y) const { return inside(x, y) ? px_[at(x, y)] : HMX_CLEAR; }
    void put(int x, int y, std::int32_t pixel) {
        if (inside(x, y)) px_[at(x, y)] = pixel;
    }
    void rect(int x0, int y0, int x1, int y1, std::int32_t pixel) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) put(x, y, pixel);
    }
    void disc(int cx, int cy, int r, std::int32_t pixel) {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, pixel);
    }
    // A band `thickness` pixels wide from (x0, y0) down to (x1, y1), y0 < y1.
    void slant(int x0, int y0, int x1, int y1, int thickness, std::int32_t pixel) {
        for (int y = y0; y <= y1; ++y) {
            int x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
            rect(x, y, x + thickness - 1, y, pixel);
        }
    }
    // Every clear pixel next to a painted one (the four sides, or all eight
    // neighbours) takes the outline pixel.
    void outline(std::int32_t pixel, bool diagonals) {
        Canvas before = *this;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if (before.get(x, y) != HMX_CLEAR) continue;
                bool next = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if ((dx == 0 || dy == 0 || diagonals) &&
                            before.get(x + dx, y + dy) != HMX_CLEAR)
                            next = true;
                if (next) put(x, y, pixel);
            }
    }
    DemoFrame pixels() const { return px_; }

  private:
    std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_, height_;
    DemoFrame px_;
};

// An opaque 5-5-5 pixel of 8-bit components.
inline std::int32_t Demo_Opaque(int red, int green, int blue) {
    return Hmx_Pixel(31, Demo_Colour_555(red, green, blue));
}
