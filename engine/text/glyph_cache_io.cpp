/*
 * Turns the saved byte form of a glyph cache into its memory form, and single metrics records both
 * ways. Numbers are put together byte by byte, so the machine's byte order and alignment do not
 * matter. Reading starts with the size table, because the sum of the sizes places the metrics and
 * the tail behind the bitmaps. All checks on the data come before the first bitmap is allocated,
 * so a malformed file leaves no bitmap blocks behind; only running out of memory can leave some.
 */
#include "engine/text/glyph_cache_io.h"

#include <cstring>

#include "engine/memory/heap.h"

namespace {

// Each byte is widened to u32 before its shift; as an int, a high byte of 0x80 or more shifted by
// 24 would run into the sign bit.
u32 Get32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}

u16 Get16(const u8* p) {
    return static_cast<u16>(p[0] | (p[1] << 8));
}

// Lowest byte first: 0x12345678 is stored as 78 56 34 12.
void Put32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}

void Put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

// Boxes and origins of at most 16 bits: anything larger is no glyph, and the
// drawing's arithmetic on it would overflow.
bool Metrics_In_Range(const GLYPHMETRICS& m) {
    constexpr i32 LIMIT = 0xFFFF;
    return m.gmBlackBoxX <= static_cast<u32>(LIMIT) && m.gmBlackBoxY <= static_cast<u32>(LIMIT) &&
           m.gmptGlyphOrigin.x >= -LIMIT && m.gmptGlyphOrigin.x <= LIMIT &&
           m.gmptGlyphOrigin.y >= -LIMIT && m.gmptGlyphOrigin.y <= LIMIT;
}

}  // namespace

// Writes exactly WNF_METRICS_BYTES: four 4-byte fields, then two 2-byte ones at 16 and 18. The
// order must match Glyph_Metrics_Get. A negative origin keeps its bit pattern, so -1 is stored as
// four FF bytes.
void Glyph_Metrics_Put(u8* out, const GLYPHMETRICS& m) {
    Put32(out, m.gmBlackBoxX);
    Put32(out + 4, m.gmBlackBoxY);
    Put32(out + 8, static_cast<u32>(m.gmptGlyphOrigin.x));
    Put32(out + 12, static_cast<u32>(m.gmptGlyphOrigin.y));
    Put16(out + 16, static_cast<u16>(m.gmCellIncX));
    Put16(out + 18, static_cast<u16>(m.gmCellIncY));
}

GLYPHMETRICS Glyph_Metrics_Get(const u8* in) {
    GLYPHMETRICS m{};
    m.gmBlackBoxX = Get32(in);
    m.gmBlackBoxY = Get32(in + 4);
    m.gmptGlyphOrigin.x = static_cast<i32>(Get32(in + 8));
    m.gmptGlyphOrigin.y = static_cast<i32>(Get32(in + 12));
    // The step through i16 restores the sign: a stored 0xFFFE comes back as -2.
    m.gmCellIncX = static_cast<i16>(Get16(in + 16));
    m.gmCellIncY = static_cast<i16>(Get16(in + 18));
    return m;
}

WnfRead Glyph_Cache_Read(const u8* data, u32 size, GlyphCache* cache, WnfTail& tail) {
    const u32 sizeTable = GLYPH_CACHE_ENTRIES * 2;
    if (size < sizeTable) return WnfRead::Malformed;
    u64 bitmapBytes = 0;
    for (int i = 0; i < GLYPH_CACHE_ENTRIES; ++i) {
        cache->sizes[i] = Get16(data + 2 * i);
        bitmapBytes += cache->sizes[i];
    }
    const u64 metricsAt = sizeTable + bitmapBytes;
    // With all sizes zero the metrics start at 7710 and the tail at 7710 + 77100 = 84810, so with
    // its 276 bytes the smallest accepted file has 85086. Bytes after the tail are ignored.
    const u64 tailAt = metricsAt + static_cast<u64>(GLYPH_CACHE_ENTRIES) * WNF_METRICS_BYTES;
    if (tailAt + WNF_TAIL_BYTES > size) return WnfRead::Malformed;

    tail.largestBitmap = 0;
    for (int i = 0; i < GLYPH_CACHE_ENTRIES; ++i) {
        cache->metrics[i] =
            Glyph_Metrics_Get(data + metricsAt + static_cast<u64>(i) * WNF_METRICS_BYTES);
        // The metrics stay as stored: the advance reads the black box even
        // of a glyph without a bitmap, which simply draws nothing.
        const GLYPHMETRICS& m = cache->metrics[i];
        // The product is formed in 64 bits so that a large box cannot wrap round to a small,
        // passing value.
        const bool overfull =
            cache->sizes[i] != 0 &&
            static_cast<u64>(Gdi_Row_Bytes(m.gmBlackBoxX)) * m.gmBlackBoxY > cache->sizes[i];
        if (!Metrics_In_Range(m) || overfull) return WnfRead::Malformed;
    }
    const u8* bitmap = data + sizeTable;
    // The sum of the sizes was checked against the file above, so the running pointer needs no
    // test here. Entries of size 0 are skipped without writing their pointer, which is why the
    // cache must come in empty.
    for (int i = 0; i < GLYPH_CACHE_ENTRIES; ++i) {
        u16 n = cache->sizes[i];
        if (n == 0) continue;
        cache->bitmaps[i] = static_cast<u8*>(New_Mem(n));
        if (cache->bitmaps[i] == nullptr) return WnfRead::NoMemory;
        std::memcpy(cache->bitmaps[i], bitmap, n);
        bitmap += n;
        if (n > tail.largestBitmap) tail.largestBitmap = n;
    }
    const u8* t = data + tailAt;
    std::memcpy(cache->faceName, t, FACE_NAME_SIZE);
    // The stored name may fill its whole field; the last byte is given up so that the string
    // always ends.
    cache->faceName[FACE_NAME_SIZE - 1] = '\0';
    cache->height = static_cast<i32>(Get32(t + FACE_NAME_SIZE));
    cache->bold = static_cast<i32>(Get32(t + FACE_NAME_SIZE + 4));
    cache->italic = static_cast<i32>(Get32(t + FACE_NAME_SIZE + 8));
    tail.cellWidth = t[FACE_NAME_SIZE + 12];
    tail.cellHeight = t[FACE_NAME_SIZE + 13];
    tail.scratchBytes = Get16(t + FACE_NAME_SIZE + 14);
    return WnfRead::Ok;
}
