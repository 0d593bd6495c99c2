// The technology question: the team's completed tech, the unit's own items,
// and the everything-allowed switch that the new battle's reset clears.
#include "control/tech/mfg_tech.h"

#include <gtest/gtest.h>

#include "control/select/unit_control.h"
#include "tests/control/cmd_world.h"
#include "units/build/build_hooks.h"

namespace cmd_test {
namespace {

// Asks MFG_CheckTech about two units of different teams, with the team's tech count stubbed and a
// unit that reports one item of its own; the battle reset must then take back the switch that
// allows everything.
class ItemCarrier : public world_test::TestUnit {
  public:
    using TestUnit::TestUnit;
    i32 GetItemCount(i32 id) override { return id == item ? 1 : 0; }
    i32 item = 0;
};

class MfgTech : public CmdWorld {
  protected:
    void TearDown() override {
        // The hooks and the switch are globals, so both are put back before the next test.
        Build_Hooks = {};
        MFG_AllowAll = 0;
        CmdWorld::TearDown();
    }
};

TEST_F(MfgTech, AMissingTechIsAllowedOnlyUnderTheSwitchWhichANewBattleClears) {
    // Only team 1 has a tech, and only 20002.
    Build_Hooks.techCount = [](i32 team, i32 id) { return team == 1 && id == 20002 ? 1 : 0; };
    ItemCarrier ours(1001, 40, 40, 1);
    ItemCarrier theirs(1001, 80, 40, 2);
    theirs.item = 20035;
    EXPECT_EQ(MFG_CheckTech(&ours, 20002), 1);
    EXPECT_EQ(MFG_CheckTech(&theirs, 20002), 0);
    EXPECT_EQ(MFG_CheckTech(&theirs, 20035), 1) << "its own item";
    EXPECT_EQ(MFG_CheckTech(&ours, 20035), 0);
    MFG_AllowAll = 1;
    EXPECT_EQ(MFG_CheckTech(&ours, 20035), 1);
    // Neither team nor unit has 20999, so the switch alone gives the yes.
    EXPECT_EQ(MFG_CheckTech(&theirs, 20999), 1);
    ResetUnitControl();
    EXPECT_EQ(MFG_AllowAll, 0);
    EXPECT_EQ(MFG_CheckTech(&ours, 20035), 0);
}

}  // namespace
}  // namespace cmd_test
