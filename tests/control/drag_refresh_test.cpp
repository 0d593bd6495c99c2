// The drag frame's refresh under a 3D driver: the old and the new frame
// are repainted while it moves, the last one once when it ends.
#include <gtest/gtest.h>

#include "control/command/command_queue.h"
#include "control/mouse/drag_select.h"
#include "tests/control/refresh_fixture.h"

using namespace refresh_test;

namespace {

class DragRefresh : public RefreshTest {
  protected:
    void SetUp() override {
        Use_Screen(640, 480, 1);
        Drag_Select = DragSelectState{};
    }
    void TearDown() override {
        Drag_Select = DragSelectState{};
        RefreshTest::TearDown();
    }
};

}  // namespace

TEST_F(DragRefresh, AMovingFrameRepaintsWhereItWasAndWhereItIs) {
    Drag_Select = {Pack_Point(300, 200), Pack_Point(100, 50), 1, 1, 1, Pack_Point(300, 200)};
    DragSelect_Refresh();  // the frame just began: drawn with this frame
    EXPECT_EQ(Drag_Select.changed, 0);
    EXPECT_TRUE(Entries(*AddList).empty());
    LastPointerX = 350;
    LastPointerY = 260;
    DragSelect_Refresh();
    EXPECT_EQ(Drag_Select.current, Pack_Point(350, 260));
    // The old frame and the new one, merged where they overlap.
    EXPECT_EQ(Entries(*AddList), (std::vector<Box>{{100, 50, 350, 260}}));
}

TEST_F(DragRefresh, AnEndedFrameIsRepaintedOnce) {
    Drag_Select = {Pack_Point(10, 20), Pack_Point(110, 90), 0, 1, 0, 0};
    DragSelect_Refresh();
    EXPECT_EQ(Entries(*AddList), (std::vector<Box>{{10, 20, 110, 90}}));
    AddList->Empty();
    DragSelect_Refresh();
    EXPECT_TRUE(Entries(*AddList).empty());
}
