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
#include "engine/textures/texture.h"
#include "tests/support/temp_dir.h"
#include "tools/formats/syf_writer.h"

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

// A driver table of recorders for the texture paths.
// What the driver was asked to do, in order.
struct Call {
    std::string what;
    const Texture* texture;
    i32 a, b, c;
    bool operator==(const Call& o) const {
        return what == o.what && texture == o.texture && a == o.a && b == o.b && c == o.c;
    }
};

inline std::vector<Call> Calls;
inline i32 Loads = 0;

inline void Record(const std::string& what, const Texture* t = nullptr, i32 a = 0, i32 b = 0,
                   i32 c = 0) {
    Calls.push_back(Call{what, t, a, b, c});
}

// A driver table of recorders: a texture's driver copy is the texture itself.
inline void Install_Recording_Driver() {
    Driver_Table = DriverTable{};
    Driver_Table.Drv_Make_Color = [](i32 r, i32 g, i32 b) -> u32 {
        return (static_cast<u32>(r) << 16) | (static_cast<u32>(g) << 8) | static_cast<u32>(b);
    };
    Driver_Table.Drv_Set_Color = [](float r, float g, float b, i32 lit) {
        Record("color", nullptr, static_cast<i32>(r), static_cast<i32>(g),
               static_cast<i32>(b) + lit * 1000);
    };
    Driver_Table.Drv_Set_Render_State = [](i32 state, u32 value) -> i32 {
        Record("state", nullptr, state, static_cast<i32>(value));
        return 1;
    };
    Driver_Table.Tex_Mem_Load = [](Texture* t) -> i32 {
        ++Loads;
        t->driverCopy = t;
        return 1;
    };
    Driver_Table.Tex_Mem_Evict = [](Texture* t) { t->driverCopy = nullptr; };
    Driver_Table.Drv_Free_Texture = [](DriverTexture*) {};
    Driver_Table.Drv_Draw_Sprite = [](DriverTexture* copy, i32 x, i32 y) -> i32 {
        Record("sprite", static_cast<Texture*>(copy), x, y);
        return 1;
    };
    Driver_Table.Drv_Upload_Texture = [](DriverTexture*, const void*, i32) -> i32 { return 1; };
    Driver_Table.Drv_Bind_Texture = [](DriverTexture* copy) -> i32 {
        Record("bind", static_cast<Texture*>(copy));
        return 1;
    };
    Driver_Table.Drv_Draw_Triangle = [](MeshVertex* a, MeshVertex* b, MeshVertex* c) -> i32 {
        Record("triangle", nullptr, static_cast<i32>(a->screenX), static_cast<i32>(b->screenX),
               static_cast<i32>(c->screenY));
        return 1;
    };
}

}  // namespace font_test
