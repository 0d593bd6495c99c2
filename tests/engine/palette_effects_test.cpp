/*
 * Checks the colour effects of a palette against values computed here from the colours written to
 * its file. Tests load a small generated palette, apply effects, and compare the resulting tables,
 * the active pointer and the active kind with the base. The effects run in three setups: 32-bit
 * tables, 16-bit screen pixels under the software driver, and DirectDraw palette objects under
 * Direct3D. Driver type, screen format and texture flags are globals, so a test sets them before
 * it loads the palette. What happens to the marker entry differs between the setups.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/display/dd_pages.h"
#include "engine/display/pixel_format.h"
#include "engine/sprites/palette.h"
#include "tests/engine/sprite_env.h"
#include "tools/formats/clm_writer.h"

using namespace sprite_test;

namespace {

// Gives a repeatable colour for each index, masked to 24 bits: entry 0 is 0x102030, entry 1 is
// 0x3F3D3B and entry 250 is 0x127CEE.
u32 Colour(int i) {
    return (static_cast<u32>(i) * 0x2F1D0Bu + 0x102030u) & 0xFFFFFF;
}

class PaletteEffects : public SpriteEnv {
  protected:
    // Writes the file again on every call. Tests that load more than once call Palette_Free_All
    // first, after which the pointer from the earlier load must not be used.
    Palette* Load(bool marker = true) {
        ClmWriter w;
        w.fill(Colour);
        if (marker) w.marker(9);
        dir.write("FX.CLM", w.build().str());
        return Palette_Load("FX");
    }
    // An effect's copy is untyped because its entries are 32 bits wide here but 16 bits wide under
    // the software driver; the caller has to pick the reader that fits.
    static u32 Entry(const void* table, int i) { return static_cast<const u32*>(table)[i]; }
    static u16 Entry16(const void* table, int i) { return static_cast<const u16*>(table)[i]; }
};

TEST_F(PaletteEffects, TintChangesOnlyEntries250To254) {
    Palette* p = Load();
    ASSERT_NE(p, nullptr);
    // A factor of 255 must lose nothing to truncation, so the tinted copy equals the base in all
    // 256 entries.
    ASSERT_EQ(p->Tint(255, 255, 255), 1);
    EXPECT_EQ(p->activeKind, PALETTE_TINTED);
    EXPECT_EQ(p->active, p->tinted);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Entry(p->tinted, i), Entry(p->base, i)) << i;

    ASSERT_EQ(p->Tint(0, 0, 0), 1);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Entry(p->tinted, i), i >= 250 && i <= 254 ? 0xFF000000u : Entry(p->base, i)) << i;

    ASSERT_EQ(p->Tint(128, 64, 255), 1);
    for (int i = 250; i <= 254; ++i) {
        const u32 b = Entry(p->base, i);
        // The factor is taken over 255 and the product is cut, not rounded. Entry 250, 0x127CEE,
        // gives red 18 * 0.502 = 9 and green 124 * 0.251 = 31 and keeps its blue: 0xFF091FEE.
        const u32 r = static_cast<u32>(static_cast<float>((b >> 16) & 255) * (128 * 0.003921569f));
        const u32 g = static_cast<u32>(static_cast<float>((b >> 8) & 255) * (64 * 0.003921569f));
        EXPECT_EQ(Entry(p->tinted, i), 0xFF000000u | r << 16 | g << 8 | (b & 255)) << i;
    }
}

TEST_F(PaletteEffects, TheSameTintTwiceRebuildsNothing) {
    Palette* p = Load();
    ASSERT_EQ(p->Tint(10, 20, 30), 1);
    // A mark in the kept copy survives a repeat of the same tint...
    static_cast<u32*>(p->tinted)[252] = 0x12345678;
    // Entry 10 lies outside the tinted range, so this second mark tells a rebuild of 250 to 254
    // apart from a fresh copy of the whole table.
    static_cast<u32*>(p->tinted)[10] = 0x0BADBEEF;
    ASSERT_EQ(p->Tint(10, 20, 30), 1);
    EXPECT_EQ(Entry(p->tinted, 252), 0x12345678u);
    // ...also across other effects and a restore...
    p->Grey();
    EXPECT_EQ(p->active, p->grey);
    p->Restore();
    EXPECT_EQ(p->activeKind, PALETTE_BASE);
    EXPECT_EQ(p->active, p->base);
    ASSERT_EQ(p->Tint(10, 20, 30), 1);
    EXPECT_EQ(p->active, p->tinted);
    EXPECT_EQ(Entry(p->tinted, 252), 0x12345678u);
    // ...while new values rebuild 250..254 from the base, and nothing else.
    ASSERT_EQ(p->Tint(255, 255, 255), 1);
    EXPECT_EQ(Entry(p->tinted, 252), Entry(p->base, 252));
    EXPECT_EQ(Entry(p->tinted, 10), 0x0BADBEEFu);
}

TEST_F(PaletteEffects, GreyKeepsTheMarkerEntry) {
    for (bool marker : {true, false}) {
        Palette_Free_All();
        Palette* p = Load(marker);
        // With no marker in the file, entry 0 is the one that stays in colour.
        const int keep = marker ? 9 : 0;
        ASSERT_EQ(p->Grey(), 1);
        EXPECT_EQ(p->activeKind, PALETTE_GREY);
        for (int i = 0; i < 256; ++i) {
            // Grey is the green byte alone, repeated in three channels by 0x10101. With the marker
            // at 9, entry 0 goes from 0x102030 to 0xFF202020.
            const u32 g = (Colour(i) >> 8) & 255;
            EXPECT_EQ(Entry(p->grey, i), i == keep ? Entry(p->base, i) : 0xFF000000u | g * 0x10101u)
                << i;
        }
        void* grey = p->grey;
        p->Restore();
        p->Grey();
        EXPECT_EQ(p->grey, grey);  // built once
    }
}

TEST_F(PaletteEffects, ColorizeSetsEveryEntryButTheMarker) {
    Palette* p = Load();
    ASSERT_EQ(p->Colorize(1, 2, 3), 1);
    EXPECT_EQ(p->activeKind, PALETTE_COLORIZED);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Entry(p->colorized, i), i == 9 ? Entry(p->base, 9) : 0xFF010203u) << i;
    p->Restore();
    EXPECT_EQ(p->active, p->base);
}

TEST_F(PaletteEffects, SoftwareDriverCopiesAreScreenPixels) {
    Driver_Type = DRIVER_SOFTWARE;
    // The Colorize check below expects the same pixel as DD_Make_Pixel. The lambda captures
    // nothing, so it converts to a plain function pointer.
    Driver_Table.Drv_Make_Pixel = [](i32 r, i32 g, i32 b) {
        return static_cast<u16>(DD_Make_Pixel(r, g, b));
    };
    for (i32 format : {2, 3, 4}) {
        SCOPED_TRACE(format);
        // The format comes before the load because table16 holds pixels packed for it; a palette
        // kept from the previous pass would have the old layout.
        Use_Screen_Format(format);
        Palette_Free_All();
        Palette* p = Load();
        auto comp = [](u16 px, i32 mask, u8 shift) { return (px & mask) >> shift; };
        ASSERT_EQ(p->Scale(255, 128, 0), 1);
        EXPECT_EQ(p->activeKind, PALETTE_SCALED);
        for (int i = 0; i < 256; ++i) {
            const u16 b = p->table16[i];
            const u32 r = static_cast<u32>(static_cast<float>(comp(b, Red_Mask, Red_Shift)) *
                                           (255 * 0.003921569f));
            // Components are five bits wide, so a factor of 128 takes a green of 31 to 15. Blue is
            // scaled by 0 and has no term in the expected pixel.
            const u32 g = static_cast<u32>(static_cast<float>(comp(b, Green_Mask, Green_Shift)) *
                                           (128 * 0.003921569f));
            EXPECT_EQ(p->scaled[i], static_cast<u16>(r << Red_Shift | g << Green_Shift)) << i;
        }
        ASSERT_EQ(p->Grey(), 1);
        for (int i = 0; i < 256; ++i) {
            // Here no entry is spared: the marker at 9 turns grey too, unlike in the 32-bit table.
            const u32 g = comp(p->table16[i], Green_Mask, Green_Shift);
            EXPECT_EQ(Entry16(p->grey, i), Pack_Pixel(g, g, g)) << i;
        }
        ASSERT_EQ(p->Tint(0, 0, 0), 1);
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(Entry16(p->tinted, i), i >= 250 && i <= 254 ? 0 : p->table16[i]) << i;
        ASSERT_EQ(p->Colorize(255, 0, 255), 1);
        EXPECT_EQ(Entry16(p->colorized, 0), DD_Make_Pixel(255, 0, 255));
        EXPECT_EQ(Entry16(p->colorized, 9), p->table16[9]);
    }
    // The driver table is global, so the hook would otherwise stay in place for later tests.
    Driver_Table.Drv_Make_Pixel = nullptr;
}

TEST_F(PaletteEffects, ScaleBelongsToTheSoftwareDriver) {
    Palette* p = Load();
    // Without the software driver the call is refused, builds no table and leaves the base active.
    EXPECT_EQ(p->Scale(1, 2, 3), 0);
    EXPECT_EQ(p->scaled, nullptr);
    EXPECT_EQ(p->activeKind, PALETTE_BASE);
}

class PaletteDirect3D : public PaletteEffects {
  protected:
    void SetUp() override {
        PaletteEffects::SetUp();
        ASSERT_EQ(DD_Create(nullptr, 0, 0, nullptr), 1);
        Driver_Type = DRIVER_DIRECT3D;
    }
    // The base fixture cleans up first, while the DirectDraw object still exists. The two texture
    // flags are put back because tests of this fixture overwrite them.
    void TearDown() override {
        PaletteEffects::TearDown();
        DD_Release();
        Paletted_Textures_Available = 1;
        Palettes_Have_Alpha = 1;
    }
    static PALETTEENTRY Get(IDirectDrawPalette* object, int i) {
        // GetEntries copies the colours out, so the result is a snapshot and has to be read again
        // after each effect.
        PALETTEENTRY e[256];
        object->GetEntries(0, 0, 256, e);
        return e[i];
    }
};

TEST_F(PaletteDirect3D, BasePaletteObjectFlagsTheMarker) {
    for (bool marker : {true, false}) {
        Palette_Free_All();
        Palette* p = Load(marker);
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->ddBase, nullptr);
        EXPECT_EQ(p->Get_DD_Palette(), p->ddBase);
        for (int i = 0; i < 256; ++i) {
            PALETTEENTRY e = Get(p->ddBase, i);
            // Flag 0 singles out the marker. Without one, entry 9 has flag 255 and the colour from
            // the file like its neighbours.
            EXPECT_EQ(e.peFlags, marker && i == 9 ? 0 : 255) << i;
            EXPECT_EQ(u32(e.peRed) << 16 | u32(e.peGreen) << 8 | e.peBlue,
                      marker && i == 9 ? 0x42564Cu : Colour(i));
        }
    }
}

TEST_F(PaletteDirect3D, EffectsReachThePaletteObjects) {
    // With 8-bit textures off, the tinted entries carry flag 0 below while the untinted 249 keeps
    // 255.
    Paletted_Textures_Available = 0;
    Palette* p = Load();
    ASSERT_EQ(p->Grey(), 1);
    ASSERT_NE(p->ddGrey, nullptr);
    EXPECT_EQ(p->Get_DD_Palette(), p->ddGrey);
    EXPECT_EQ(p->Get_Table(1), p->table16);  // 2D drawing keeps the file's colours
    ASSERT_EQ(p->Tint(0, 0, 0), 1);
    ASSERT_NE(p->ddTinted, nullptr);
    EXPECT_EQ(p->Get_DD_Palette(), p->ddTinted);
    EXPECT_EQ(Get(p->ddTinted, 251).peRed, 0);
    EXPECT_EQ(Get(p->ddTinted, 251).peFlags, 0);
    EXPECT_EQ(Get(p->ddTinted, 249).peFlags, 255);
    // Colorize writes into the base object; Restore writes it back.
    ASSERT_EQ(p->Colorize(7, 8, 9), 1);
    EXPECT_EQ(Get(p->ddBase, 0).peRed, 7);
    EXPECT_EQ(Get(p->ddBase, 0).peFlags, 0);
    p->Restore();
    EXPECT_EQ(Get(p->ddBase, 0).peRed, (Colour(0) >> 16) & 255);
    EXPECT_EQ(Get(p->ddBase, 0).peFlags, 255);
    EXPECT_EQ(p->Get_DD_Palette(), p->ddBase);
}

// Converted textures read only the colours of the tinted object; 8-bit
// textures made while the tint is active draw through it, so it keeps the
// marker's transparency and the others' opacity like the base object.
TEST_F(PaletteDirect3D, TintedObjectSuitsTheTextureKind) {
    struct Case {
        i32 paletted, alpha;
        u8 tintedFlags;
        bool hasAlpha;
    };
    // Without paletted textures the tinted entries get flag 0 and the object has no alpha. With
    // them the flag is 255, and alpha follows the second column.
    const Case cases[] = {{0, 1, 0, false}, {1, 1, 255, true}, {1, 0, 255, false}};
    for (const Case& c : cases) {
        Palette_Free_All();
        Paletted_Textures_Available = c.paletted;
        Palettes_Have_Alpha = c.alpha;
        Palette* p = Load();
        ASSERT_EQ(p->Tint(0, 0, 0), 1);
        ASSERT_NE(p->ddTinted, nullptr) << c.paletted;
        EXPECT_EQ(p->Get_DD_Palette(), p->ddTinted);
        EXPECT_EQ(p->ddTinted->Has_Alpha(), c.hasAlpha) << c.paletted << c.alpha;
        EXPECT_EQ(Get(p->ddTinted, 251).peRed, 0);
        EXPECT_EQ(Get(p->ddTinted, 251).peFlags, c.tintedFlags) << c.paletted;
        EXPECT_EQ(Get(p->ddTinted, 249).peFlags, 255);
        EXPECT_EQ(Get(p->ddTinted, 9).peFlags, 0) << "the marker";
        ASSERT_EQ(p->Tint(255, 0, 0), 1);
        // The second tint starts from the base again: Colour(251) is 0x4199F9, so red returns to
        // 65 although the first tint had made it 0.
        EXPECT_EQ(Get(p->ddTinted, 251).peRed, (Colour(251) >> 16) & 255);
        EXPECT_EQ(Get(p->ddTinted, 251).peGreen, 0);
        p->Restore();
        EXPECT_EQ(p->Get_DD_Palette(), p->ddBase);
    }
}

}  // namespace
