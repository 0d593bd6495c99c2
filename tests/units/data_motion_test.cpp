// The definitions load filling the motion cache: skeleton motions first,
// then the motions named by definitions, tiles only from other tables than
// "TileList".
#include <gtest/gtest.h>

#include "core/defs/data_file.h"
#include "tests/units/motion_fixture.h"
#include "tools/formats/dbx_writer.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"

using namespace motion_test;

namespace {

using DataMotion = MotionEnv;

TEST_F(DataMotion, LoadPreloadsTheMotionsOfNamedDefinitions) {
    dir.write("T06.MOT", MotWriter().action({"t6"}).str());
    dir.write("T07.MOT", MotWriter().action({"t7"}).str());
    dir.write("W005.MOT", MotWriter().action({"w"}).str());
    dir.write("null.MOT", MotWriter().action({"n"}).str());
    DbxWriter db;
    db.rows_table("Skeleton", {Skeleton_Row(1005, {{{2}}})})
        .rows_table("TileList", {Tile_Row(7, "T07")})
        .rows_table("tilelist", {Tile_Row(6, "T06")})
        .rows_table("Units",
                    {Unit_Row(1005, "W005"), Unit_Row(1002, "null"), Unit_Row(1003, "NULL")});
    Save_Data(db);
    // A cache left from before is cleared by the load.
    Add_Motion(reinterpret_cast<Motion*>(0), 1003);
    ASSERT_EQ(LoadDataFile(), 1);

    Motion* skeleton = Find_Motion(1005);
    ASSERT_NE(skeleton, nullptr);
    // The skeleton motion stays: the named definition finds it cached.
    EXPECT_EQ(skeleton->GetMinorCount(3), UNLIMITED_MINORS);
    EXPECT_STREQ(As_Test(skeleton->GetShape(1, 1, 1))->name.c_str(), "U005s002");
    ASSERT_NE(Find_Motion(6), nullptr);
    EXPECT_STREQ(As_Test(Find_Motion(6)->GetShape(1, 1, 1))->name.c_str(), "t6");
    // The drawable objects reach a motion's shapes through the hook.
    EXPECT_EQ(Motion_Hooks.getShape(skeleton, 1, 1, 1), skeleton->GetShape(1, 1, 1));
    EXPECT_EQ(Motion_Hooks.getShape(skeleton, 1, 1, 0), nullptr);
    EXPECT_EQ(Find_Motion(7), nullptr);
    EXPECT_EQ(Find_Motion(1002), nullptr);
    EXPECT_EQ(Find_Motion(1003), nullptr);
    // A tile's motion is read while the tile code asks for it.
    EXPECT_NE(Get_Motion(7, "T07.MOT"), nullptr);
}

}  // namespace
