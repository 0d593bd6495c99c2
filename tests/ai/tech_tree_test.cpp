// Whether a real team may make an id: what it owns and has researched, the
// automation lab's exception, a human team's researches, the map settings
// and the everything-allowed switch, asked directly and through the units'
// seam.
#include "control/tech/tech_tree.h"

#include <cstring>
#include <vector>

#include "ai/team/team_events.h"
#include "ai/team/team_install.h"
#include "control/select/unit_control.h"
#include "control/tech/mfg_tech.h"
#include "tests/ai/team_fixture.h"
#include "units/autoorder/auto_order.h"
#include "units/build/build_hooks.h"
#include "units/unit/unit_hit_hooks.h"
#include "world/events/map_events.h"

namespace {

using namespace team_test;

constexpr i32 TECH_HUMAN_TEAM = 0;
constexpr i32 TECH_COMPUTER_TEAM = 1;

class TechTree : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        std::memset(&Unit_Control, 0, sizeof Unit_Control);
        // A human team, then computer teams, one for each ownership case.
        Teams({Slot(0), Slot(1, 1), Slot(2, 1), Slot(0, 1), Slot(1, 1)});
        Install_Team_Hooks();
        Install_Tech_Tree();
    }
    void TearDown() override {
        std::memset(&Unit_Control, 0, sizeof Unit_Control);
        Tech_Tree_Hooks = {};
        Build_Hooks = {};
        Unit_Hit_Hooks = {};
        MFG_AllowAll = 0;
        TeamEnv::TearDown();
    }
    // A unit of the kind that has joined the team of index t.
    static TeamThing* Owned(i32 t, u16 kind) {
        auto* u = new TeamThing(t);
        u->At(kind, 100, 100);
        const GmEvent e{GM_EVENT_JOINED, t, u->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
        return u;
    }
    static i32 Reason(i32 team, i32 id, i32* missing) {
        *missing = -1;
        return CanTeamMakeWithReason(team, id, missing);
    }
};

TEST_F(TechTree, TheAutomationLabNeedsAMonasteryAndAGuildYetEitherWillDo) {
    struct Case {
        std::vector<u16> owned;
        i32 may, reasonAnswer, missing;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0, 1511},
        {{1511}, 1, 0, 1508},
        {{1508}, 1, 0, 1511},
        {{1511, 1508}, 1, 1, 0},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::PrintToString(c.owned));
        const i32 team = TECH_COMPUTER_TEAM + static_cast<i32>(i);
        for (u16 kind : c.owned) Owned(team, kind);
        for (u16 kind : c.owned) ASSERT_EQ(Team_At(team)->CountType(kind), 1);
        EXPECT_EQ(CanTeamMake(team, 1503), c.may);
        i32 missing = 0;
        EXPECT_EQ(Reason(team, 1503, &missing), c.reasonAnswer);
        EXPECT_EQ(missing, c.missing);
    }
    // Other teams' buildings count for nothing.
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 1503), 0);
}

TEST_F(TechTree, RequiredObjectsAndResearchesMustAllBeThere) {
    i32 missing = 0;
    // An object: the pulse phaser needs a sat link.
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1546), 0);
    EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, 1546, &missing), 0);
    EXPECT_EQ(missing, 1549);
    Owned(TECH_COMPUTER_TEAM, 1549);
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1546), 1);
    EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, 1546, &missing), 1);
    EXPECT_EQ(missing, 0);

    // A research: a spell follows the research that unlocks it.
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 2751), 0);
    EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, 2751, &missing), 0);
    EXPECT_EQ(missing, 20037);
    Team_At(TECH_COMPUTER_TEAM)->AddTechCount(20037, 1);
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 2751), 1);
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 2751), 0) << "the other team has not researched it";

    // Nothing to have: a row without lists, and an id without a row.
    for (i32 id : {1555, 2451, 1131, 99999}) {
        EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, id), 1) << id;
        EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, id, &missing), 1) << id;
        EXPECT_EQ(missing, 0) << id;
    }
}

TEST_F(TechTree, AHumanTeamsResearchIsRefusedOnlyWhileTheSelectedUnitsTeamRunsIt) {
    i32 missing = 0;
    // Without a selection a human team may start any research.
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 20037), 1);
    TeamThing* ours = Owned(TECH_HUMAN_TEAM, 1511);
    ASSERT_EQ(AddToSelection(ours), 1);
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 20037), 1);
    Team_At(TECH_HUMAN_TEAM)->SetTechState(20037, 1);
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 20037), 0);
    EXPECT_EQ(Reason(TECH_HUMAN_TEAM, 20037, &missing), 0);
    EXPECT_EQ(missing, 0) << "nothing is missing: it is being researched";
    // Researches without a row and the upgrades are asked the same way.
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 21050), 1);
    Team_At(TECH_HUMAN_TEAM)->SetTechState(21050, 1);
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 21050), 0);
    // A computer team's research follows its row, which asks for nothing.
    Team_At(TECH_COMPUTER_TEAM)->SetTechState(20037, 1);
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 20037), 1);
    // Ids outside the research range follow the table for humans too.
    EXPECT_EQ(CanTeamMake(TECH_HUMAN_TEAM, 1546), 0);
}

TEST_F(TechTree, TheSwitchAndTheMapSettingsComeBeforeTheTable) {
    static i32 forbidden = 0;
    static i32 preset = 0;
    forbidden = 1546;
    preset = 1503;
    Tech_Tree_Hooks.isAllowedByMapSettings = [](i32, i32 id) { return id == forbidden ? 0 : 1; };
    Tech_Tree_Hooks.isPresetByMapSettings = [](i32, i32 id) { return id == preset ? 1 : 0; };
    Owned(TECH_COMPUTER_TEAM, 1549);
    i32 missing = 0;
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1546), 0)
        << "the map forbids what the team could make";
    EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, 1546, &missing), 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1503), 1) << "the map grants what the team lacks";
    EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, 1503, &missing), 1);
    EXPECT_EQ(missing, 0);

    MFG_AllowAll = 1;
    for (i32 id : {1546, 1503, 2751, 1539}) {
        EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, id), 1) << id;
        EXPECT_EQ(Reason(TECH_COMPUTER_TEAM, id, &missing), 1) << id;
    }
    MFG_ResetAllowAll();
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1546), 0);
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1539), 0);
}

TEST_F(TechTree, TheUnitsTheHeroGameAndTheTeamsTextsAreConnected) {
    // The units' seam answers from the table once installed.
    EXPECT_EQ(Unit_Hit_Hooks.canTeamMake(TECH_COMPUTER_TEAM, 1546), 0);
    Unit_Hit_Hooks.canTeamMake = nullptr;
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1546), 1)
        << "without the table everything is allowed";
    Install_Tech_Tree();
    EXPECT_EQ(CanTeamMake(TECH_COMPUTER_TEAM, 1546), 0);
    // A hero game grants the research behind each hero spell.
    ASSERT_NE(Team_Hooks.requirementAlternative, nullptr);
    EXPECT_EQ(Team_Hooks.requirementAlternative(2227), 20045);
    EXPECT_EQ(Team_Hooks.requirementAlternative(2274), 20060);
    EXPECT_EQ(Team_Hooks.requirementAlternative(1546), 0);
    EXPECT_EQ(Team_Hooks.requirementAlternative(99999), 0);
    // The teams name kinds and show messages from the text tables.
    EXPECT_STREQ(Team_Hooks.unitName(1555), "COMMAND CENTER");
    EXPECT_EQ(Team_Hooks.unitName(1500), nullptr);
    EXPECT_STREQ(Team_Hooks.messageText(4920), "");
}

}  // namespace
