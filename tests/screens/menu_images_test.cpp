// The menu image cache on the demo's menu pack: every entry loads once,
// ranges free what they name and nothing for a bad range, and a missing or
// unknown entry makes the menu resources fail without a fatal stop.
#include <algorithm>

#include "core/shape/shape.h"
#include "tests/screens/front_frame_fixture.h"
#include "tools/formats/pak_writer.h"

using namespace frametest;

namespace {

std::vector<i32> Loaded_Groups() {
    std::vector<i32> groups;
    for (const MenuImageEntry& e : Menu_Images)
        if (e.loaded) groups.push_back(e.group);
    return groups;
}

std::vector<i32> All_Groups_But(std::initializer_list<i32> missing) {
    std::vector<i32> groups;
    for (i32 g = 0; g < MENU_IMAGE_COUNT; ++g)
        if (std::find(missing.begin(), missing.end(), g) == missing.end()) groups.push_back(g);
    return groups;
}

TEST_F(FrameTest, EveryCachedShapeLoadsOnceAndDescriptorsReachIt) {
    EXPECT_EQ(Loaded_Groups(), All_Groups_But({}));
    const void* flag = Menu_Images[33].loaded;
    EXPECT_EQ(Init_Menu_Resources(), 1);
    EXPECT_EQ(Menu_Images[33].loaded, flag);  // kept, not loaded again
    // A descriptor's loaded-object field reaches the cached shape.
    EXPECT_EQ(*static_cast<void* const*>(Menu_Image_Slot(MENU_GROUP_BACKGROUND)),
              Menu_Images[MENU_GROUP_BACKGROUND].loaded);
    EXPECT_EQ(Menu_Image_Slot(-1), nullptr);
    EXPECT_EQ(Menu_Image_Slot(MENU_IMAGE_COUNT), nullptr);
    EXPECT_GT(static_cast<Shape*>(Menu_Images[0].loaded)->GetWidth(), 0);
}

TEST_F(FrameTest, RangesFreeOnlyTheirGroups) {
    const struct {
        i32 first, last, result;
        std::vector<i32> left;
    } rows[] = {
        {28, 28, 1, All_Groups_But({28})},
        {10, 9, 0, All_Groups_But({28})},
        {0, 52, 0, All_Groups_But({28})},
        {-1, 3, 0, All_Groups_But({28})},
        {33, 51, 1, All_Groups_But({28, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                    42, 43, 44, 45, 46, 47, 48, 49, 50, 51})},
        {0, 51, 1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.first << ".." << row.last);
        EXPECT_EQ(Free_Menu_Image_Range(row.first, row.last), row.result);
        EXPECT_EQ(Loaded_Groups(), row.left);
    }
    // What was freed loads again at the next front-end loop.
    EXPECT_EQ(Init_Menu_Resources(), 1);
    EXPECT_EQ(Loaded_Groups(), All_Groups_But({}));
}

TEST_F(FrameTest, MissingOrUnknownEntryFailsTheResources) {
    Free_Menu_Images();
    Close_Pack("menu");
    // A menu pack without the shapes.
    PakWriter pak;
    pak.add("DEMO.TXT", "no menu shapes\n");
    ASSERT_TRUE(pak.save("menu.pak"));
    ASSERT_NE(Open_Pack("menu"), 0);
    EXPECT_EQ(test_support::Fatal_Of([] { EXPECT_EQ(Init_Menu_Resources(), 0); }), 0);
    EXPECT_TRUE(Loaded_Groups().empty());

    Close_Pack("menu");
    Copy_Demo_Installation(".");
    ASSERT_NE(Open_Pack("menu"), 0);
    const u8 kind = Menu_Images[7].kind;
    Menu_Images[7].kind = MENU_KIND_NONE;
    EXPECT_EQ(Load_Menu_Images(), 0);
    Menu_Images[7].kind = kind;
    EXPECT_EQ(Load_Menu_Images(), 1);
}

}  // namespace
