// Shared pieces of the font and text tests: a heap, a working folder, the
// code page and screen size, and .syf fonts whose glyphs tell which glyph
// they are.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "engine/text/font.h"
#include "engine/text/string_cache.h"
#include "tests/support/temp_dir.h"
#include "tools/syf_writer.h"

namespace font_test {

class FontEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Set_Code_Page(949);
        Screen_Width = 640;
        Screen_Height = 480;
        Driver_Type = DRIVER_NONE;
        Hardware_3D = 0;
    }
    void TearDown() override {
        String_Cache_Free();
        End_Mem();
        Screen_Width = Screen_Height = 0;
        Driver_Type = DRIVER_NONE;
        Hardware_3D = 0;
    }

    TempDir dir{true};
};

// A jamo glyph that shows its section and index: the index in binary in one
// row of the section (initials row 1, vowels row 5, finals row 9) and one
// pixel that every glyph shares, so that a composed cell shows a union.
inline SyfBitmap Jamo_Glyph(int section, int index, int width = 16, int height = 16) {
    SyfBitmap b(width, height);
    for (int bit = 0; bit < 8; ++bit) {
        if (index & (0x80 >> bit)) b.set(bit, 1 + 4 * section);
    }
    b.set(width - 1, height - 1);
    return b;
}

inline int Decode_Row(const std::vector<bool>& cell, int width, int row) {
    int n = 0;
    for (int bit = 0; bit < 8; ++bit)
        n = (n << 1) | (cell[static_cast<size_t>(row) * width + bit] ? 1 : 0);
    return n;
}

// A single-byte glyph for c: a frame one pixel in from the cell edge with c
// in binary along the middle row.
inline SyfBitmap Latin_Glyph(int c, int width, int height) {
    SyfBitmap b(width, height);
    for (int bit = 0; bit < 8 && bit < width; ++bit) {
        if (c & (0x80 >> bit)) b.set(bit, height / 2);
    }
    b.set(0, 0);
    return b;
}

// A kind-0 font of cell w x h with glyphs for first..first+count-1 (widths
// w - (c % 3)) and, with hangul, the full jamo set of Jamo_Glyph.
inline SyfWriter Test_Syf(int w, int h, int first, int count, bool hangul, int box = 16) {
    SyfWriter writer(0, w, h, first, hangul ? 10 : 0, hangul ? 4 : 0, hangul ? 4 : 0, box, box);
    for (int c = first; c < first + count; ++c) writer.glyph(w - (c % 3), Latin_Glyph(c, w, h));
    if (hangul) {
        for (int s = 0; s < 3; ++s) {
            auto section = static_cast<SyfWriter::Section>(s);
            for (int i = 1; i < writer.section_size(section); ++i)
                writer.jamo(section, i, Jamo_Glyph(s, i, w, h));
        }
    }
    return writer;
}

// Johab code of initial i, vowel v, final f (field values).
constexpr u32 Johab(u32 i, u32 v, u32 f) {
    return 0x8000 | (i << 10) | (v << 5) | f;
}

// The memory form of a double-byte code (lead, trail as they stand in text).
constexpr u32 Memory_Double(u32 display) {
    return ((display & 0xFF) << 8) | (display >> 8);
}
constexpr u32 Memory_Single(u8 c) {
    return 0xFFu | (static_cast<u32>(c) << 8);
}

}  // namespace font_test
