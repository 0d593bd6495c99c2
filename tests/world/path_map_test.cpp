// The path occupancy grid: insertion and removal of standing, moving and
// fixed blocks, the rectangle and area tests, the filters, and its refusals.
#include <cstdio>
#include <functional>

#include "tests/support/child_process.h"
#include "tests/world/world_fixture.h"

namespace world_test {
namespace {

// Each test starts with a fresh 256 x 128 grid, puts units and tiles into it by position and
// checks which object each cell holds and how many are counted as inserted. Ordinary conflicts,
// such as a held cell or a footprint leaving the map, make a call return 0 and leave the grid as
// it was. Misuse, such as inserting a unit twice, ends in a fatal report, which is caught by
// Fatal_Of or in a child process.
class PathGrid : public WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        ASSERT_EQ(PathMap_Create(256, 128, 16, 16), 1);  // 16 x 8 cells
    }
    // Reads the stored occupant directly, since the answer of GetCell also depends on the filter
    // and on the ignore-moving argument.
    static K2Object* At(i32 cx, i32 cy) { return Path_Map->At(cx, cy)->object; }
};

TEST_F(PathGrid, CreationSizesAndRefusals) {
    PathMap& g = *Path_Map;
    EXPECT_EQ(g.columns, 16);
    EXPECT_EQ(g.rows, 8);
    // The packed value is the last valid column and row, 16 - 1 and 8 - 1, not the sizes.
    EXPECT_EQ(g.maxCell, Pack_XY(15, 7));
    EXPECT_EQ(g.rightMargin, 7);
    EXPECT_EQ(g.halfHeight, 8);
    // A refused creation also removes the grid that was there, so g must not be used from here on,
    // and setting a filter returns 0.
    EXPECT_EQ(PathMap_Create(0, 128, 16, 16), 0);
    EXPECT_EQ(Path_Map, nullptr);
    EXPECT_EQ(PathMap_SetFilter(2, 0), 0);
    EXPECT_EQ(PathMap_Create(64, 64, 0, 16), 0);
}

// One grid per case; the cases are the grid's edges and conflicts.
TEST_F(PathGrid, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void()> body;
    };
    const Case cases[] = {
        {"a moving unit refused by a held cell stays out",
         [] {
             // Both points fall into cell (2, 2), as 40 / 16 and 42 / 16 are both 2.
             TestUnit a(1001, 40, 40), b(1001, 42, 41);
             EXPECT_EQ(Path_Map->AddMovingBlock(&a), 1);
             EXPECT_EQ(At(2, 2), &a);
             EXPECT_EQ(Path_Map->AddMovingBlock(&b), 0);
             EXPECT_EQ(b.IsInPathMap(), 0);
             EXPECT_EQ(Path_Map->insertedCount, 1);
             EXPECT_EQ(Path_Map->SubMovingBlock(&a), 1);
             EXPECT_EQ(At(2, 2), nullptr);
             EXPECT_EQ(Path_Map->insertedCount, 0);
         }},
        {"overlapping footprints: the first keeps the shared cells",
         [] {
             TestUnit a(1001, 40, 40), b(1001, 56, 40);
             // With a reach of 16, a covers columns 1 to 3 and b columns 2 to 4. Unlike
             // AddMovingBlock, AddBlock succeeds on held cells and takes just the free ones.
             a.reach = b.reach = 16;
             EXPECT_EQ(Path_Map->AddBlock(&a), 1);
             EXPECT_EQ(Path_Map->AddBlock(&b), 1);
             EXPECT_EQ(At(3, 2), &a);
             EXPECT_EQ(At(4, 3), &b);
             // Removal clears only cells that name b as occupant; clearing its whole footprint
             // would punch holes into a.
             EXPECT_EQ(Path_Map->RemoveBlock(&b), 1);
             EXPECT_EQ(At(3, 2), &a);
             EXPECT_EQ(At(4, 3), nullptr);
             EXPECT_EQ(b.IsInPathMap(), 0);
             EXPECT_EQ(Path_Map->insertedCount, 1);
         }},
        {"a tile replaces a unit, a unit never a tile",
         [] {
             TestUnit u(1001, 56, 56), v(1001, 96, 80);
             u.reach = v.reach = 16;
             // A tile spans 4 x 2 cells, one mask bit each: the high four bits are the upper row,
             // the low four the lower. This one covers columns 0 to 3 of rows 2 and 3.
             TestTile over(0, 1, {0, &g_ground, 0xFF});
             TestTile under(1, 2, {0, &g_ground, 0x0F});  // its lower row only
             EXPECT_EQ(Path_Map->AddBlock(&u), 1);
             EXPECT_EQ(Path_Map->AddFixedBlock(&over), 1);
             EXPECT_EQ(At(3, 3), &over);
             EXPECT_EQ(At(3, 4), &u);
             EXPECT_EQ(Path_Map->AddFixedBlock(&under), 1);
             EXPECT_EQ(Path_Map->AddBlock(&v), 1);
             EXPECT_EQ(At(5, 5), &under);
             EXPECT_EQ(At(5, 4), &v);
             EXPECT_EQ(At(7, 4), nullptr);  // the upper row of the tile is open
             // Objects are counted, not cells, so a unit partly covered by a tile still counts as
             // one.
             EXPECT_EQ(Path_Map->insertedCount, 4);
         }},
        {"a mask of 0 blocks nothing",
         [] {
             TestTile open(1, 1, {0, &g_ground, 0});
             EXPECT_EQ(Path_Map->AddFixedBlock(&open), 1);
             EXPECT_EQ(Path_Map->insertedCount, 0);
         }},
        {"edges at width - 1 and width",
         [] {
             // The lower right corner is inclusive: x 255 is still in column 15, while 256 is past
             // the width.
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(200, 0), Pack_XY(255, 20), nullptr), 1);
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(200, 0), Pack_XY(256, 20), nullptr), 0);
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(0, 100), Pack_XY(20, 127), nullptr), 1);
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(0, 100), Pack_XY(20, 128), nullptr), 0);
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(-1, 0), Pack_XY(20, 20), nullptr), 0);
             // Both centres lie in column 15, as 247 / 16 and 248 / 16 are both 15, so the second
             // is refused for its extent, not for its centre.
             TestUnit inside(1001, 247, 60), outside(1001, 248, 60);
             EXPECT_EQ(Path_Map->AddBlock(&inside), 1);
             EXPECT_EQ(At(15, 3), &inside);
             EXPECT_EQ(Path_Map->AddBlock(&outside), 0);
             EXPECT_EQ(outside.IsInPathMap(), 0);
             // The last argument names an object to overlook, so a unit does not block itself.
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(200, 40), Pack_XY(255, 70), &inside), 1);
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(200, 40), Pack_XY(255, 70), nullptr), 0);
         }},
        {"filter mode 2 hides units from GetCell only",
         [] {
             TestUnit u(1001, 40, 40), mover(1001, 40, 40);
             TestTile t(2, 0, {0, &g_ground, 0x80});  // path cell (8, 0)
             EXPECT_EQ(Path_Map->AddBlock(&u), 1);
             EXPECT_EQ(Path_Map->AddFixedBlock(&t), 1);
             ASSERT_EQ(PathMap_SetFilter(PATH_FILTER_NO_UNITS, 0), 1);
             EXPECT_EQ(Path_Map->GetCell(2, 2, 0), nullptr);
             EXPECT_NE(Path_Map->GetCell(8, 0, 0), nullptr);
             K2Object* occupant = nullptr;
             EXPECT_EQ(Path_Map->IsCellFree(Pack_XY(40, 40), &occupant, 0), 0);
             EXPECT_EQ(occupant, &u);
             EXPECT_EQ(Path_Map->IsRectFree(Pack_XY(30, 30), Pack_XY(50, 50), nullptr), 0);
             // Insertion looks at the real occupant, so a hidden unit still keeps others out.
             EXPECT_EQ(Path_Map->AddMovingBlock(&mover), 0);
             PathMap_SetFilter(PATH_FILTER_NONE, 0);
             EXPECT_NE(Path_Map->GetCell(2, 2, 0), nullptr);
         }},
        {"filter mode 1 counts allied units and every other object",
         [] {
             // The relation is one-sided: for filter team 0 only team 1 is allied, so the unit of
             // team 2 is left out.
             World_Hooks.AllianceFlag = [](i32 team, i32 other) { return i32{other == team + 1}; };
             TestUnit friendly(1001, 40, 40, 1), enemy(1001, 100, 40, 2);
             TestTile t(2, 0, {0, &g_ground, 0x80});
             Path_Map->AddBlock(&friendly);
             Path_Map->AddBlock(&enemy);
             Path_Map->AddFixedBlock(&t);
             PathMap_SetFilter(PATH_FILTER_ALLIES, 0);
             EXPECT_NE(Path_Map->GetCell(2, 2, 0), nullptr);
             EXPECT_EQ(Path_Map->GetCell(6, 2, 0), nullptr);
             EXPECT_NE(Path_Map->GetCell(8, 0, 0), nullptr);
             PathMap_SetFilter(PATH_FILTER_ALLIES, 9);  // no such team
             EXPECT_EQ(Path_Map->GetCell(2, 2, 0), nullptr);
         }},
        {"ignore-moving skips a moving occupant unless it keeps its cell",
         [] {
             TestUnit m(1001, 40, 40);
             Path_Map->AddMovingBlock(&m);
             // The flag is set after insertion, so the unit still holds its cell; only queries
             // that ignore moving units pass over it.
             m.moving = 1;
             EXPECT_EQ(Path_Map->GetCell(2, 2, 1), nullptr);
             EXPECT_NE(Path_Map->GetCell(2, 2, 0), nullptr);
             EXPECT_EQ(Path_Map->IsCellFree(Pack_XY(40, 40), nullptr, 1), 1);
             m.flags |= PATHMAP_KEEP_FLAG;
             EXPECT_NE(Path_Map->GetCell(2, 2, 1), nullptr);
             K2Object* occupant = nullptr;
             TestUnit other(1001, 0, 0);
             EXPECT_EQ(Path_Map->IsCellFreeFor(&m, Pack_XY(40, 40), &occupant), 1);
             EXPECT_EQ(Path_Map->IsCellFreeFor(&other, Pack_XY(40, 40), &occupant), 0);
             EXPECT_EQ(occupant, &m);
             // Cell (0, 0) is empty, yet the answer is 0: the query needs a unit to ask for.
             EXPECT_EQ(Path_Map->IsCellFreeFor(nullptr, Pack_XY(0, 0), &occupant), 0);
         }},
        {"a diamond footprint is inserted by its mask and removed whole",
         [] {
             TestUnit s(1501, 128, 64);
             s.footprintKind = 0;
             s.footprintOffset = Pack_XY(-32, -32);
             // This is the offset of the lower right corner, not a width: x runs from 128 - 32 =
             // 96 to 128 + 31 = 159, columns 6 to 9, and y from 32 to 95, rows 2 to 5.
             s.footprintSize = Pack_XY(31, 31);
             EXPECT_EQ(
                 Path_Map->IsAreaFree(0, 0, 128, 64, s.footprintOffset, s.footprintSize, nullptr),
                 1);
             EXPECT_EQ(Path_Map->AddBlock(&s), 1);
             const char* rows[] = {".##.", "####", "####", ".##."};
             for (i32 r = 0; r < 4; ++r)
                 for (i32 c = 0; c < 4; ++c)
                     EXPECT_EQ(At(6 + c, 2 + r) == &s, rows[r][c] == '#') << c << "," << r;
             EXPECT_EQ(
                 Path_Map->IsAreaFree(0, 0, 128, 64, s.footprintOffset, s.footprintSize, nullptr),
                 0);
             EXPECT_EQ(Path_Map->IsAreaFree(0, 0, 128, 64, s.footprintOffset, s.footprintSize, &s),
                       1);
             EXPECT_EQ(
                 Path_Map->IsAreaFree(0, 0, 8, 64, s.footprintOffset, s.footprintSize, nullptr),
                 0);  // leaves the grid
             EXPECT_EQ(Path_Map->RemoveBlock(&s), 1);
             for (i32 r = 0; r < 4; ++r)
                 for (i32 c = 0; c < 4; ++c) EXPECT_EQ(At(6 + c, 2 + r), nullptr);
         }},
        {"a footprint past the 400-byte mask is refused, never read",
         [] {
             // The larger grid rules out the border as the cause: 512 - 200 = 312 to 712 lies well
             // inside it. That span is columns 19 to 44, so 26 x 26 = 676 cells, more than 400.
             ASSERT_EQ(PathMap_Create(1024, 1024, 16, 16), 1);
             TestUnit big(1501, 512, 512);
             big.footprintKind = 0;
             big.footprintOffset = Pack_XY(-200, -200);
             big.footprintSize = Pack_XY(200, 200);
             EXPECT_EQ(Path_Map->AddBlock(&big), 0);
             EXPECT_EQ(big.IsInPathMap(), 0);
             EXPECT_EQ(Path_Map->At(32, 32)->object, nullptr);
             EXPECT_EQ(Path_Map->IsAreaFree(0, 0, 512, 512, big.footprintOffset, big.footprintSize,
                                            nullptr),
                       0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The units and tiles are locals of each body, so the pointers left in the grid must not
        // reach the next case, and insertedCount has to start at 0 again.
        ASSERT_EQ(PathMap_Create(256, 128, 16, 16), 1);
        c.body();
    }
}

TEST_F(PathGrid, FatalReports) {
    TestUnit u(1001, 40, 40);
    // Tile column 4 starts at 4 * 64 = 256 and ends at 319, which are the corners quoted in the
    // report below.
    TestTile off(4, 0, {0, &g_ground, 0xFF});  // x 256: past the map
    EXPECT_EQ(Fatal_Of([] { Path_Map->GetCell(16, 0, 0); }).code, 93837535);
    EXPECT_EQ(Fatal_Of([] { Path_Map->GetCell(0, -1, 0); }).code, 93837535);
    Path_Map->AddBlock(&u);
    const Fatal twice = Fatal_Of([&] { Path_Map->AddBlock(&u); });
    EXPECT_EQ(twice.code, 382723);
    // Finding the text at position 0 makes this a prefix test, as the instance value after it
    // varies.
    EXPECT_EQ(twice.text.rfind("PathMap::AddBlock, ID(1001), instance(", 0), 0u) << twice.text;
    EXPECT_EQ(Fatal_Of([&] { Path_Map->AddMovingBlock(&u); }).code, 38363);
    const Fatal outside = Fatal_Of([&] { Path_Map->AddFixedBlock(&off); });
    EXPECT_EQ(outside.code, 37651);
    EXPECT_EQ(outside.text.rfind("GetFixEffA error, ul(256,0), lr(319,31), width(256)", 0), 0u)
        << outside.text;
    EXPECT_EQ(Fatal_Of([] { Path_Map->AddFixedBlock(nullptr); }).code, 763525);
    EXPECT_EQ(Fatal_Of([&] { Path_Map->AddFixedBlock(&u); }).code, 2053270);
}

// The refused moving unit was never inserted, so taking it out ends the game.
TEST_F(PathGrid, RefusedMovingUnitIsNotInserted) {
    TestUnit a(1001, 40, 40), b(1001, 42, 41);
    ASSERT_EQ(Path_Map->AddMovingBlock(&a), 1);
    ASSERT_EQ(Path_Map->AddMovingBlock(&b), 0);
    ChildResult r = Run_In_Child([&] {
        System_Error_Msg_Hook = [](i32 code) {
            std::printf("FATAL %d: %s\n", code, SystemErrorText);
            // _Exit does not flush stdio buffers, so without this the parent could miss the
            // report. Status 3 marks the fatal path, and 0 would mean that SubMovingBlock
            // returned.
            std::fflush(stdout);
            std::_Exit(3);
        };
        Path_Map->SubMovingBlock(&b);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("FATAL 387362: PathMap::SubMovingBlock, ID(1001), instance("),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(") not inserted"), std::string::npos);
}

}  // namespace
}  // namespace world_test
