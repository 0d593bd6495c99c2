// Real units join and leave the selection and the groups through the hooks
// the unit control installs.
#include "control/command/cmd_list.h"
#include "control/command/user_cmd_hooks.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_install.h"
#include "core/save/save_hooks.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/game_info.h"
#include "tests/control/select_fixture.h"
#include "tests/units/unit_fixture.h"
#include "world/world_hooks.h"

namespace {

using unit_test::OpenUnit;

// Puts units of the real unit code, built as OpenUnit, into the selection and the groups. SetUp
// defines their kind, installs the unit control and creates the game info with one team that is
// also the local one, so units with team index 0 count as own. TearDown resets the control's state
// and the hook tables, then deletes the game info before the base fixture goes down.
class UnitsInSelection : public unit_test::UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        Define(1005);
        Install_Unit_Control();
        ASSERT_EQ(CreateGameInfoManager(), 1);
        GameInfoManager* info = GetGameInfoManager();
        info->AddTeam(new select_test::StandInTeam(0, 0));
        info->localTeam = info->teams[0];
    }
    void TearDown() override {
        Unit_Control = UnitControlState{};
        User_Cmd_Hooks = {};
        Cmd_List_Hooks = {};
        Save_Game_Hooks = {};
        Shell_Hooks = {};
        World_Hooks = {};
        DeleteGameInfoManager();
        UnitEnv::TearDown();
    }
    static OpenUnit* Own_Unit() {
        // The id must be a kind that SetUp has defined.
        auto* u = new OpenUnit(1005);
        u->SetTeamIndex(0);
        return u;
    }
};

TEST_F(UnitsInSelection, UnitsJoinGroupsAndLeaveThem) {
    OpenUnit* a = Own_Unit();
    OpenUnit* b = Own_Unit();
    a->JoinSelection();
    b->JoinSelection();
    EXPECT_EQ(GetSelectedCount(), 2);
    EXPECT_EQ(a->IsMarkerShown(), 1);
    EXPECT_EQ(Unit_Hooks.isLocallySelected(b), 1);
    Unit_Control.lastGroup = NO_GROUP;
    Run_Selection_Command(62, 5);  // ctrl + 5: an own selection is stored
    EXPECT_EQ(Count_Unit_Group(5), 2);
    // Membership is kept on the unit as well as in the group, so removal has to clear both the bit
    // and the count.
    EXPECT_NE(a->TestUpgradeBit(5), 0);
    RemoveUnitFromGroups(a);
    EXPECT_EQ(a->TestUpgradeBit(5), 0);
    EXPECT_EQ(Count_Unit_Group(5), 1);
    a->LeaveSelection();
    EXPECT_EQ(a->IsMarkerShown(), 0);
    // a joined first, so b becomes the first selected object only once a has left.
    EXPECT_EQ(GetFirstSelected(), b);
    // A dormant unit is refused by its own select operation.
    OpenUnit* c = Own_Unit();
    c->SetDormant(1);
    c->JoinSelection();
    EXPECT_EQ(GetSelectedCount(), 1);
}

}  // namespace
