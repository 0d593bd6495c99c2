/*
 * Tests how palettes are loaded from .CLM files, kept in a cache of forty and turned into colour
 * tables. Palette_Load returns the cached palette when the name is known and otherwise reads the
 * file and takes the next slot. The tables depend on the screen format and driver type, so the
 * tests set these before loading. Palettes stay cached until Palette_Free_All or the end of the
 * renderer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/base/lib_error.h"
#include "engine/display/display_core.h"
#include "engine/display/pixel_format.h"
#include "engine/sprites/palette.h"
#include "tests/engine/sprite_env.h"
#include "tools/formats/clm_writer.h"

using namespace sprite_test;

namespace {

using PaletteCacheTest = SpriteEnv;

// Adds the seed to each byte of the colour, with carries, so that different seeds give different
// files. The mask keeps the result to 24 bits.
std::string Clm(std::uint32_t seed) {
    return ClmWriter()
        .fill([seed](int i) { return (i * 0x030507u + seed * 0x10101u) & 0xFFFFFF; })
        .build()
        .str();
}

TEST_F(PaletteCacheTest, FortyPalettesAreCachedAndFoundWithoutRegardToCase) {
    for (int i = 0; i < 41; ++i) dir.write("P" + std::to_string(i) + ".CLM", Clm(i));
    Palette* first[40];
    for (int i = 0; i < 40; ++i) {
        first[i] = Palette_Load(("p" + std::to_string(i)).c_str());
        ASSERT_NE(first[i], nullptr);
        EXPECT_EQ(first[i]->cacheIndex, i);
        EXPECT_EQ(Palette_Get(i), first[i]);
    }
    EXPECT_STREQ(first[7]->name, "p7");  // kept as the caller wrote it
    // P40.CLM is on the disk, so the refusal comes from the full cache.
    EXPECT_EQ(Palette_Load("P40"), nullptr);
    EXPECT_EQ(Palette_Cache.count, 40);
    // Cached names are still found, by any case, without their files.
    for (int i = 0; i < 40; ++i) std::remove(dir.file("P" + std::to_string(i) + ".CLM").c_str());
    EXPECT_EQ(Palette_Load("P0"), first[0]);
    EXPECT_EQ(Palette_Load("P39"), first[39]);
    EXPECT_EQ(Palette_Get(-1), nullptr);
    EXPECT_EQ(Palette_Get(40), nullptr);
    Palette_Free_All();
    EXPECT_EQ(Palette_Cache.count, 0);
    EXPECT_EQ(Palette_Get(0), nullptr);
}

TEST_F(PaletteCacheTest, FailedLoadsTakeNoSlot) {
    LibError = 0;
    EXPECT_EQ(Palette_Load("MISSING"), nullptr);
    EXPECT_EQ(LibError, LIBERR_OPEN_FAILED);
    // One byte short of the 256 * 3 = 768 that the table needs.
    dir.write("SHORT.CLM", std::string(767, '\x10'));
    EXPECT_EQ(Palette_Load("SHORT"), nullptr);
    EXPECT_EQ(LibError, LIBERR_SHORT_READ);
    // The name field holds 9 characters: a longer name is refused, not cut.
    dir.write("TENLETTERS.CLM", Clm(1));
    EXPECT_EQ(Palette_Load("TENLETTERS"), nullptr);
    EXPECT_EQ(Palette_Cache.count, 0);
    dir.write("LONG.CLM", Clm(2) + "bytes after the table are ignored");
    Palette* p = Palette_Load("LONG");
    ASSERT_NE(p, nullptr);
    // Index 0 shows that none of the failed loads above used up a slot.
    EXPECT_EQ(p->cacheIndex, 0);
}

TEST_F(PaletteCacheTest, TablesAndTheMarkerIndex) {
    for (i32 format : {2, 3, 4}) {
        Use_Screen_Format(format);
        // Without this, Palette_Load would find M in the cache and return tables built for the
        // previous format.
        Palette_Free_All();
        dir.write("M.CLM", ClmWriter().set(5, 255, 128, 8).marker(3).marker(200).build().str());
        Palette* p = Palette_Load("M");
        ASSERT_NE(p, nullptr);
        // Two entries carry the marker colour, 3 and 200, and the later one is kept.
        EXPECT_EQ(p->markerIndex, 200);
        EXPECT_EQ(p->hasMarker, 1);
        EXPECT_EQ(p->table16[5], DD_Make_Color(255, 128, 8));
        EXPECT_EQ(p->table16[200], DD_Make_Color(66, 86, 76));  // the marker keeps its colour
        // The 32-bit entry has 0xFF on top, then red 255, green 128 and blue 8.
        EXPECT_EQ(static_cast<u32*>(p->base)[5], 0xFFFF8008u);
        EXPECT_EQ(p->active, p->base);
        EXPECT_EQ(p->Get_Table(1), p->table16);
        EXPECT_EQ(p->Get_Table(0), p->base);
    }
    dir.write("N.CLM", Clm(3));
    Palette* n = Palette_Load("N");
    EXPECT_EQ(n->markerIndex, 0);
    // An index of 0 could also be a real marker position, so hasMarker is what tells the two
    // apart.
    EXPECT_EQ(n->hasMarker, 0);
}

TEST_F(PaletteCacheTest, SoftwareDriverDrawsFromTheActiveSixteenBitTable) {
    // Has to be set before the load, which then makes base the 16-bit table.
    Driver_Type = DRIVER_SOFTWARE;
    dir.write("S.CLM", Clm(4));
    Palette* p = Palette_Load("S");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->base, p->table16);
    p->Grey();
    // With this driver Get_Table(1) follows the active table, so it changes with Grey and goes
    // back with Restore.
    EXPECT_EQ(p->Get_Table(1), p->grey);
    p->Restore();
    EXPECT_EQ(p->Get_Table(1), p->table16);
}

TEST_F(PaletteCacheTest, TheDisplayFreesThePalettesWhenItsRendererStops) {
    dir.write("S.CLM", Clm(5));
    ASSERT_NE(Palette_Load("S"), nullptr);
    Stop_Renderer();
    EXPECT_EQ(Palette_Cache.count, 0);
}

}  // namespace
