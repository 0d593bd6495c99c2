// Writes .SPK sound archives: u32 entry count, u32 N, N unused u32 values,
// the 10-byte records {u16 id, u32 offset, u32 size}, then the data area
// (offsets count from its start). Music tracks are entries made of a
// 16-byte header {unused, format, rate, unused} and raw sample data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

class SpkWriter {
  public:
    // Entries keep the order they were added in, ids as given (repeats too).
    SpkWriter& add(std::uint16_t id, const std::string& bytes);
    // N unused values between the count and the records.
    SpkWriter& reserved(std::uint32_t n) {
        reserved_ = n;
        return *this;
    }
    ByteWriter build() const;
    bool save(const std::string& path) const { return build().save(path); }

  private:
    struct Entry {
        std::uint16_t id;
        std::string bytes;
    };
    std::vector<Entry> entries_;
    std::uint32_t reserved_ = 0;
};

// A music track: format 0 mono 8-bit, 1 mono 16-bit, 2 stereo 8-bit,
// 3 stereo 16-bit; data as it is played.
std::string Music_Track(std::uint32_t format, std::uint32_t rate, const std::string& data);
std::string Music_Track16(std::uint32_t rate, const std::vector<std::int16_t>& mono);
