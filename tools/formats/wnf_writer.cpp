/*
 * Collects glyph bitmaps and metrics per cache entry and lays them out as one byte stream.
 * Wnf_From_Font fills a writer from a live font, or a caller fills it with glyph(); build() then
 * serialises whatever the entries hold. Entries never set come out with size 0 and zeroed metrics,
 * so the tables keep their full length.
 */
#include "tools/formats/wnf_writer.h"

#include "engine/text/glyph_cache_io.h"

WnfWriter::WnfWriter(const std::string& face, int height, int bold, int italic, int cellWidth,
                     int cellHeight, int scratchBytes)
    : face_(face),
      height_(height),
      bold_(bold),
      italic_(italic),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      scratchBytes_(scratchBytes),
      entries_(GLYPH_CACHE_ENTRIES) {}

// at() throws on an entry outside the table; a negative one wraps to a huge index and throws too.
WnfWriter& WnfWriter::glyph(int entry, const std::vector<std::uint8_t>& bitmap,
                            const GLYPHMETRICS& metrics) {
    entries_.at(static_cast<std::size_t>(entry)).bitmap = bitmap;
    entries_.at(static_cast<std::size_t>(entry)).metrics = metrics;
    return *this;
}

// Changes only the size table; the bitmap bytes written stay as they are.
WnfWriter& WnfWriter::size_override(int entry, std::uint16_t size) {
    entries_.at(static_cast<std::size_t>(entry)).size = size;
    return *this;
}

ByteWriter WnfWriter::build() const {
    ByteWriter out;
    for (const Entry& e : entries_) {
        // -1 means no override, so an override of 0 still counts.
        out.u16(
            static_cast<std::uint16_t>(e.size >= 0 ? e.size : static_cast<int>(e.bitmap.size())));
    }
    for (const Entry& e : entries_) out.bytes(e.bitmap.data(), e.bitmap.size());
    for (const Entry& e : entries_) {
        std::uint8_t record[WNF_METRICS_BYTES];
        Glyph_Metrics_Put(record, e.metrics);
        out.bytes(record, sizeof(record));
    }
    out.fixed(face_, FACE_NAME_SIZE);
    out.i32(height_).i32(bold_).i32(italic_);
    out.u8(static_cast<std::uint8_t>(cellWidth_)).u8(static_cast<std::uint8_t>(cellHeight_));
    out.i16(static_cast<std::int16_t>(scratchBytes_));
    return out;
}

// The font must have a glyph cache, as the pointer is dereferenced unchecked.
WnfWriter Wnf_From_Font(const Font& font, int scratchBytes) {
    const GlyphCache& cache = *font.glyphCache;
    WnfWriter writer(cache.faceName, cache.height, cache.bold, cache.italic, font.cellWidth,
                     font.cellHeight, scratchBytes);
    for (int i = 0; i < GLYPH_CACHE_ENTRIES; ++i) {
        std::vector<std::uint8_t> bitmap;
        // A missing bitmap becomes an empty one, stored with size 0, while its metrics are still
        // copied.
        if (cache.bitmaps[i] != nullptr)
            bitmap.assign(cache.bitmaps[i], cache.bitmaps[i] + cache.sizes[i]);
        writer.glyph(i, bitmap, cache.metrics[i]);
    }
    return writer;
}
