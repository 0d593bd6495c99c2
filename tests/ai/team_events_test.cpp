// What a team does with the game events of its units beyond its unit list:
// a structure marks the team as having had one, a build centre joins its
// base, an idle unit's group is told unless the unit is a structure (the
// watchtower excepted) or its order is 4006, and the minimap sees the kinds
// it draws.
#include "ai/team/team_events.h"

#include <vector>

#include "ai/gmai/gm_ai_install.h"
#include "ai/team/group.h"
#include "ai/team/team_tech.h"
#include "tests/ai/team_fixture.h"
#include "units/unit/unit_hooks.h"
#include "world/events/map_events.h"

using namespace team_test;

namespace {

std::vector<K2Object*> g_idle;
std::vector<i32> g_minimap;
std::vector<K2Object*> g_joined;

class IdleGroup : public Group {
  public:
    i32 OnUnitIdle(K2Object* unit) override {
        g_idle.push_back(unit);
        return 1;
    }
};

// A unit with property flags.
class Flagged : public TeamThing {
  public:
    Flagged(i32 team, i32 flags) : TeamThing(team), flags(flags) {}
    i32 GetFlags() override { return flags; }
    i32 flags;
};

class TeamEvents : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        g_idle.clear();
        g_minimap.clear();
        g_joined.clear();
        Team_Hooks.miniMapEvent = [](const GmEvent* e) { g_minimap.push_back(e->kind); };
        Team_Hooks.addBuildingToBase = [](TeamRecord*, K2Object* u) { g_joined.push_back(u); };
        Teams({Slot(0, 0, 0, 1), Slot(1, 1)});
        team = Team_At(1);
    }
    static void Post(i32 kind, K2Object* unit, i32 b = 0) {
        const GmEvent e{kind, 1, unit->InstanceIndex(), b, 0, 0, 0};
        PostGmEvent_To_Team(&e);
    }
    TeamRecord* team = nullptr;
};

TEST_F(TeamEvents, AJoiningStructureMarksTheTeamAndABuildCentreJoinsItsBase) {
    auto* fighter = (new Flagged(1, 0))->At(1010, 10, 10);
    Post(GM_EVENT_JOINED, fighter);
    EXPECT_EQ(team->hasHadStructure, 0);
    auto* tower = (new Flagged(1, 0))->At(1517, 20, 10);
    Post(GM_EVENT_JOINED, tower);
    EXPECT_EQ(team->hasHadStructure, 1);
    EXPECT_TRUE(g_joined.empty());
    auto* centre = (new Flagged(1, 0x10000))->At(1515, 30, 10);
    Post(GM_EVENT_JOINED, centre);
    EXPECT_EQ(g_joined, (std::vector<K2Object*>{centre}));
    // Announced twice, it stays where it is.
    Post(GM_EVENT_JOINED, centre);
    EXPECT_EQ(g_joined.size(), 1u);
    EXPECT_EQ(team->count, 3);
}

TEST_F(TeamEvents, AnIdleUnitsGroupIsToldUnlessTheUnitIsAStructure) {
    auto* group = new IdleGroup;
    ASSERT_EQ(team->defaultBase->AddChild(group), 1);
    auto* fighter = (new TeamThing(1))->At(1010, 10, 10);
    auto* tower = (new TeamThing(1))->At(1517, 20, 10);
    auto* centre = (new TeamThing(1))->At(1515, 30, 10);
    auto* loose = (new TeamThing(1))->At(1010, 40, 10);
    for (TeamThing* u : {fighter, tower, centre}) ASSERT_EQ(group->AddUnit(u), 1);
    Post(GM_EVENT_UNIT_IDLE, fighter, 3002);
    Post(GM_EVENT_UNIT_IDLE, tower, 3002);
    Post(GM_EVENT_UNIT_IDLE, centre, 3002);
    Post(GM_EVENT_UNIT_IDLE, fighter, 4006);
    Post(GM_EVENT_UNIT_IDLE, loose, 3002);
    EXPECT_EQ(g_idle, (std::vector<K2Object*>{fighter, tower}));
    EXPECT_EQ(g_minimap.size(), 5u);
}

TEST_F(TeamEvents, TheMinimapSeesTheKindsItDraws) {
    auto* fighter = (new TeamThing(1))->At(1010, 10, 10);
    auto* other = (new TeamThing(1))->At(1010, 20, 10);
    Post(GM_EVENT_JOINED, fighter);
    Post(GM_EVENT_JOINED, other);
    const GmEvent research{GM_EVENT_TECH_FINISHED, 1, 20001, fighter->InstanceIndex(), 0, 0, 0};
    PostGmEvent_To_Team(&research);
    const GmEvent started{20, 1, 20002, 0, 0, 0, 0};
    PostGmEvent_To_Team(&started);
    Post(GM_EVENT_LEAVING, fighter);
    Post(GM_EVENT_DESTROYED, other);
    EXPECT_EQ(g_minimap, (std::vector<i32>{2, 2, 4, 18, 3}));
    EXPECT_EQ(team->GetTechCount(20001), 1);
    EXPECT_EQ(team->GetTechState(20002), 1);
}

// The unit code posts an idle unit's order in the place of a position; the
// event carries it as its second argument.
TEST_F(TeamEvents, AnIdleUnitsOrderArrivesAsTheSecondArgument) {
    static GmEvent seen{};
    Team_Hooks.processGmEvent = [](TeamRecord*, const GmEvent* e) { seen = *e; };
    Unit_Hooks = {};
    Install_GmAI_Hooks();
    Unit_Hooks.postGmEvent(GM_EVENT_UNIT_IDLE, 1, 5, 3002, 0, 0);
    EXPECT_EQ(seen.kind, GM_EVENT_UNIT_IDLE);
    EXPECT_EQ(seen.unit, 5);
    EXPECT_EQ(seen.other, 3002);
    Unit_Hooks.postGmEvent(GM_EVENT_JOINED, 1, 5, 100, 200, 3);
    EXPECT_EQ(seen.other, 0);
    EXPECT_EQ(seen.column, 100);
    EXPECT_EQ(seen.row, 200);
    Unit_Hooks = {};
}

}  // namespace
