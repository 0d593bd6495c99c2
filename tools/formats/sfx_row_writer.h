// Screen-effect definition rows as the effect runner reads them: 151 bytes
// each, little-endian, a list ended by a row of kind 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

constexpr int SFX_ROW_BYTES = 151;

// One row: the kind at 0, fields by name, the rest zero.
class SfxRow {
  public:
    explicit SfxRow(std::uint8_t kind);
    SfxRow& variety(std::uint8_t v) { return u8_at(1, v); }
    SfxRow& owner(std::uint8_t ownerClass) { return u8_at(2, ownerClass); }
    SfxRow& id(std::int32_t v) { return i32_at(3, v); }
    SfxRow& key_id(std::int32_t v) { return i32_at(7, v); }
    SfxRow& delay(std::uint16_t ticks) { return u16_at(11, ticks); }
    // The loop type and its 64-bit value (ticks, a count, or two masks).
    SfxRow& loop(std::uint8_t type, std::int64_t value);
    SfxRow& pos(std::int32_t x, std::int32_t y, std::int32_t z);
    SfxRow& size(std::int32_t start, std::int32_t end);
    SfxRow& color(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t er, std::int32_t eg,
                  std::int32_t eb);
    SfxRow& intensity(std::int32_t start, std::int32_t end);
    SfxRow& argument(std::int32_t v) { return i32_at(86, v); }
    SfxRow& key_shape(std::int32_t major, std::int32_t minor, std::int32_t cut);
    SfxRow& size_y(std::uint16_t start, std::uint16_t end);
    SfxRow& tex(std::int32_t v) { return i32_at(118, v); }
    SfxRow& cut_delay(std::uint16_t v) { return u16_at(124, v); }
    SfxRow& light_blend(std::uint8_t v) { return u8_at(126, v); }
    // A particle batch: its pattern, count and speed; the spreads R and RY;
    // the spread of its particles' start delays.
    SfxRow& batch(std::uint8_t type, std::uint8_t count, std::int32_t speed) {
        return u8_at(122, type).u8_at(123, count).i32_at(146, speed);
    }
    SfxRow& spread(std::int32_t r, std::int32_t ry) { return i32_at(130, r).i32_at(134, ry); }
    SfxRow& start_spread(std::uint8_t ticks) { return u8_at(150, ticks); }
    const std::string& str() const { return bytes_; }

  private:
    SfxRow& u8_at(int offset, std::uint8_t v);
    SfxRow& u16_at(int offset, std::uint16_t v);
    SfxRow& i32_at(int offset, std::int32_t v);
    std::string bytes_;
};

// The rows in order, then the end row.
std::string Sfx_List(std::initializer_list<SfxRow> rows);
