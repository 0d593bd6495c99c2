// The order in which a frame repaint and a cursor repaint call their layers,
// the cursor's handling against the repainted box, the notice before the
// battle starts, and the lists a cursor repaint leaves alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/shell/game_wndproc.h"
#include "tests/control/layer_recorder.h"
#include "tests/control/refresh_fixture.h"

using namespace layer_test;
using namespace refresh_test;

namespace {

using Lines = std::vector<std::string>;

// Replaces the layers and the driver with recorders that append a line to Log, so a test can
// compare the whole call sequence. The default cursor starts at row 400, below the view's bottom
// at 355, and so lies outside the box of a frame with no reports.
class LayerOrder : public RefreshTest {
  protected:
    void SetUp() override {
        RefreshTest::SetUp();
        Driver_Table = DriverTable{};
        DriverRecorder::Install();
        Repaint_Layers = Recording_Layers();
        Record_Team_Status();
        displayUsable = 1;
        battleRunning = 1;
        Dragging = 0;
        CursorMin = Pack_Point(300, 400);
        CursorMax = Pack_Point(315, 421);
        NoticeText = "";
        Log.clear();
    }
    void TearDown() override {
        Repaint_Layers = RepaintLayers{};
        Game_Info_Hooks = GameInfoHooks{};
        Driver_Table = DriverTable{};
        displayUsable = 0;
        battleRunning = 0;
        RefreshTest::TearDown();
    }

    // Changing the driver also empties the lists. The log is cleared last, so that it holds just
    // what the repaint under test calls.
    static void Use_3D(i32 threeD) {
        Use_Screen(640, 480, threeD);
        Log.clear();
    }
};

const std::string VIEW = " (0, 0)-(639, 355)";
const std::string SCREEN = " (0, 0)-(639, 479)";

// With nothing reported, the box is still the whole battle view. The frame lights are in place
// only around the map view, and the cursor is handled on both sides of the flip: drawn into the
// scene before it ends, then dealt with again after the page is presented.
TEST_F(LayerOrder, PageFlippingFrame) {
    Use_3D(1);
    Dragging = 1;
    RepaintFrame();
    const Lines expected = {
        "DragSelect_Refresh",
        "MiniMap_ProcessIndicators",
        "Drv_Set_Viewport" + SCREEN,
        "Drv_Clear_Z",
        "AddFrameLights",
        "Map_DrawView" + VIEW,
        "RemoveFrameLights",
        "Drv_Begin_Scene",
        "DrawTeamStatusAndClock",
        "DrawMessageLines" + VIEW,
        "Panel_DrawMiniInfo" + VIEW,
        "MiniMap_Draw" + VIEW,
        "Drv_Set_Viewport" + SCREEN,
        "Balloon_Draw" + VIEW,
        "DragSelect_Redraw",
        "Redraw_Panel" + VIEW,
        "GameMouse_PreFlip",
        "Drv_End_Scene",
        "Drv_Present",
        "GameMouse_PostFlip",
        "Dirty_Mouse_Rect",
    };
    EXPECT_EQ(Log, expected);
    // The cursor's rectangle waits in the next frame's add list; the count
    // it raised is dropped with the frame's.
    EXPECT_EQ(Entries(*AddList), (std::vector<Box>{{300, 400, 315, 421}}));
    EXPECT_EQ(TicksSinceDraw, 0);
    EXPECT_EQ(RepaintInProgress, 0);
}

// Here the drag frame is drawn after the copy, straight over the visible page, whereas the
// flipping frame draws it before the flip. The cursor lies outside the box, so it is neither
// hidden nor reported.
TEST_F(LayerOrder, WorkPageFrame) {
    Use_3D(0);
    Dragging = 1;
    RepaintFrame();
    const Lines expected = {
        "Restore_Panel_Background",    "AddFrameLights",
        "Map_DrawView" + VIEW,         "RemoveFrameLights",
        "DrawTeamStatusAndClock",      "Panel_DrawMiniInfo" + VIEW,
        "DrawMessageLines" + VIEW,     "MiniMap_Draw" + VIEW,
        "Redraw_Panel" + VIEW,         "Balloon_Draw" + VIEW,
        "Drv_Copy_Rect 1 to 0" + VIEW, "DragSelect_Redraw",
    };
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(AddList->count, 0);
    EXPECT_EQ(TicksSinceDraw, 0);
}

// A cursor wholly inside the box is drawn on the work page and copied along with it, and its
// rectangle is queued so the next frame paints over it. One that crosses the edge is hidden before
// the copy and shown again after it. One outside is left alone. The box includes its edge: a
// cursor ending at row 355 counts as inside, one spanning 350 to 371 as across.
TEST_F(LayerOrder, WorkPageCursorInsideAcrossAndOutsideTheBox) {
    struct Case {
        const char* name;
        Box cursor;
        Lines around;  // from the balloon to the end of the frame
        std::vector<Box> next;
    };
    const Case cases[] = {
        {"inside",
         {100, 100, 115, 121},
         {"Balloon_Draw" + VIEW, "ShowGameMouse on the work page", "Drv_Copy_Rect 1 to 0" + VIEW,
          "Dirty_Mouse_Rect"},
         {{100, 100, 115, 121}}},
        {"on the box's edge",
         {0, 340, 15, 355},
         {"Balloon_Draw" + VIEW, "ShowGameMouse on the work page", "Drv_Copy_Rect 1 to 0" + VIEW,
          "Dirty_Mouse_Rect"},
         {{0, 340, 15, 355}}},
        {"across",
         {300, 350, 315, 371},
         {"Balloon_Draw" + VIEW, "HideGameMouse", "Drv_Copy_Rect 1 to 0" + VIEW, "ShowGameMouse"},
         {}},
        {"outside",
         {300, 400, 315, 421},
         {"Balloon_Draw" + VIEW, "Drv_Copy_Rect 1 to 0" + VIEW},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use_3D(0);
        CursorMin = Pack_Point(c.cursor.x0, c.cursor.y0);
        CursorMax = Pack_Point(c.cursor.x1, c.cursor.y1);
        RepaintFrame();
        // Nine lines come before the balloon, from the panel background to the panel redraw, so a
        // layer added ahead of it shifts this offset.
        const Lines tail(Log.begin() + 9, Log.end());
        EXPECT_EQ(tail, c.around);
        EXPECT_EQ(Entries(*AddList), c.next);
        EXPECT_EQ(CursorOnWorkPage, 0);
        EXPECT_EQ(TicksSinceDraw, 0);
    }
}

// While the battle runs, the text must not even be looked up; before that, it is fetched at a
// fixed place between its neighbours in the log.
TEST_F(LayerOrder, TheNoticeIsAskedForOnlyBeforeTheStart) {
    for (i32 threeD : {0, 1}) {
        SCOPED_TRACE(threeD);
        for (i32 running : {0, 1}) {
            Use_3D(threeD);
            battleRunning = running;
            RepaintFrame();
            const auto at = std::find(Log.begin(), Log.end(), "GetErrorMsg 28135");
            if (running) {
                EXPECT_EQ(at, Log.end());
                // The iterator is at the end here and must not be dereferenced by the checks
                // below.
                continue;
            }
            ASSERT_NE(at, Log.end());
            // Over the panel, under the cursor: before the flip or the copy.
            EXPECT_EQ(*(at - 1), threeD ? "Redraw_Panel" + VIEW : "Balloon_Draw" + VIEW);
            EXPECT_EQ(*(at + 1), threeD ? "GameMouse_PreFlip" : "Drv_Copy_Rect 1 to 0" + VIEW);
        }
    }
}

// The layers get one box around everything: the view (0, 0)-(639, 355) joined with (600,
// 420)-(630, 470) gives (0, 0)-(639, 470).
TEST_F(LayerOrder, ReportedRectanglesWidenEveryLayersBox) {
    Use_3D(0);
    AddRefreshRect(Pack_Point(600, 420), Pack_Point(630, 470));
    RepaintFrame();
    EXPECT_EQ(Log[2], "Map_DrawView (0, 0)-(639, 470)");
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Drv_Copy_Rect 1 to 0 (0, 0)-(639, 470)"),
              Log.end());
}

// A cursor repaint borrows the layers but not the frame's state: list pointers, pending entries
// and the count of 2 must all be as before, though the cursor's rectangle is itself reported on
// the way. It ends with a copy of its box to the visible page instead of a flip, and leaves out
// the cursor's own drawing.
TEST_F(LayerOrder, CursorRepaintDrawsItsRectangleAndLeavesTheFrameAlone) {
    Use_3D(1);
    Dragging = 1;
    CursorMin = Pack_Point(100, 100);
    CursorMax = Pack_Point(115, 121);
    AddRefreshRect(Pack_Point(600, 420), Pack_Point(630, 470));
    CountRefresh();
    const std::vector<Box> addBefore = Entries(*AddList);
    RefreshList* const add = AddList;
    RefreshList* const repaint = RepaintList;
    Log.clear();
    RepaintRect();
    const std::string box = " (100, 100)-(115, 121)";
    const Lines expected = {
        "Dirty_Mouse_Rect",
        "Drv_Set_Viewport" + box,
        "Drv_Set_Viewport" + SCREEN,
        "Drv_Clear_Z",
        "AddFrameLights",
        "Map_DrawView" + box,
        "RemoveFrameLights",
        "Drv_Begin_Scene",
        "DrawTeamStatusAndClock",
        "DrawMessageLines" + box,
        "Panel_DrawMiniInfo" + box,
        "Drv_Set_Viewport" + SCREEN,
        "MiniMap_Draw" + box,
        "Balloon_Draw" + box,
        "DragSelect_Redraw",
        "Redraw_Panel" + box,
        "Drv_End_Scene",
        "Drv_Copy_Rect 1 to 0" + box,
    };
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(AddList, add);
    EXPECT_EQ(RepaintList, repaint);
    EXPECT_EQ(Entries(*AddList), addBefore);
    EXPECT_EQ(TicksSinceDraw, 2);
}

TEST_F(LayerOrder, CursorRepaintSeesOnlyTheCursorsRectangle) {
    Use_3D(1);
    CursorMin = Pack_Point(100, 100);
    CursorMax = Pack_Point(115, 121);
    AddRefreshRect(Pack_Point(600, 420), Pack_Point(630, 470));
    // Static so that the lambda can reach it without a capture, and cleared because it outlives a
    // single run of the test.
    static std::vector<Box> seen;
    seen.clear();
    Repaint_Layers.Map_DrawView = [](u32, u32) {
        for (i32 i = 0; i < GetRefreshRectCount(); ++i)
            seen.push_back(Box_Of(GetRefreshRect(i)->topLeft, GetRefreshRect(i)->bottomRight));
    };
    RepaintRect();
    EXPECT_EQ(seen, (std::vector<Box>{{100, 100, 115, 121}}));
}

// A layer that is not set is skipped. No rectangle is reported then, so the repaint stops before
// its first driver call.
TEST_F(LayerOrder, CursorRepaintWithoutACursorRectangleDrawsNothing) {
    Use_3D(1);
    Repaint_Layers.Dirty_Mouse_Rect = nullptr;
    RepaintRect();
    EXPECT_EQ(Log, Lines{});
}

// The balloon layer calls back into the repaint; without the guard the two would call each other
// without end.
TEST_F(LayerOrder, CursorRepaintFromInsideALayerDoesNothing) {
    Use_3D(1);
    CursorMin = Pack_Point(100, 100);
    CursorMax = Pack_Point(115, 121);
    Repaint_Layers.Balloon_Draw = [](u32, u32) {
        Log.push_back("Balloon_Draw");
        RepaintRect();
    };
    RepaintRect();
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Dirty_Mouse_Rect"), 1);
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Balloon_Draw"), 1);
    // The guard is down again afterwards.
    Log.clear();
    // A guard left raised would make this second call do nothing and the count would be 0.
    RepaintRect();
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "Dirty_Mouse_Rect"), 1);
}

TEST_F(LayerOrder, RepaintInProgressIsSetWhileTheLayersDraw) {
    Use_3D(1);
    // Starts at -1 so that a layer that never ran cannot be mistaken for one that saw the flag at
    // 0.
    static i32 seen = -1;
    Repaint_Layers.Balloon_Draw = [](u32, u32) { seen = RepaintInProgress; };
    RepaintFrame();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(RepaintInProgress, 0);
}

}  // namespace
