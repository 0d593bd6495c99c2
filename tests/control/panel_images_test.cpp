// The battle panel's pictures from the demo installation's packs, and the
// demo database's button rows in the button table.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "control/panel/panel_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/shape/shape.h"
#include "effects/shapes/load_shape.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/palette.h"
#include "engine/text/font.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_panel_art.h"
#include "tools/formats/dbx_writer.h"
#include "tools/formats/pak_writer.h"

namespace {

// Gives each test its own heap, pixel tables, shape hooks and copy of the demo installation, so a
// test may delete or replace packs freely. The image table is global and outlives the fixture,
// which is why TearDown empties it.
class PanelImages : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Driver_Type = DRIVER_NONE;
        Screen_Format = PIXEL_RGB565;
        Build_Pixel_Tables();
        Install_Shape_Hooks();
        Copy_Demo_Installation(".");
        // Baseline for the checks that a load closes what it opened. Comparing with it avoids
        // assuming that no pack is open at this point.
        packsBefore = Get_Pack_Count();
        savedHook = System_Error_Msg_Hook;
        // Turns a fatal stop into something Fatal_Of can catch, so a test can go on after it and
        // inspect the error number and text.
        System_Error_Msg_Hook = test_support::Throw_Fatal;
    }
    void TearDown() override {
        // The pictures, palettes and shape hooks go before End_Mem, while the heap set up by
        // Init_Mem still exists.
        Panel_Free_Images();
        System_Error_Msg_Hook = savedHook;
        Palette_Free_All();
        Shape_Class_Hooks = {};
        End_Mem();
    }
    static i32 Pictures_Loaded() {
        i32 n = 0;
        for (const ImageEntry& image : ImageList) n += image.picture != nullptr;
        return n;
    }

    TempDir dir{true};
    i32 packsBefore = 0;
    void (*savedHook)(i32) = nullptr;
};

TEST_F(PanelImages, EveryEntryLoadsFromTheDemoPacksAndIsFreedAgain) {
    ASSERT_EQ(Panel_Load_Images(), 1);
    EXPECT_EQ(Get_Pack_Count(), packsBefore);  // the three packs are closed again
    for (const ImageEntry& image : ImageList) {
        SCOPED_TRACE(image.number);
        switch (image.kind) {
            case IMG_NONE:
                EXPECT_EQ(image.picture, nullptr);
                break;
            case IMG_SHARED:
                ASSERT_NE(image.picture, nullptr);
                // Sharing means the same pointer, not a second copy. Two entries can therefore
                // refer to one picture, and freeing must release it just once.
                EXPECT_EQ(image.picture, ImageList[image.shared].picture);
                break;
            case IMG_SHARED_BY_NAME:
                ASSERT_NE(image.picture, nullptr);
                // Here the name is the decimal number of another entry: the text "12" would refer
                // to ImageList[12].
                EXPECT_EQ(image.picture, ImageList[std::atoi(image.name)].picture);
                break;
            default:
                ASSERT_NE(image.picture, nullptr);
        }
    }
    const PanelButtonDef* portrait = Find_Portrait_Button(1001);
    ASSERT_NE(portrait, nullptr);
    // The picture is stored without a type, so this cast relies on portrait entries being image
    // files, not shapes.
    const auto* set = static_cast<const HMXSprite*>(ImageList[portrait->image].picture);
    EXPECT_EQ(set->width, DEMO_PORTRAIT_WIDTH);
    EXPECT_EQ(set->height, DEMO_PORTRAIT_HEIGHT);
    EXPECT_EQ(set->flags, HMX_FLAGS_PALETTED);
    // the bar shows its filled part in 22 frames
    const auto* bar = static_cast<Shape*>(ImageList[ButtonList[9].image].picture);
    EXPECT_EQ(bar->GetFrameCount(), 22);
    // a second load keeps what is loaded
    const void* first = ImageList[portrait->image].picture;
    ASSERT_EQ(Panel_Load_Images(), 1);
    EXPECT_EQ(ImageList[portrait->image].picture, first);

    Panel_Free_Images();
    // Zero covers the shared entries too, so their pointers must be cleared along with those of
    // the entries they borrow from.
    EXPECT_EQ(Pictures_Loaded(), 0);
}

TEST_F(PanelImages, MissingIconPackOrPictureFailsAndKeepsNothing) {
    // Without this pack the load returns 0 and the caller goes on, whereas the panel packs in the
    // next test stop the program.
    std::filesystem::remove("icon.pak");
    EXPECT_EQ(Panel_Load_Images(), 0);
    EXPECT_EQ(Pictures_Loaded(), 0);
    EXPECT_EQ(Get_Pack_Count(), packsBefore);

    // an icon pack without the pictures: the shapes loaded before the first
    // missing image file are freed again
    PakWriter icons;
    // With the palette as its one entry the pack can be opened, so the failure comes later, at a
    // picture that isn't there.
    icons.add(std::string(DEMO_PANEL_PALETTE) + ".CLM", std::string(768, '\0'));
    ASSERT_TRUE(icons.save("icon.pak"));
    EXPECT_EQ(Panel_Load_Images(), 0);
    EXPECT_EQ(Pictures_Loaded(), 0);
    EXPECT_EQ(Get_Pack_Count(), packsBefore);
}

TEST_F(PanelImages, MissingPanelPacksAreFatal) {
    // This pack stays missing for the rest of the test. The second load still complains about
    // ICON2 first, which shows that icon2 is opened before BatPnl2.
    std::filesystem::rename("BatPnl2.pak", "BatPnl2.bak");
    EXPECT_EQ(test_support::Fatal_Of([] { Panel_Load_Images(); }), 736251);
    EXPECT_STREQ(SystemErrorText, "Can't find BatPnl2.PAK\n");
    // The fatal stop cut the load short after icon2 was opened, leaving it open. It has to be
    // closed before its file is removed, and for the final pack count to match the baseline.
    Close_Pack("icon2");
    std::filesystem::remove("icon2.pak");
    EXPECT_EQ(test_support::Fatal_Of([] { Panel_Load_Images(); }), 7762651);
    EXPECT_STREQ(SystemErrorText, "Can't find ICON2.PAK\n");
    EXPECT_EQ(Get_Pack_Count(), packsBefore);
}

TEST_F(PanelImages, DemoDatabaseGivesTheButtonsOfItsKindsTheirTexts) {
    PanelButtonDef saved[BUTTON_COUNT];
    // Loading the database rewrites rows of the global button table. The copy lets the built-in
    // rows be put back for other tests.
    std::memcpy(saved, ButtonList, sizeof saved);
    Install_Panel_Table_Hooks();
    for (i32 codePage : {1252, 949}) {
        SCOPED_TRACE(codePage);
        // Set before the load, because the code page decides which label a row gets: the Korean
        // one for 949, the plain one for 1252.
        Set_Code_Page(codePage);
        ASSERT_EQ(LoadDataFile(), 1);
        for (const DemoPanelButton& b : Demo_Panel_Buttons()) {
            EXPECT_EQ(ButtonList[b.id].image, b.image);
            EXPECT_STREQ(ButtonList[b.id].label, codePage == 949 ? b.koreanLabel : b.label);
        }
        FreeDataFile();
        Clear_Definitions();
        // the texts outlive the database
        EXPECT_STREQ(ButtonList[14].label, codePage == 949 ? "\xC3\xEB\xBC\xD2" : "Cancel");
    }
    Set_Code_Page(1252);
    // Detaches the table from database loading before the saved rows return, so a later load can't
    // overwrite them through these hooks.
    Data_Load_Hooks = {};
    std::memcpy(ButtonList, saved, sizeof saved);
    const std::vector<std::string> rows = Demo_Button_Rows();
    // The seed takes the first four rows, which keeps it small. The range requires
    // Demo_Button_Rows to give at least four.
    const std::string seed =
        DbxWriter().rows_table("ButList", {rows.begin(), rows.begin() + 4}).build().str();
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("dbx", "button_rows", seed));
}

}  // namespace
