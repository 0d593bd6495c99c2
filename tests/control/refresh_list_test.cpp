// Refresh lists: corners, clipping to the screen, merging on insertion, the
// full list's fatal report, merging lists, and the list pair's set-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "control/repaint/repaint_shell_hooks.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "tests/control/refresh_fixture.h"
#include "tests/support/child_process.h"

using namespace refresh_test;

namespace {

// Both corners belong to a rectangle, so touching at one column, row or pixel is an overlap.
// Overlap is asked in both argument orders because the answer must not depend on which rectangle
// comes first.
TEST(RectHelpers, OverlapIntersectAndUnionCountEdgesAndSigns) {
    struct Case {
        const char* name;
        Box a, b;
        bool overlap;
        Box intersection;
    };
    // With a right edge at 10 and a left edge at 10, column 10 is shared and the intersection is
    // one pixel wide; with 9 against 10 nothing is shared. The negative cases need the sign of
    // each half of a packed point kept: x from -20 to -5 against -10 to 0 leaves -10 to -5.
    const Case cases[] = {
        {"crossing", {0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {"shared edge", {0, 0, 10, 10}, {10, 0, 20, 10}, true, {10, 0, 10, 10}},
        {"shared corner", {0, 0, 10, 10}, {10, 10, 20, 20}, true, {10, 10, 10, 10}},
        {"side by side", {0, 0, 9, 10}, {10, 0, 20, 10}, false, {}},
        {"above", {0, 0, 10, 9}, {0, 10, 10, 20}, false, {}},
        {"inside", {0, 0, 100, 100}, {20, 30, 40, 50}, true, {20, 30, 40, 50}},
        {"negative", {-20, -20, -5, -5}, {-10, -30, 0, -8}, true, {-10, -20, -5, -8}},
        {"negative apart", {-20, -20, -5, -5}, {-4, -20, 5, 5}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 aMin = Pack_Point(c.a.x0, c.a.y0), aMax = Pack_Point(c.a.x1, c.a.y1);
        const u32 bMin = Pack_Point(c.b.x0, c.b.y0), bMax = Pack_Point(c.b.x1, c.b.y1);
        EXPECT_EQ(Rect_Overlap(aMin, aMax, bMin, bMax), c.overlap ? 1 : 0);
        EXPECT_EQ(Rect_Overlap(bMin, bMax, aMin, aMax), c.overlap ? 1 : 0);
        // The marker values show whether a failed intersection wrote to its outputs; it must leave
        // both as they were.
        u32 outMin = 0xDEADBEEF, outMax = 0xDEADBEEF;
        EXPECT_EQ(Rect_Intersect(aMin, aMax, bMin, bMax, &outMin, &outMax), c.overlap ? 1 : 0);
        if (c.overlap) {
            EXPECT_EQ(Box_Of(outMin, outMax), c.intersection);
        } else {
            EXPECT_EQ(outMin, 0xDEADBEEF);
            EXPECT_EQ(outMax, 0xDEADBEEF);
        }
        // The union is checked for rectangles that lie apart as well: it is the smallest box
        // around both, gap included.
        Rect_Union(aMin, aMax, bMin, bMax, &outMin, &outMax);
        EXPECT_EQ(Box_Of(outMin, outMax),
                  (Box{std::min(c.a.x0, c.b.x0), std::min(c.a.y0, c.b.y0), std::max(c.a.x1, c.b.x1),
                       std::max(c.a.y1, c.b.y1)}));
    }
}

// The four pairs name the same rectangle by either diagonal, in either direction. The smaller and
// larger value must be found for x and y separately, since swapping whole points would not repair
// (110, 20) with (10, 220).
TEST_F(RefreshTest, CornersInEitherOrderGiveOneRegion) {
    const Box expected{10, 20, 110, 220};
    const u32 corners[][2] = {
        {Pack_Point(10, 20), Pack_Point(110, 220)},
        {Pack_Point(110, 220), Pack_Point(10, 20)},
        {Pack_Point(110, 20), Pack_Point(10, 220)},
        {Pack_Point(10, 220), Pack_Point(110, 20)},
    };
    for (const auto& c : corners) {
        // Without this reset the second pair would merge with the first pair's entry and raise the
        // count to 2.
        ResetRefreshRegions();
        ASSERT_NE(AddRefreshRect(c[0], c[1]), 0);
        EXPECT_EQ(Entries(*AddList), std::vector<Box>{expected});
        EXPECT_EQ(Box_Of(AddList->boxMin, AddList->boxMax), expected);
        EXPECT_EQ(TicksSinceDraw, 1);
    }
}

TEST_F(RefreshTest, RectanglesAreClippedToTheScreenAndOffScreenOnesIgnored) {
    struct Case {
        Box given;
        bool accepted;
        Box kept;
    };
    // The last column is 639 and the last row 479, so (600, 400)-(700, 500) is cut to (600,
    // 400)-(639, 479). A rectangle starting at x 640 has no pixel on the screen, nor has one
    // ending at -1, even if its y range is visible.
    const Case cases[] = {
        {{-50, -50, 20, 30}, true, {0, 0, 20, 30}},
        {{600, 400, 700, 500}, true, {600, 400, 639, 479}},
        {{639, 479, 639, 479}, true, {639, 479, 639, 479}},
        {{640, 0, 700, 10}, false, {}},
        {{0, 480, 10, 490}, false, {}},
        {{-30, -30, -1, -1}, false, {}},
        {{-30, 10, -1, 20}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.given);
        ResetRefreshRegions();
        EXPECT_EQ(Add(c.given.x0, c.given.y0, c.given.x1, c.given.y1) != 0, c.accepted);
        // A rejected rectangle does not count as a refresh request, so it cannot cause a frame by
        // itself.
        EXPECT_EQ(TicksSinceDraw, c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(Entries(*AddList), std::vector<Box>{c.kept});
        } else {
            // The box must still hold its empty values, or a later union would start from a region
            // nobody reported.
            EXPECT_EQ(AddList->count, 0);
            EXPECT_EQ(AddList->boxMin, EMPTY_BOX_MIN);
            EXPECT_EQ(AddList->boxMax, EMPTY_BOX_MAX);
        }
    }
}

// A new rectangle is compared once with each entry in list order, growing as it absorbs them, and
// is then put at the end. In the case where C reaches A only through B, C's rows 15 to 25 miss A's
// 0 to 10. Absorbing B turns C into (5, 0)-(60, 30), which does overlap A, but A has been passed
// by then. Two overlapping entries therefore remain, and that is the expected result.
TEST_F(RefreshTest, AdditionsMergeWhatTheyOverlapOnOneWalk) {
    struct Case {
        const char* name;
        std::vector<Box> added;
        std::vector<Box> entries;
        Box box;
    };
    const Case cases[] = {
        {"shared edge", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}, {0, 0, 20, 10}},
        {"shared corner", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 20, 20}}, {0, 0, 20, 20}},
        {"neighbours apart",
         {{0, 0, 9, 10}, {10, 0, 20, 10}},
         {{0, 0, 9, 10}, {10, 0, 20, 10}},
         {0, 0, 20, 10}},
        {"A, B, then C over both",
         {{0, 0, 10, 10}, {100, 0, 110, 10}, {5, 5, 105, 8}},
         {{0, 0, 110, 10}},
         {0, 0, 110, 10}},
        {"C grows into A only through B",
         {{0, 0, 10, 10}, {50, 0, 60, 30}, {5, 15, 55, 25}},
         {{0, 0, 10, 10}, {5, 0, 60, 30}},
         {0, 0, 60, 30}},
        {"the others keep their order",
         {{0, 0, 10, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {105, 5, 120, 20}},
         {{0, 0, 10, 10}, {200, 0, 210, 10}, {100, 0, 120, 20}},
         {0, 0, 210, 20}},
        {"inside an entry",
         {{0, 0, 100, 100}, {10, 10, 20, 20}},
         {{0, 0, 100, 100}},
         {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRefreshRegions();
        for (const Box& b : c.added) ASSERT_NE(Add(b.x0, b.y0, b.x1, b.y1), 0);
        EXPECT_EQ(Entries(*AddList), c.entries);
        EXPECT_EQ(Box_Of(AddList->boxMin, AddList->boxMax), c.box);
        // Absorbed entries have left the list, so none that remains may still carry the mark.
        for (i32 i = 0; i < AddList->count; ++i) EXPECT_EQ(AddList->entries[i].merged, 0);
        // Every accepted addition counts, even one that adds no entry: the rectangle inside
        // another leaves one entry but a count of 2.
        EXPECT_EQ(TicksSinceDraw, static_cast<i32>(c.added.size()));
    }
}

// Stands in for the shell's fatal report and must not return, or the addition would carry on with
// a full list. The immediate exit does not flush stdio, so the text is flushed first for the
// parent to read.
[[noreturn]] void Print_Fatal(i32 code) {
    std::printf("FATAL %d: %s", code, SystemErrorText);
    std::fflush(stdout);
    std::_Exit(3);
}

// 299 one-pixel rectangles that touch nothing.
void Fill_299() {
    // A step of three pixels leaves two free between neighbours, so nothing merges. The rows hold
    // 20 each: x reaches 19 * 3 = 57, and the last index, 298, falls in row 14 at y = 42.
    for (i32 i = 0; i < MAX_REFRESH_REGION - 1; ++i) {
        const i32 x = (i % 20) * 3, y = (i / 20) * 3;
        AddRefreshRect(Pack_Point(x, y), Pack_Point(x, y));
    }
}

// One slot below MAX_REFRESH_REGION is the most the list takes. The second rectangle tried, (0,
// 0)-(3, 0), covers two existing pixels and would shrink the list to 298 entries, yet it is
// refused too, because the room is checked before merging.
TEST_F(RefreshTest, ListHolds299EntriesAndTheNextAdditionIsFatal) {
    Fill_299();
    EXPECT_EQ(AddList->count, MAX_REFRESH_REGION - 1);
    EXPECT_EQ(Box_Of(AddList->boxMin, AddList->boxMax), (Box{0, 0, 57, 42}));
    // Entries an addition would absorb still count before they leave.
    const Box next[] = {{300, 300, 300, 300}, {0, 0, 3, 0}};
    for (const Box& b : next) {
        SCOPED_TRACE(::testing::Message() << b);
        // The report ends the process, so each attempt runs in a child that builds its own full
        // list. If the addition returned, the extra line of output would fail the comparison.
        ChildResult r = Run_In_Child([b] {
            System_Error_Msg_Hook = Print_Fatal;
            Use_Screen(640, 480, 0);
            Fill_299();
            AddRefreshRect(Pack_Point(b.x0, b.y0), Pack_Point(b.x1, b.y1));
            std::printf("no stop\n");
        });
        EXPECT_EQ(r.out, "FATAL 38371: Increase MAX_REFRESH_REGION(300), regionCount(299)\n")
            << r.err;
    }
}

// Source entries go through the same merging as single additions: (5, 5)-(20, 20) joins (0,
// 0)-(10, 10) into (0, 0)-(20, 20), while the distant one becomes an entry of its own. The source
// is only read and keeps its entries.
TEST_F(RefreshTest, MergingListsAddsEachEntryAndJoinsTheBoxes) {
    RefreshList destination, source;
    destination.Add(Pack_Point(0, 0), Pack_Point(10, 10));
    source.Add(Pack_Point(5, 5), Pack_Point(20, 20));
    source.Add(Pack_Point(300, 300), Pack_Point(310, 310));
    MergeRefreshLists(&destination, &source);
    EXPECT_EQ(Entries(destination), (std::vector<Box>{{0, 0, 20, 20}, {300, 300, 310, 310}}));
    EXPECT_EQ(Box_Of(destination.boxMin, destination.boxMax), (Box{0, 0, 310, 310}));
    EXPECT_EQ(Entries(source), (std::vector<Box>{{5, 5, 20, 20}, {300, 300, 310, 310}}));

    // An empty source must not disturb the destination's empty box, and an empty destination must
    // take over the source's box exactly, with no trace of the empty values.
    RefreshList empty, into;
    MergeRefreshLists(&into, &empty);
    EXPECT_EQ(into.count, 0);
    EXPECT_EQ(into.boxMin, EMPTY_BOX_MIN);
    EXPECT_EQ(into.boxMax, EMPTY_BOX_MAX);
    MergeRefreshLists(&into, &source);
    EXPECT_EQ(Box_Of(into.boxMin, into.boxMax), (Box{5, 5, 310, 310}));
}

// With a 3D driver, additions go to list 0 while list 1 is repainted; without one, both pointers
// name list 0.
TEST_F(RefreshTest, ResetEmptiesThePairAndChoosesTheListsByDriver) {
    for (i32 threeD : {0, 1}) {
        SCOPED_TRACE(threeD);
        Use_Screen(800, 600, threeD);
        Add(0, 0, 5, 5);
        // The second list and the page number are dirtied as well, so the reset has something to
        // undo in each. Both lists must come out empty, even when the driver uses just one.
        RefreshLists[1].Add(Pack_Point(1, 1), Pack_Point(2, 2));
        RefreshPage = 1;
        ResetRefreshRegions();
        EXPECT_EQ(TicksSinceDraw, 0);
        EXPECT_EQ(RefreshPage, 0);
        EXPECT_EQ(AddList, &RefreshLists[0]);
        EXPECT_EQ(RepaintList, &RefreshLists[threeD ? 1 : 0]);
        for (const RefreshList& l : RefreshLists) {
            EXPECT_EQ(l.count, 0);
            EXPECT_EQ(l.boxMin, EMPTY_BOX_MIN);
            EXPECT_EQ(l.boxMax, EMPTY_BOX_MAX);
        }
        // The clip follows the video mode.
        Add(790, 590, 900, 900);
        EXPECT_EQ(Entries(*AddList), (std::vector<Box>{{790, 590, 799, 599}}));
        // The count is read from the repaint list. Without a 3D driver that is the list just added
        // to, giving 1; with one it is the other list, still empty.
        EXPECT_EQ(GetRefreshRectCount(), threeD ? 0 : 1);
    }
}

TEST_F(RefreshTest, BattleViewReachesIntoThePanel) {
    struct Case {
        i32 width, height, right, bottom;
    };
    // In both modes 124 rows stay below the view: 479 - 355 and 599 - 475.
    for (const Case c : {Case{640, 480, 639, 355}, Case{800, 600, 799, 475}}) {
        Use_Screen(c.width, c.height, 0);
        EXPECT_EQ(ViewRight, c.right);
        EXPECT_EQ(ViewBottom, c.bottom);
    }
}

// The battle set-up comes before the video mode changes to the battle's.
TEST_F(RefreshTest, BattleViewFollowsTheBattleLayoutNotTheFrontEndMode) {
    // Set by hand because Use_Screen would pair a width of 800 with layout 5, and the mismatch is
    // the point here.
    Screen_Width = 800;
    Screen_Height = 600;
    Set_Screen_Layout(2);
    SetScreenLimits();
    EXPECT_EQ(ViewRight, 639);
    EXPECT_EQ(ViewBottom, 355);
}

// The count and the list are independent: a refresh can be requested without naming a region.
TEST_F(RefreshTest, CountRefreshCountsWithoutARectangle) {
    CountRefresh();
    CountRefresh();
    EXPECT_EQ(TicksSinceDraw, 2);
    EXPECT_EQ(AddList->count, 0);
    Add(1, 1, 2, 2);
    EXPECT_EQ(TicksSinceDraw, 3);
}

// The shell reaches the regions through its hooks: a new video mode empties
// them and marks the whole screen, a battle set-up sets the view's limits.
TEST_F(RefreshTest, ShellHooksReachTheRegions) {
    Install_Repaint_Shell_Hooks();
    Add(5, 5, 6, 6);
    // The new size is in place before the hooks run, since marking the whole screen reads it to
    // get the far corner (799, 599).
    Screen_Width = 800;
    Screen_Height = 600;
    Run_Hook(Shell_Hooks.ResetRefreshRegions);
    EXPECT_EQ(AddList->count, 0);
    Run_Hook(Shell_Hooks.Mark_Whole_Screen);
    EXPECT_EQ(Entries(*AddList), (std::vector<Box>{{0, 0, 799, 599}}));
    EXPECT_EQ(TicksSinceDraw, 1);
    // The layout has to change before the limits hook runs, which would otherwise still give the
    // bottom of layout 2.
    Set_Screen_Layout(5);
    Run_Hook(Shell_Hooks.SetScreenLimits);
    EXPECT_EQ(ViewBottom, 475);
    EXPECT_NE(Shell_Hooks.RepaintFrame, nullptr);
    // The hook table is global, so it is emptied to keep later tests from reaching the repaint
    // code through it.
    Shell_Hooks = ShellHooks{};
}

}  // namespace
