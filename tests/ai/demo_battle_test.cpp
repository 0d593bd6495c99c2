// The demo installation starts a battle: the game's reset loads the team
// icons from it, and the demo map's units, horse and flyers are placed for
// the teams of the map's own set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/map_units.h"
#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_install.h"
#include "ai/team/team_slots.h"
#include "ai/trigger/trigger_data.h"
#include "core/defs/data_file.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/files/pack.h"
#include "engine/memory/node_pool.h"
#include "tests/ai/demo_world_teardown.h"
#include "tests/support/demo_install.h"
#include "tests/units/motion_fixture.h"
#include "tools/demo/demo_campaign.h"
#include "tools/demo/demo_chat_shop.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_field_map.h"
#include "tools/demo/demo_map.h"
#include "tools/demo/demo_mission.h"
#include "tools/demo/demo_net4_map.h"
#include "tools/demo/demo_play.h"
#include "tools/demo/demo_quad_map.h"
#include "units/orders/order_jobs.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"
#include "world/map/map_file.h"
#include "world/map/map_world.h"
#include "world/path/path_map.h"
#include "world/path/path_tracer.h"
#include "world/tiles/tile.h"
#include "world/world_hooks.h"

namespace {

// Brings up enough of the game to load a demo map and put its units on it, then compares the
// result with known counts. The fixture starts the shared services (object table, scheduler, jobs,
// game information) and the hooks, and its teardown frees them through Free_Demo_World. One test
// carries a single map through the whole chain of data, reset, map, team slots, teams and units,
// where each step builds on the one before. The other loads the data but starts no battle; it
// checks the map files and reads the start settings out of global tables.
class DemoBattle : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Install_Fatal_Report();
        Start_Inst_Table();
        // A failed ASSERT here leaves SetUp at once and the test body is skipped, yet TearDown
        // still runs.
        ASSERT_EQ(Scheduler_Init(4000), 1);
        ASSERT_EQ(Register_Order_Jobs(), 1);
        ASSERT_EQ(CreateGameInfoManager(), 1);
        // Clearing comes before the installs below, so whatever they put into these tables stays
        // there.
        Unit_Hooks = {};
        Shell_Hooks = {};
        Install_Team_Hooks();
        Install_Map_World_Hooks();
        Install_Trigger_Hooks();
        Triggers_Reset();
    }
    void TearDown() override {
        // The world goes first, while the base environment it was built on still stands.
        Free_Demo_World();
        MotionEnv::TearDown();
    }
};

TEST_F(DemoBattle, TheDemoMapsUnitsArePlacedForItsTeams) {
    // The copy goes to the current directory, since the pack name "res" used next is relative.
    Copy_Demo_Installation(".");
    ASSERT_NE(Open_Pack("res"), 0);
    ASSERT_EQ(LoadDataFile(), 1);

    GameInfoManager* gim = GetGameInfoManager();
    gim->gameType = GAME_CAMPAIGN;
    ASSERT_EQ(ResetGame(0), 1);
    for (Shape* icon : Team_Status_Icons) EXPECT_NE(icon, nullptr);
    // The count is asserted before head is followed, so an empty queue ends the test instead of
    // dereferencing null. After the reset just the start task is waiting; the test doesn't run it
    // but does the loading itself below.
    ASSERT_EQ(MajorScheduler->taskCount, 1);
    EXPECT_EQ(MajorScheduler->head->job, LookupByID(JOB_START_TASK));

    ASSERT_EQ(Check_Map_File(DEMO_MAP), 1);
    ASSERT_EQ(LoadGameMap(DEMO_MAP, 0), 1);
    for (i32 i = 0; i < 2; ++i) {
        // Works on a copy, so setting the local flag leaves the map's own table as loaded. Slot 0
        // becomes the local player and slot 1 does not.
        MakeTeamInfo s = Map_Team_Setup[i];
        s.local = i == 0 ? 1 : 0;
        RegisterTeamSlot(&s);
    }
    // Registered after the two players, which is why the neutral team is number 2 in the checks
    // below.
    RegisterNeutralTeamSlot();
    ASSERT_EQ(CreateTeams(), 1);
    ASSERT_EQ(PlaceMapUnits(), 1);

    std::map<std::pair<i32, i32>, i32> counts;  // (team, id) -> units
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        // Table entries may be null, and objects that are not units are left out of the counts.
        if (!o || !o->IsUnit()) continue;
        ++counts[{o->GetTeam(), o->ID()}];
        if (o->ID() != 1131) continue;
        i16 p[3];
        o->GetPosition(p);
        // Height is measured from the ground under the unit's own position, so the check holds on
        // uneven terrain: over ground at 40 it expects 160.
        EXPECT_EQ(p[2], Map_GroundHeight(p[0], p[1]) + 120);
    }
    const auto& tribes = Demo_Tribes();
    // Each team's camp with its three workers, and its fighting group of three fighters of tribe 1,
    // three of tribe 2 and two of tribe 3.
    const std::map<std::pair<i32, i32>, i32> want = {{{0, tribes[0].worker}, 3},
                                                     {{0, tribes[0].fighter}, 1 + 3},
                                                     {{0, tribes[1].fighter}, 3},
                                                     {{0, tribes[2].fighter}, 2},
                                                     {{0, tribes[0].commandCentre}, 1},
                                                     {{1, tribes[1].worker}, 3},
                                                     {{1, tribes[0].fighter}, 3},
                                                     {{1, tribes[1].fighter}, 1 + 3},
                                                     {{1, tribes[2].fighter}, 2},
                                                     {{1, tribes[1].commandCentre}, 1},
                                                     {{2, tribes[2].worker}, 1},
                                                     {{2, tribes[2].fighter}, 1},
                                                     {{2, 1137}, 2},
                                                     {{2, 1131}, 5 + 1},
                                                     {{2, DEMO_KI_SITE}, 2},
                                                     {{2, DEMO_ORE_SITE}, 2},
                                                     {{2, DEMO_VILLAGE}, 2}};
    // Comparing whole maps also catches extras: a unit of an unlisted id, or on the wrong team,
    // adds a key and fails. In the sums 1 + 3, the 1 is the camp's own fighter, so it falls on
    // tribes[0] for team 0 and on tribes[1] for team 1.
    EXPECT_EQ(counts, want);
    // The 5 is the camp: three workers, one fighter and the command centre. The group adds 3 + 3 +
    // 2 = 8, which makes the 13 units listed for team 0 above.
    EXPECT_EQ(Team_At(0)->count, 5 + DEMO_GROUP_SIZE);
    // Sum of the neutral rows above: 1 + 1 + 2 + 6 + 2 + 2 + 2 = 16.
    EXPECT_EQ(Team_At(2)->count, 16);

    // Each start has its own sites and village within reach, and its
    // command centre gives room for the team to grow.
    for (const mapfile::PlayerStart& start : Demo_Map_File().starts) {
        const i16 at[3] = {start.x, start.y, 0};
        SCOPED_TRACE(testing::Message() << "start " << at[0] << "," << at[1]);
        K2Object* ki = TeamRecord::FindKiSiteNear(at);
        K2Object* ore = TeamRecord::FindOreSiteNear(at);
        K2Object* village = TeamRecord::FindVillageNear(at);
        // Stops here if a search found nothing, because the lines below dereference all three.
        ASSERT_TRUE(ki && ore && village);
        EXPECT_EQ(ki->GetTeam(), 2);
        EXPECT_EQ(ore->GetTeam(), 2);
        EXPECT_EQ(village->GetTeam(), 2);
    }
    // Team 0 owns exactly one command centre, so its capacity equals what a single centre gives.
    EXPECT_EQ(Team_At(0)->GetLimit(LIMIT_POPULATION_CAPACITY), DEMO_CENTRE_POPULATION);
}

// The skirmish's map list offers every map of the demo's map folder; the
// maps can be played on their own settings, each start of the kind, nation
// and team its set-up gives (the last start is the neutral team's).
TEST_F(DemoBattle, EveryMapOfTheMapFolderIsOfferedWithItsStarts) {
    Copy_Demo_Installation(".");
    ASSERT_NE(Open_Pack("res"), 0);
    ASSERT_EQ(LoadDataFile(), 1);
    std::vector<std::string> maps;
    // The campaign's stage maps lie in a folder of their own.
    for (const auto& e : std::filesystem::directory_iterator(DEMO_MAP_FOLDER))
        if (e.is_regular_file())
            maps.push_back(std::string(DEMO_MAP_FOLDER) + "/" + e.path().filename().string());
    // A directory iterator yields entries in no fixed order, so the names are sorted before the
    // comparison; the expected list has to be in sorted order too.
    std::sort(maps.begin(), maps.end());
    EXPECT_EQ(maps,
              (std::vector<std::string>{DEMO_MAP, DEMO_FIELD_MAP, DEMO_MISSION_MAP, DEMO_NET4_MAP,
                                        DEMO_PLAY_MAP, DEMO_QUAD_MAP, DEMO_SHOP_MAP}));
    for (const std::string& map : maps) EXPECT_EQ(Check_Map_File(map.c_str()), 1) << map;
    // The campaign's stages lie in a folder of their own, which the list
    // leaves out; each passes the same check.
    int stages = 0;
    for (const auto& e : std::filesystem::directory_iterator(DEMO_CAMPAIGN_FOLDER)) {
        const std::string stage =
            std::string(DEMO_CAMPAIGN_FOLDER) + "/" + e.path().filename().string();
        EXPECT_EQ(Check_Map_File(stage.c_str()), 1) << stage;
        ++stages;
    }
    // Without this count an empty folder or a missing stage would pass, as the loop checks just
    // the files it finds.
    EXPECT_EQ(stages, DEMO_CAMPAIGNS * DEMO_STAGES);

    constexpr i32 PLAYER = 0, COMPUTER = 1;
    // The three lists run in parallel, one entry per start, with the neutral start left out. In
    // DEMO_FIELD_MAP, start 1 is a computer of nation 2 in group 2, against starts 0 and 2 in
    // group 1.
    const struct {
        const char* map;
        std::vector<i32> kinds, nations, teams;
    } cases[] = {
        {DEMO_MAP, {PLAYER, PLAYER}, {4, 2}, {0, 0}},
        {DEMO_MISSION_MAP, {PLAYER, COMPUTER}, {4, 2}, {0, 0}},
        {DEMO_PLAY_MAP, {PLAYER, PLAYER}, {4, 2}, {0, 0}},
        {DEMO_SHOP_MAP, {PLAYER, PLAYER}, {4, 2}, {0, 0}},
        {DEMO_FIELD_MAP, {PLAYER, COMPUTER, PLAYER}, {4, 2, 0}, {1, 2, 1}},
        {DEMO_QUAD_MAP, {PLAYER, COMPUTER, COMPUTER, COMPUTER}, {4, 2, 0, 4}, {0, 0, 0, 0}},
        {DEMO_NET4_MAP, {PLAYER, PLAYER, PLAYER, PLAYER}, {4, 2, 0, 4}, {1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        // The tables read below are globals shared by all cases, so each map goes through these
        // calls before its values are compared.
        ASSERT_EQ(Check_Map_File(c.map), 1);
        EXPECT_EQ(Map_SupportsMapSetting(c.map), 1);
        // One more than the listed starts, for the neutral team: three kinds in DEMO_FIELD_MAP
        // mean a count of 4. Asserted, since the loop below indexes the tables by start.
        ASSERT_EQ(Map_Start_Section->playerCount, static_cast<i32>(c.kinds.size()) + 1);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // The unary plus promotes a narrow integer to int, so a failure prints a number and
            // not a character.
            EXPECT_EQ(+Map_Team_Setup[i].computer, c.kinds[i]) << "start " << i;
            EXPECT_EQ(+Map_Team_Setup[i].nation, c.nations[i]) << "start " << i;
            EXPECT_EQ(Team_Setup_Table[i].allianceGroup, c.teams[i]) << "start " << i;
        }
    }
}

}  // namespace
