// The page group of a selected structure in the demo battle follows the
// side of its team, as the teams keep it.
#include <gtest/gtest.h>

#include <cstdio>

#include "ai/team/team.h"
#include "control/panel/panel_tables.h"
#include "control/select/unit_control.h"
#include "tests/sim/demo_battle_fixture.h"

namespace {

class PanelSideGroupBattle : public DemoBattleFixture {};

TEST_F(PanelSideGroupBattle, CommandCentreOfSideOneUsesItsAlternativeGroup) {
    const std::string out = In_Battle([](Sim_Battle&) {
        if (!Build_Page_Index()) std::printf("no index\n");
        Unit* centre = control_battle::Spawn(1555, 0);
        Unit* worker = control_battle::Spawn(1124, 0);
        TeamRecord* team = Team_Of_Number(centre->GetTeam());
        for (i32 side : {0, 1, 3}) {
            team->nation = side;
            K2Object* selected = centre;
            SelectUnits(&selected, 1, 0);
            std::printf("side %d: %d\n", side, GetPageGroup(1555)->objectId);
        }
        // a unit of the team keeps its kind's group on every side
        K2Object* unit = worker;
        SelectUnits(&unit, 1, 0);
        std::printf("worker: %d\n", GetPageGroup(1124)->objectId);
    });
    EXPECT_EQ(out, "side 0: 1555\nside 1: 1955\nside 3: 1555\nworker: 1124\n");
}

}  // namespace
