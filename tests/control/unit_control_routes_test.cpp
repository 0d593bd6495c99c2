// The selection reached the way the game reaches it: keys through the
// command ring, the map's rectangle, the save hook and the battle reset.
#include "control/command/cmd_list.h"
#include "control/command/command_queue.h"
#include "control/command/user_cmd_exec.h"
#include "control/command/user_cmd_hooks.h"
#include "control/select/unit_control_install.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "tests/control/select_fixture.h"
#include "units/unit/unit_hooks.h"

namespace select_test {
namespace {

// Drives the selection through command records and installed hooks. SetUp installs the unit
// control, gives the ring its executor and only then opens it; a test pushes a record, runs it at
// once and looks at the selection, the groups or the log. The queue and the hook tables are
// globals that outlive a test, so TearDown empties them before the base fixture goes down.
class Routes : public SelectEnv {
  protected:
    void SetUp() override {
        SelectEnv::SetUp();
        Install_Unit_Control();
        gCommandQueue.Reset(1);
        gCommandQueue.SetExecutor(RunUserCommands);
        gCommandQueue.Open();
    }
    void TearDown() override {
        gCommandQueue.Reset(0);
        User_Cmd_Hooks = {};
        Cmd_List_Hooks = {};
        Save_Game_Hooks = {};
        Shell_Hooks = {};
        Unit_Hooks = {};
        SelectEnv::TearDown();
    }
    // Drains the ring itself, so the effect is in place on return. A refused push ends only this
    // function, and the calling test carries on.
    static void Press(i32 code, i32 param) {
        ASSERT_EQ(gCommandQueue.PushParam(code, param), 1);
        RunUserCommands();
    }
};

TEST_F(Routes, GroupKeysThroughTheRing) {
    Piece* a = Add(1001, 100, 100);
    Piece* b = Add(1002, 120, 100);
    Piece* enemy = Add(1001, 140, 100, 1);
    a->JoinSelection();
    b->JoinSelection();
    Press(62, 3);  // ctrl + 3
    EXPECT_EQ(Count_Unit_Group(3), 2);
    DeselectAll();
    Press(63, 3);  // 3
    EXPECT_EQ(GetSelectedCount(), 2);
    // One unit each of kinds 1001 and 1002 is selected, so a single unit of the other kind
    // remains.
    Press(111, 0);  // Tab: the other kind
    EXPECT_EQ(GetSelectedCount(), 1);
    // ctrl + digit with a foreign first object: nothing stored, nothing heard.
    DeselectAll();
    // The enemy must join before a: the first selected object decides whether the group may be
    // stored.
    enemy->JoinSelection();
    a->JoinSelection();
    g_log.clear();
    Press(62, 4);
    EXPECT_EQ(Count_Unit_Group(4), 0);
    EXPECT_EQ(Count_Of("sound 118"), 0);
    EXPECT_EQ(User_Cmd_Hooks.unitsSelected(), 1);
}

TEST_F(Routes, MapRectangleAndResetAndSaveHooks) {
    Piece* a = Add(1001, 100, 100);
    a->Insert2Map();
    CurrentMap->CollectSelectable(P(0, 0), P(200, 150));
    EXPECT_EQ(a->marker, 1);
    EXPECT_EQ(Unit_Hooks.isLocallySelected(a), 1);
    Store_Unit_Group(1);
    ASSERT_NE(Shell_Hooks.ResetUnitControl, nullptr);
    // Set by hand before the reset, so that a cleared slot could be told from a kept one.
    Unit_Control.viewPositions[0] = P(64, 64);
    Shell_Hooks.ResetUnitControl(0);
    EXPECT_EQ(GetSelectedCount(), 0);
    EXPECT_EQ(Count_Unit_Group(1), 0);
    EXPECT_EQ(Unit_Control.viewPositions[0], P(64, 64));  // kept between battles
    EXPECT_EQ(MapPointX, MAP_POINT_NONE);
    EXPECT_EQ(Save_Game_Hooks.SLUnitControlVar, SLUnitControlVar);
    EXPECT_EQ(Unit_Hooks.addToSelection, AddToSelection);
    EXPECT_EQ(Unit_Hooks.removeFromSelection, RemoveFromSelection);
    EXPECT_NE(Cmd_List_Hooks.filterDestination, nullptr);
}

}  // namespace
}  // namespace select_test
