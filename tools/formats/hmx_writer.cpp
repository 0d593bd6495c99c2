/*
 * Codes frames as run-length rows and joins them behind the set's header. Each frame is turned
 * into finished bytes as soon as it is added, and build only concatenates them. In the row data a
 * word with the top bit set starts a run of pixels, a nonzero word without it skips transparent
 * ones, and a zero word ends the row. Bottom rows that are wholly transparent are only counted in
 * the frame header.
 */
#include "tools/formats/hmx_writer.h"

#include <stdexcept>

namespace {
// Fifteen bits, because the top bit of a word tells a run from a skip.
constexpr std::uint32_t MAX_WORD_COUNT = 0x7FFF;

bool Clear(const std::vector<std::int32_t>& px, std::size_t at) {
    return px[at] == HMX_CLEAR;
}

// Transparent pixels inside a row: skip words of at most 0x7FFF each.
void Put_Skip(ByteWriter& w, std::uint32_t n) {
    // A skip of 0 writes nothing, which matters because a zero word would end the row. 40000
    // pixels become 32767 and 7233.
    while (n > 0) {
        std::uint32_t part = n < MAX_WORD_COUNT ? n : MAX_WORD_COUNT;
        w.u16(static_cast<std::uint16_t>(part));
        n -= part;
    }
}
}  // namespace

HmxWriter::HmxWriter(std::uint32_t width, std::uint32_t height, std::uint8_t flags,
                     const std::string& palette)
    : width_(width), height_(height), flags_(flags), palette_(palette) {}

HmxWriter& HmxWriter::frame(const std::vector<std::int32_t>& px) {
    if (px.size() != static_cast<std::size_t>(width_) * height_)
        throw std::invalid_argument("frame size does not match the set");
    // Counts transparent rows from the bottom up. A wholly transparent frame reaches height_, so
    // the coding loop does not run and the frame has no row data.
    std::uint32_t empty = 0;
    auto rowClear = [&](std::uint32_t row) {
        for (std::uint32_t c = 0; c < width_; ++c)
            if (!Clear(px, std::size_t{row} * width_ + c)) return false;
        return true;
    };
    while (empty < height_ && rowClear(height_ - 1 - empty)) ++empty;

    ByteWriter rle;
    std::uint32_t startColumn = 0;
    bool first = true;
    // n counts rows from the bottom while pixels are stored top row first: with height 10 and 2
    // empty rows, coding starts at row 7 and ends at row 0.
    for (std::uint32_t n = empty; n < height_; ++n) {
        std::uint32_t row = height_ - 1 - n;
        const std::size_t base = std::size_t{row} * width_;
        std::uint32_t c = 0;
        // The first coded row's leading gap goes into the header's start column instead of a skip
        // word. The cap keeps it within 16 bits; whatever is left of a wider gap is coded as a
        // skip below.
        if (first) {
            while (c < width_ && c < 0xFFFF && Clear(px, base + c)) ++c;
            startColumn = c;
            first = false;
        }
        while (c < width_) {
            std::uint32_t skip = 0;
            while (c + skip < width_ && Clear(px, base + c + skip)) ++skip;
            if (c + skip == width_) break;  // trailing transparent pixels are not coded
            Put_Skip(rle, skip);
            c += skip;
            std::uint32_t run = 0;
            while (c + run < width_ && run < MAX_WORD_COUNT && !Clear(px, base + c + run)) ++run;
            // Three pixels give 0x8003. A longer run than 0x7FFF continues in a new run word on
            // the next pass, with no skip between.
            rle.u16(static_cast<std::uint16_t>(0x8000 | run));
            for (std::uint32_t k = 0; k < run; ++k) {
                std::int32_t p = px[base + c + k];
                // A paletted pixel is one index byte; any other is three bytes, the shade and then
                // the colour word low byte first.
                if (paletted()) {
                    rle.u8(static_cast<std::uint8_t>(p));
                } else {
                    rle.u8(static_cast<std::uint8_t>(p >> 16));
                    rle.u16(static_cast<std::uint16_t>(p));
                }
            }
            c += run;
        }
        // Written for a transparent row between coded ones too, so the row count stays right.
        rle.u16(0);
    }
    return raw_frame(0, static_cast<std::uint16_t>(startColumn), static_cast<std::uint16_t>(empty),
                     rle.str());
}

HmxWriter& HmxWriter::alias(std::uint8_t alias) {
    return raw_frame(alias, 0, 0, "");
}

HmxWriter& HmxWriter::raw_frame(std::uint8_t alias, std::uint16_t startColumn,
                                std::uint16_t emptyRows, const std::string& rle,
                                std::uint32_t sizeField) {
    // sizeField is written as given and may differ from rle.size().
    ByteWriter w;
    w.u8(alias).u32(sizeField).u16(startColumn).u16(emptyRows).bytes(rle);
    frames_.push_back(w.str());
    return *this;
}

HmxWriter& HmxWriter::frame_count(std::uint32_t count) {
    // A separate flag lets a count of 0 be forced, which a test of count_ alone could not tell
    // from no override.
    countSet_ = true;
    count_ = count;
    return *this;
}

ByteWriter HmxWriter::build() const {
    ByteWriter w;
    w.u32(width_).u32(height_);
    w.u32(countSet_ ? count_ : static_cast<std::uint32_t>(frames_.size()));
    w.u8(flags_);
    if (paletted()) w.fixed(palette_, 9);
    for (const std::string& f : frames_) w.bytes(f);
    return w;
}
