// The demo installation's front-end data, read as the game reads it: the
// thirty campaign stage maps with their briefings, the first stage's
// objectives text, the campaign movies, the title screen's images and the
// pictures of the campaign, load, save and options screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/files/file_layer.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/palette.h"
#include "platform/bink.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_campaign.h"
#include "tools/demo/demo_menu_art.h"
#include "tools/demo/demo_movie.h"
#include "tools/demo/demo_title_art.h"
#include "tools/formats/movie_writer.h"
#include "world/map/map_file.h"
#include "world/map/msg_table.h"

namespace {

class DemoFrontEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(32 << 20, 32 << 20, 20000), 0u);
        Screen_Width = 800;
        Screen_Height = 600;
        Screen_Format = 2;  // RGB565
        Build_Pixel_Tables();
        Copy_Demo_Installation(".");
    }
    void TearDown() override {
        MsgTable_Free();
        Palette_Free_All();
        End_Mem();
        Screen_Width = Screen_Height = 0;
    }

    TempDir dir{true};
};

// Each stage's map, found by the path the campaign choice makes, has its
// own briefing record: the map's header message, number 0.
TEST_F(DemoFrontEnd, EveryStageMapHasItsBriefing) {
    for (int campaign = 0; campaign < DEMO_CAMPAIGNS; ++campaign)
        for (int mission = 0; mission < DEMO_STAGES; ++mission) {
            const std::string name = Demo_Stage_Name(campaign, mission);
            const std::string path = ".\\MAP\\SINGLE\\" + name + ".map";
            ASSERT_EQ(Load_Map_Messages(path.c_str()), 1) << path;
            ASSERT_NE(Map_Msg_Table, nullptr) << path;
            const MsgRecord* r = Map_Msg_Table->first;
            ASSERT_NE(r, nullptr) << path;
            EXPECT_EQ(r->id, 0) << path;
            ASSERT_NE(r->text2, nullptr) << path;
            EXPECT_EQ(r->text2, Demo_Stage_Briefing(campaign, mission)) << path;
            EXPECT_EQ(std::string(r->text2).rfind(name + ": ", 0), 0u) << r->text2;
            ASSERT_NE(r->text3, nullptr) << path;
            EXPECT_STREQ(r->text3, name.c_str());
        }
    EXPECT_EQ(Demo_Stage_Name(5, 4), "F-5");
}

TEST_F(DemoFrontEnd, OnlyTheFirstStageHasAnObjectivesText) {
    EXPECT_EQ(File_Exist("MC0000.TXT", nullptr), 1);
    EXPECT_EQ(File_Exist("MC0001.TXT", nullptr), 0);
    const FileHandle f = Open_File("MC0000.TXT", nullptr);
    ASSERT_NE(f, -1);
    std::string text(static_cast<std::size_t>(File_Length(f)), '\0');
    EXPECT_EQ(Read_File_Any(f, text.data(), static_cast<u32>(text.size())),
              static_cast<i32>(text.size()));
    Close_File(f);
    EXPECT_EQ(text, Demo_First_Objectives());
    EXPECT_LT(text.size(), 10239u);
}

// Each movie opens in the movie library with its own size and length.
TEST_F(DemoFrontEnd, TheCampaignMoviesOpenBesideTheIntro) {
    if (!Movie_Writer_Available()) GTEST_SKIP() << "this build writes no movies";
    for (const char* name : {DEMO_INTRO_MOVIE, DEMO_CAMPAIGN_OPENING_MOVIE, DEMO_CREDITS_MOVIE}) {
        const auto& movies = Demo_Movies();
        const auto m = std::find_if(movies.begin(), movies.end(), [&](const DemoMovie& d) {
            return std::strcmp(d.name, name) == 0;
        });
        ASSERT_NE(m, movies.end()) << name;
        HBINK bink = BinkOpen(name, 0);
        ASSERT_NE(bink, nullptr) << name;
        EXPECT_EQ(bink->Width, static_cast<u32>(m->width)) << name;
        EXPECT_EQ(bink->Height, static_cast<u32>(m->height)) << name;
        EXPECT_EQ(bink->Frames, static_cast<u32>(m->seconds * DEMO_MOVIE_RATE)) << name;
        BinkClose(bink);
    }
}

// The title is drawn before any pack is open: its images load from the
// folder, whole and opaque, with no palette to find.
TEST_F(DemoFrontEnd, TheTitleImagesLoadWithoutAPack) {
    ASSERT_EQ(Get_Pack_Count(), 0);
    const struct {
        const char* name;
        u32 width, height;
    } images[] = {{DEMO_TITLE_PICTURE, DEMO_TITLE_WIDTH, DEMO_TITLE_HEIGHT},
                  {"mjhvx", 51, 22},
                  {"mjexit", 47, 22}};
    for (const auto& i : images) {
        HMXSprite set;
        HMX_Init(&set);
        ASSERT_EQ(HMX_Load(&set, i.name, 0), 1) << i.name;
        EXPECT_EQ(set.width, i.width) << i.name;
        EXPECT_EQ(set.height, i.height) << i.name;
        EXPECT_EQ(set.frameCount, 1u) << i.name;
        std::vector<u16> pixels(i.width * i.height, 0x0020);
        ASSERT_EQ(HMX_Decode_Frame(&set, pixels.data(), 0, 0, static_cast<i32>(i.width),
                                   static_cast<i32>(i.height), 0),
                  1);
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0x0020), 0) << i.name << " has holes";
        HMX_Free(&set);
    }
}

// Every shape and image the campaign, briefing, retry, load, save and
// options screens and the wait box name is in the menu pack or, for those
// shown over a battle, beside it.
TEST_F(DemoFrontEnd, TheScreensFindEveryPictureTheyName) {
    const i32 menu = Open_Pack("menu");
    ASSERT_NE(menu, 0);
    for (const char* shape : {"mjscs",    "mjirkln",  "mjiscrb",  "mjscex",  "mjscok",  "mjepop",
                              "mjeexit",  "mjll",     "mjopo",    "MMnBck",  "MPilla",  "MTightFr",
                              "MWindow1", "MHBtnFr3", "MWoodFr",  "MWinOut", "MSGoBwd", "MSGoFwd",
                              "MVscrlBr", "MScrlBtn", "MVScrlUp", "MVScrlDn"})
        EXPECT_EQ(File_Exist(shape, "SHP"), 1) << shape;
    // The images: the options screen's choice, clear and chosen, and the
    // wait box.
    for (const auto& [image, frames] : {std::pair{DEMO_CHOICE, 2u}, std::pair{DEMO_WAIT_BOX, 1u}}) {
        HMXSprite set;
        HMX_Init(&set);
        ASSERT_EQ(HMX_Load(&set, image, 0), 1) << image;
        EXPECT_EQ(set.frameCount, frames) << image;
        HMX_Free(&set);
    }
    Close_Pack_Number(menu);
    // No pack is open over a battle.
    for (const char* shape : {"MWoodFr", "MWinOut", "MSGoBwd", "MSGoFwd", "MVscrlBr", "MScrlBtn",
                              "MVScrlUp", "MVScrlDn"})
        EXPECT_EQ(File_Exist(shape, "SHP"), 1) << shape;
}

}  // namespace
