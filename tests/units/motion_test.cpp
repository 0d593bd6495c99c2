// Motion tables from .MOT files and from skeleton records, the per-id cache
// and its load lock, and the files the loader refuses.
#include "units/motion/motion.h"

#include <gtest/gtest.h>

#include "core/defs/definitions.h"
#include "core/defs/skeleton.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"
#include "tests/units/motion_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "units/motion/motion_cache.h"

using namespace defs_test;
using namespace motion_test;

namespace {

class MotionTest : public MotionEnv {
  protected:
    void Write_Mot(const std::string& name, const MotWriter& mot) const {
        dir.write(name, mot.str());
    }
    void Define_Bullet(i32 id, i32 scalePercent) const {
        ASSERT_EQ(Create_Definition(id, Bullet_Row(id, "B").i32_at(65, scalePercent).str().data(),
                                    BULLET_ROW_SIZE),
                  1);
    }
};

// A missing shape reads "none", so a string comparison fails with a clear message instead of
// crashing. The text belongs to the shape and is gone once the shape is freed.
const char* Name_Of(const Shape* shape) {
    return shape ? As_Test(shape)->name.c_str() : "none";
}

// GetShape takes action, minor and frame, all counted from 1. In a file motion each minor has one
// frame.
TEST_F(MotionTest, FileMotionHasOneFramePerMinor) {
    Define_Bullet(3001, 150);
    // Three actions with two, no and one minors, three names in all.
    Write_Mot("SHOT.MOT",
              MotWriter().words(5, 6).action({"S1a", "S1b"}).action({}).action({"12345678"}));
    Motion* m = Get_Motion(3001, "SHOT.MOT");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetActionCount(), 3);
    EXPECT_STREQ(Name_Of(m->GetShape(1, 1, 1)), "S1a");
    EXPECT_STREQ(Name_Of(m->GetShape(1, 2, 1)), "S1b");
    EXPECT_STREQ(Name_Of(m->GetShape(3, 1, 1)), "12345678");  // eight letters, no terminator
    EXPECT_FLOAT_EQ(As_Test(m->GetShape(1, 1, 1))->scale, 1.5f);
    EXPECT_EQ(As_Test(m->GetShape(1, 1, 1))->textured, 0);
    // In turn: action 0, a second frame, minor 0, minor 3 of 2, an action without minors, and
    // action 4 of 3. Each gives null rather than a fatal error.
    const int none[][3] = {{0, 1, 1}, {1, 1, 2}, {1, 0, 1}, {1, 3, 1}, {2, 1, 1}, {4, 1, 1}};
    for (const auto& c : none)
        EXPECT_EQ(m->GetShape(c[0], c[1], c[2]), nullptr) << c[0] << c[1] << c[2];
    EXPECT_EQ(m->GetMinorCount(1), 2);
    EXPECT_EQ(m->GetMinorCount(2), 0);
    EXPECT_EQ(m->GetMinorCount(3), 1);
    EXPECT_EQ(m->GetFrameCount(1, 2), 1);
    // Direct shapes are refused in two ways: an action out of range or number 0 gives null, while
    // a valid action and number is fatal for a file motion, as the last check shows.
    EXPECT_EQ(m->GetDirectShape(0, 1), nullptr);
    EXPECT_EQ(m->GetDirectShape(4, 1), nullptr);
    EXPECT_EQ(m->GetDirectShape(3, 0), nullptr);
    // Cached: the file is not read again.
    EXPECT_EQ(Get_Motion(3001, "OTHER.MOT"), m);
    EXPECT_EQ(Find_Motion(3001), m);
    // One load for each name; the second Get_Motion added none.
    EXPECT_EQ(TestShape::Loaded.size(), 3u);
    Expect_Fatal([&] { m->GetDirectShape(3, 1); }, 8769876);
}

// With no loader hooked in, the counts still come from the file but each shape stays null.
TEST_F(MotionTest, WithoutAShapeLoaderMotionsKeepTheirCounts) {
    LoadShape_Hook = nullptr;
    Write_Mot("U.MOT", MotWriter().action({"a", "b"}));
    Motion* m = Get_Motion(1001, "U.MOT");  // no definition needed without shapes
    EXPECT_EQ(m->GetMinorCount(1), 2);
    EXPECT_EQ(m->GetShape(1, 1, 1), nullptr);
}

TEST_F(MotionTest, NullFileNamesAndTheLoadLock) {
    // Category 11 has no motion table: touching the cache would be fatal.
    EXPECT_EQ(Get_Motion(11005, "null.MOT"), nullptr);
    // The name is matched without regard to case.
    EXPECT_EQ(Get_Motion(11005, "NULL.MOT"), nullptr);
    Write_Mot("U.MOT", MotWriter().action({"a"}));
    EXPECT_EQ(Lock_Motion_Loading(), 1);
    EXPECT_EQ(Get_Motion_Load_Lock(), 1);
    // A locked load also leaves nothing in the cache. An empty motion stored here would be
    // returned by the later Get_Motion and hide the real file.
    EXPECT_EQ(Get_Motion(1001, "U.MOT"), nullptr);
    EXPECT_EQ(Find_Motion(1001), nullptr);
    EXPECT_TRUE(TestShape::Loaded.empty());
    // Releases the lock, so the load below can go through.
    Reset_Motion_Globals();
    // Now that shapes are made, the unit needs a definition to take their scale from.
    ASSERT_EQ(Create_Definition(1001, Unit_Row(1001, "U").str().data(), UNIT_ROW_SIZE), 1);
    Motion* m = Get_Motion(1001, "U.MOT");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(As_Test(m->GetShape(1, 1, 1))->scale, 1.0f);  // units scale by 100 percent
    Set_Motion_Load_Lock(1);
    EXPECT_EQ(Get_Motion(1001, "U.MOT"), m);  // cached motions are still given
    // A cached motion is given back without needing a file name.
    EXPECT_EQ(Get_Motion(1001, nullptr), m);
    MotionScratch = Game_New(64);
    // Frees the scratch block, clears its pointer and also releases the load lock set above.
    Free_Motion_Scratch();
    EXPECT_EQ(Get_Motion_Load_Lock(), 0);
    EXPECT_EQ(MotionScratch, nullptr);
}

TEST_F(MotionTest, AFileThatCannotBeOpenedGivesAnEmptyMotion) {
    Motion* m = Get_Motion(1001, "NONE.MOT");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetActionCount(), 0);
    EXPECT_EQ(m->GetShape(1, 1, 1), nullptr);
    EXPECT_STREQ(SystemErrorText, "Motion File Opening failed[NONE.MOT]\n");
    // The empty motion stays in the cache under the id.
    EXPECT_EQ(Find_Motion(1001), m);
}

// A record with one action, one minor and one declared frame. The codes go in from position 0 and
// may outnumber that frame; the record counts from 0 where GetShape counts from 1.
SkeletonRec Skeleton_With_Stand(const std::vector<i32>& codes) {
    SkeletonRec r = {};
    r.id = 1005;
    r.actionCount = 1;
    r.minorCount[0] = 1;
    r.frameCount[0][0] = 1;
    for (std::size_t i = 0; i < codes.size(); ++i) r.frameCode[0][0][i] = codes[i];
    return r;
}

TEST_F(MotionTest, SkeletonMotionTakesUnitShapesByName) {
    // Only the first code lies within the one declared frame. The 5 behind it must be ignored,
    // which the null for frame 2 below confirms.
    SkeletonRec r = Skeleton_With_Stand({0, 5, 0, 0});
    r.minorCount[3] = 2;  // action 4: two minors of two frames
    r.frameCount[3][1] = 2;
    r.frameCode[3][1][0] = 7;
    r.frameCode[3][1][1] = 12;
    Motion* m = Create_Skeleton_Motion(1005, &r);
    ASSERT_EQ(Find_Motion(1005), m);
    // The count is 13 although the record says 1.
    EXPECT_EQ(m->GetActionCount(), 13);
    EXPECT_EQ(m->GetFrameCount(1, 1), 1);
    // The name joins U, the last three digits of the id, the letters of the action and the code:
    // 1005 with code 0 of action 1 gives U005s000.
    EXPECT_STREQ(Name_Of(m->GetShape(1, 1, 1)), "U005s000");  // the code at position 0
    EXPECT_EQ(m->GetShape(1, 1, 2), nullptr);
    EXPECT_EQ(m->GetFrameCount(4, 1), 0);
    // Action 4, minor 2, frame 2 is frameCode[3][1][1] in the record, which holds 12.
    EXPECT_STREQ(Name_Of(m->GetShape(4, 2, 2)), "U005d012");
    EXPECT_EQ(m->GetShape(3, 1, 1), nullptr);
    // Actions 3 and 9 are served by GetDirectShape, so they answer the largest i32 instead of a
    // real count.
    EXPECT_EQ(m->GetMinorCount(3), 2147483647);
    EXPECT_EQ(m->GetMinorCount(9), 2147483647);
    EXPECT_EQ(m->GetMinorCount(4), 2);
    // Action 3 has direct shapes 1 to 37 and action 9 has 1 to 5. Numbers beyond these are fatal,
    // and so is any direct shape of action 2, with a code of its own.
    EXPECT_STREQ(Name_Of(m->GetDirectShape(3, 37)), "U005a037");
    EXPECT_STREQ(Name_Of(m->GetDirectShape(3, 1)), "U005a001");
    EXPECT_STREQ(Name_Of(m->GetDirectShape(9, 5)), "U005sa05");
    EXPECT_EQ(As_Test(m->GetDirectShape(9, 5))->textured, 0);
    Expect_Fatal([&] { m->GetDirectShape(3, 38); }, 9786987);
    Expect_Fatal([&] { m->GetDirectShape(9, 6); }, 9786987);
    Expect_Fatal([&] { m->GetDirectShape(9, -1); }, 9786987);
    Expect_Fatal([&] { m->GetDirectShape(2, 1); }, 897550);
}

TEST_F(MotionTest, SkeletonMotionWithoutShapesHasEmptyDirectShapes) {
    LoadShape_Hook = nullptr;
    SkeletonRec r = Skeleton_With_Stand({3});
    Motion* m = Create_Skeleton_Motion(1005, &r);
    EXPECT_EQ(m->GetShape(1, 1, 1), nullptr);
    // Without a loader the slot for number 1 is in range but empty, and asking for it is fatal
    // where GetShape gives null.
    Expect_Fatal([&] { m->GetDirectShape(3, 1); }, 32150);
}

TEST_F(MotionTest, MalformedFilesAreRefusedByName) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Four i32 values, 16 bytes: the action count, the name count and two zeros. The minor counts
    // follow, one for each action.
    auto header = [](i32 actions, i32 names) {
        ByteWriter w;
        w.i32(actions).i32(names).i32(0).i32(0);
        return w;
    };
    // Each case breaks one rule. The padding keeps the first file long enough, so only its name
    // count is wrong. The minor counts -1 and 1 add up to the 0 names declared, so a check of the
    // sum alone would let them pass. The huge counts would overflow a size worked out in 32 bits.
    const Case cases[] = {
        {"fewer names than minors",
         MotWriter().action({"a", "b"}).name_count(1).str() + "padding!"},
        {"negative action count", header(-1, 0).str()},
        {"negative name count", header(0, -1).str()},
        {"negative minor count", header(2, 0).i32(-1).i32(1).str()},
        {"actions beyond the file", header(1000, 0).str()},
        {"names beyond the file", header(1, 3).i32(1).fixed("a", 8).str()},
        {"huge counts", header(0x7FFFFFFF, 0x7FFFFFFF).str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("BAD.MOT", c.bytes);
        Expect_Fatal([] { Get_Motion(1001, "BAD.MOT"); }, 7762330, "Broken MOT file[BAD.MOT]");
    }
    // Ten bytes are fewer than the 16 of the header, so the read itself fails, with a different
    // code and the number of bytes read.
    dir.write("BAD.MOT", std::string(10, '\0'));
    Expect_Fatal([] { Get_Motion(1001, "BAD.MOT"); }, 7762325,
                 "_read MOTFileHeader Failed - readCount : 10 'BAD.MOT'\n");
}

// A loader that is present but fails. Unlike a null hook, which gives motions without shapes, this
// is fatal.
Shape* Refuse_Shape(const char*, i32) {
    return nullptr;
}

TEST_F(MotionTest, ShapesThatCannotBeLoadedAreFatal) {
    LoadShape_Hook = Refuse_Shape;
    Write_Mot("U.MOT", MotWriter().action({"a"}));
    Expect_Fatal([] { Get_Motion(1001, "U.MOT"); }, 47772643, "Create_Shape failed\n");
    SkeletonRec r = Skeleton_With_Stand({3});
    Expect_Fatal([&] { Create_Skeleton_Motion(1005, &r); }, 3827262);
}

// Find_Motion and Add_Motion check the id separately and report different codes. For category 11,
// which has no table, finding is fatal while adding just returns 0.
TEST_F(MotionTest, CacheSlotsBeyondTheirCategory) {
    Expect_Fatal([] { Find_Motion(5010); }, 2053195);
    Expect_Fatal([] { Add_Motion(nullptr, 5010); }, 2053221);
    Expect_Fatal([] { Find_Motion(11005); }, 2053215);
    Expect_Fatal([] { Find_Motion(300); }, 2053193);
    EXPECT_EQ(Add_Motion(nullptr, 11005), 0);
    EXPECT_EQ(Add_Motion(nullptr, 40019), 1);
}

TEST_F(MotionTest, TexturedTileShapesAndFreeing) {
    Textured_Shapes = 1;
    Write_Mot("T.MOT", MotWriter().action({"t"}));
    for (i32 id : {5, 10, 110, 210}) {
        ASSERT_EQ(Create_Definition(id, Tile_Row(id, "T").str().data(), TILE_ROW_SIZE), 1);
        // Of these tiles only id 5 gets a textured shape, even with the switch on; the bullet
        // below gets none either.
        Motion* m = Get_Motion(id, "T.MOT");
        EXPECT_EQ(As_Test(m->GetShape(1, 1, 1))->textured, id == 5 ? 1 : 0) << id;
    }
    Define_Bullet(3001, 100);
    EXPECT_EQ(As_Test(Get_Motion(3001, "T.MOT")->GetShape(1, 1, 1))->textured, 0);
    Free_Tile_Motions();
    // One shape for each of the four tiles. The bullet's motion has to survive, and the tile slots
    // must read null rather than point at freed motions.
    EXPECT_EQ(TestShape::Destroyed, 4);
    EXPECT_EQ(Find_Motion(5), nullptr);
    EXPECT_NE(Find_Motion(3001), nullptr);
    SkeletonRec r = Skeleton_With_Stand({1});
    Create_Skeleton_Motion(1005, &r);
    Free_All_Motions();
    // The 4 tile shapes from before, 1 of the bullet, 42 direct shapes of the skeleton (37 for
    // action 3 and 5 for action 9) and its 1 standing frame: 48 in all. A lower count would mean a
    // leak, a higher one a double free.
    EXPECT_EQ(TestShape::Destroyed, 4 + 1 + 42 + 1);
    EXPECT_EQ(Find_Motion(3001), nullptr);
    EXPECT_EQ(Find_Motion(1005), nullptr);
}

}  // namespace
