// The recompute that fades sight left behind, its task, and which units
// share their sight with the local player.
#include <map>

#include "core/sched/scheduler.h"
#include "tests/world/fog_fixture.h"

namespace world_test {
namespace {

// Checks what one recompute does to a fog grid whose sight was stamped earlier: cells still
// covered by a unit, an unfinished construction or a marker are stamped again, and the rest fall
// back to explored. SightUnit makes each answer the recompute and the vision query ask for
// settable, and the fixture feeds such units to the fog through Fog_Hooks from plain global lists.
// A test fills the lists, calls Fog_Recompute and reads cells back. Two further tests drive the
// scheduler task around the recompute and the question of whose units the local player sees
// through.
class SightUnit : public TestUnit {
  public:
    SightUnit(i32 px, i32 py, i32 team, i32 radius)
        : TestUnit(1001, px, py, team), radius(radius) {}
    i32 GivesSight() override { return gives; }
    i32 IsDormant() override { return dormant; }
    i32 IsLoaded() override { return loaded; }
    i32 GetSightRadiusIndex() override { return radius; }
    i32 GetLifeState() override { return lifeState; }
    // Word 0 alone is modelled; a question about another effect word gets 0, whatever is set in
    // effects.
    i32 TestEffect(i32 word, i32 bits) override { return word == 0 ? effects & bits : 0; }
    K2Object* GetLinkedObject() override { return linked; }
    void Move_To(i32 px, i32 py) { SetPositionRaw(Pack_XY(px, py), 0); }
    i32 radius;
    // The defaults describe a unit that stamps sight: giving, awake, not aboard anything. A test
    // changes the one field it is about.
    i32 gives = 1, dormant = 0, loaded = 0, lifeState = 0, effects = 0;
    K2Object* linked = nullptr;
};

// Keyed by team number. The hook reads it with operator[], so a team without units gets an empty
// list and is walked without a visit.
std::map<i32, std::vector<K2Object*>> g_team_units;
K2Object* g_construction[FOG_CONSTRUCTION_SLOTS];
std::vector<K2Object*> g_removed;
std::vector<K2Object*> g_markers;

class FogRecompute : public FogEnv {
  protected:
    // FogEnv::SetUp resets Fog_Hooks, so the hooks can be filled in only after it. The lists are
    // globals that outlive a test and are emptied here, or units of an earlier test, gone with its
    // stack, would be visited.
    void SetUp() override {
        FogEnv::SetUp();
        // Nine teams put slot 8 inside the count, so a unit there is left out because of its slot
        // and not because of the count.
        GetGameInfoManager()->teamCount = 9;
        g_team_units.clear();
        g_removed.clear();
        g_markers.clear();
        for (K2Object*& e : g_construction) e = nullptr;
        Fog_Hooks.forEachTeamUnit = [](i32 team, FogVisitFn visit) {
            for (K2Object* u : g_team_units[team]) visit(u);
        };
        Fog_Hooks.constructionList = g_construction;
        Fog_Hooks.removeFromConstructionList = [](K2Object* s) {
            g_removed.push_back(s);
            // Empties the slot and moves nothing, so the other entries keep their places while the
            // recompute is still walking the list.
            for (K2Object*& e : g_construction)
                if (e == s) e = nullptr;
            return 1;
        };
        Fog_Hooks.forEachMarker = [](FogVisitFn visit) {
            for (K2Object* m : g_markers) visit(m);
        };
    }
};

// Pixel 100 lies in fog cell 3 and pixel 400 in cell 12, as a cell is 32 wide. The two 5 x 5
// stamps cover columns 1 to 5 and 10 to 14, so they share no cell and post 13 events apiece, 26 in
// all.
TEST_F(FogRecompute, SightLeftBehindFadesToExplored) {
    SightUnit walker(100, 100, 0, 0), blind(400, 100, 1, 0);
    g_team_units[0] = {&walker};
    g_team_units[1] = {&blind};
    Fog_MarkSight(Pack_XY(100, 100), 0);
    Fog_MarkSight(Pack_XY(400, 100), 0);
    // The walker goes from cell (3, 3) to (3, 6). Its old centre must lose core sight although the
    // unit still gives sight elsewhere.
    walker.Move_To(100, 200);
    blind.gives = 0;
    Fog_Recompute();
    EXPECT_EQ(Cell(3, 3).sight, FOG_EXPLORED);  // the walker's old core
    EXPECT_EQ(Cell(3, 6).sight, FOG_CORE);      // its new one
    EXPECT_EQ(Cell(3, 5).sight, 2);
    EXPECT_EQ(Cell(12, 3).sight, FOG_EXPLORED);  // no longer giving sight
    EXPECT_EQ(Cell(12, 8).sight, FOG_NEVER_SEEN);
    EXPECT_EQ(g_fog_events.size(), 26u);  // the recompute posts nothing
}

TEST_F(FogRecompute, OnlyAwakeUnloadedUnitsOfTheFirstEightSlotsStamp) {
    // The units stand in columns 1, 4, 7, 10 and 14 of row 1. Template 0 reaches two cells from
    // its centre, so with gaps of at least three no stamp touches a neighbour's centre, and each
    // cell answers for one unit.
    SightUnit asleep(50, 50, 0, 0), aboard(150, 50, 1, 0), ninth(250, 50, 8, 0),
        outOfCount(350, 50, 3, 0), awake(450, 50, 2, 0);
    asleep.dormant = 1;
    aboard.loaded = 1;
    g_team_units = {
        {0, {&asleep}}, {1, {&aboard}}, {2, {&awake}}, {3, {&outOfCount}}, {8, {&ninth}}};
    // Slots 0 to 2 are counted, which leaves out team 3 in column 10. Raising the count to 9 lets
    // it stamp without any change to the unit.
    GetGameInfoManager()->teamCount = 3;
    Fog_Recompute();
    EXPECT_EQ(Cell(1, 1).sight, 0);
    EXPECT_EQ(Cell(4, 1).sight, 0);
    EXPECT_EQ(Cell(7, 1).sight, 0);
    EXPECT_EQ(Cell(10, 1).sight, 0);
    EXPECT_EQ(Cell(14, 1).sight, FOG_CORE);
    GetGameInfoManager()->teamCount = 9;
    Fog_Recompute();
    EXPECT_EQ(Cell(10, 1).sight, FOG_CORE);
    EXPECT_EQ(Cell(7, 1).sight, 0);  // slot 8 never stamps
}

TEST_F(FogRecompute, FinishedConstructionsLeaveTheListOthersAndMarkersStamp) {
    SightUnit done(100, 60, 0, 0), building(300, 60, 0, 0), marker(420, 200, 0, 0);
    done.lifeState = 1;
    // Slots 3 and 70 leave null entries before and between the two, which the walk has to pass
    // over to reach the second.
    g_construction[3] = &done;
    g_construction[70] = &building;
    g_markers = {&marker};
    GetGameInfoManager()->teamCount = 2;
    Fog_Recompute();
    EXPECT_EQ(g_removed, std::vector<K2Object*>{&done});
    EXPECT_EQ(Cell(3, 1).sight, 0);
    EXPECT_EQ(Cell(9, 1).sight, FOG_CORE);
    // Markers stamp the 15 x 15 template: its rim seven cells off.
    EXPECT_EQ(Cell(13, 6).sight, FOG_CORE);
    // The marker's centre is column 13, so seven cells to the left is column 6, the rim, and
    // column 5 is outside. The marker's own radius index of 0 would reach just column 11, so the
    // size does not come from the unit.
    EXPECT_EQ(Cell(5, 6).sight, 0);
    EXPECT_EQ(Cell(6, 6).sight, 1);
}

TEST_F(FogRecompute, TheTaskComesEvery768TicksAndLeavesWithTheGrid) {
    ASSERT_EQ(Scheduler_Init(64), 1);
    // The ring's start task stands first, as in a battle.
    ASSERT_NE(AddTask([](Task*) { return 1; }, nullptr, nullptr, 15), nullptr);
    // A last argument of 0 adds the recompute task; the fixture's own call passed 1 and added
    // none. The new task is found right behind the start task.
    Fog_Create(16, 8, 0);
    ASSERT_EQ(MajorScheduler->taskCount, 2);
    Task* task = MajorScheduler->head->next;
    EXPECT_EQ(task->job, Fog_RecomputeTask);
    const u32 due = task->due;
    // No unit is listed in this test, so a core cell that turns explored proves that the task ran
    // the recompute.
    Cell(2, 2).sight = FOG_CORE;
    EXPECT_EQ(Fog_RecomputeTask(task), 1);
    // The next due time is counted from the old one, not from the current tick.
    EXPECT_EQ(task->due, due + 768);
    EXPECT_EQ(Cell(2, 2).sight, FOG_EXPLORED);
    Fog_Create(16, 8, 1);  // a saved game's map: the task stays
    EXPECT_EQ(MajorScheduler->taskCount, 2);
    // Freed while the scheduler still runs, so that the task's removal can be counted. The
    // fixture's TearDown calls Fog_Free once more with no grid left.
    Fog_Free();
    EXPECT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(Fog_Grid, nullptr);
    Scheduler_Shutdown();
}

// Teams of the game information record with their number, kind and allies.
class StandTeam final : public Team {
  public:
    StandTeam(i32 number, i32 kind, u32 allies) : number(number), kind(kind), allies(allies) {}
    i32 Number() const override { return number; }
    i32 Kind() const override { return kind; }
    i32 IsComputer() const override { return 1; }
    // Bit n of allies stands for team n: 1u << 0 is an alliance with team 0, the local player
    // here.
    i32 IsAllied(i32 n) const override { return (allies >> n) & 1; }
    i32 IsDefeated() const override { return defeated; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 number, kind;
    u32 allies;
    i32 defeated = 0;
};

TEST_F(FogRecompute, WhoSharesSightWithTheLocalPlayer) {
    // The local team's own mask is empty, so the friendly answers have to come from the alliance
    // the unit's team declares. Kind 3 outweighs such an alliance for the neutral team.
    StandTeam local(0, 1, 0), ally(1, 2, 1u << 0), enemy(2, 1, 0), neutral(3, 3, 1u << 0);
    GameInfoManager* gim = GetGameInfoManager();
    gim->teams[0] = &local;
    gim->teams[1] = &ally;
    gim->teams[2] = &enemy;
    gim->teams[3] = &neutral;
    gim->localTeam = &local;
    // Static, so that hooks without a capture can read them. They are set again on the next line
    // because a static is initialised once, even if the test is run repeatedly.
    static i32 withheld = 0, human = 0;
    withheld = human = 0;
    Fog_Hooks.withholdsVision = [](i32 team, i32 from) -> i32 {
        return team == withheld && from == 0;
    };
    Fog_Hooks.isHumanOrHumanAlly = [](i32 team) { return team == human ? 1 : 0; };
    SightUnit own(0, 0, 0, 0), friendUnit(0, 0, 1, 0), foe(0, 0, 2, 0), wild(0, 0, 3, 0),
        stray(0, 0, 12, 0), spy(0, 0, 2, 0), link(0, 0, 1, 0);
    // The spy belongs to enemy team 2 and is seen through because its linked object belongs to the
    // ally. Withholding is still asked of team 2, the spy's own, as the row with withheldBy 2
    // shows.
    spy.effects = 0x8000;
    spy.linked = &link;
    struct Case {
        const char* name;
        SightUnit* unit;
        // A team number of -1 in withheldBy or humanTeam matches no team and so switches that hook
        // off for the row.
        i32 withheldBy, defeated, subType, humanTeam, sees;
    } cases[] = {
        {"own unit", &own, -1, 0, 0, -1, 1},
        {"ally", &friendUnit, -1, 0, 0, -1, 1},
        {"ally withholding its vision", &friendUnit, 1, 0, 0, -1, 0},
        {"enemy", &foe, -1, 0, 0, -1, 0},
        {"neutral team, though allied", &wild, -1, 0, 0, -1, 0},
        {"team outside the table", &stray, -1, 0, 0, -1, 0},
        {"enemy linked to an ally", &spy, -1, 0, 0, -1, 1},
        {"enemy linked to an ally, withholding", &spy, 2, 0, 0, -1, 0},
        {"defeated, any sub type but 1", &foe, -1, 1, 0, -1, 1},
        {"defeated, sub type 1, computer enemy", &foe, -1, 1, 1, -1, 0},
        {"defeated, sub type 1, human enemy", &foe, -1, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        withheld = c.withheldBy;
        human = c.humanTeam;
        local.defeated = c.defeated;
        gim->subType = c.subType;
        EXPECT_EQ(LocalTeam_CanSeeUnit(c.unit), c.sees) << c.name;
    }
    // On the local player's own team and still refused. It differs from the first row's unit by
    // its id, 1128, and by being a plain TestUnit. The last row's settings still hold here:
    // defeated, sub type 1.
    TestUnit horse(1128, 0, 0, 0);
    EXPECT_EQ(LocalTeam_CanSeeUnit(&horse), 0);
    gim->localTeam = nullptr;
    EXPECT_EQ(LocalTeam_CanSeeUnit(&own), 0);
    // The teams live on this test's stack and are gone before TearDown deletes the game
    // information record, which must not be left pointing at them.
    for (Team*& t : gim->teams) t = nullptr;
}

}  // namespace
}  // namespace world_test
