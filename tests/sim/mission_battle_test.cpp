// The demo's mission (MISSION.MAP) as torv-sim plays it. Its data: ten
// triggers, MISSION.ORD's fighters and target where the script expects
// them; DEMO.MAP carries no trigger. Its runs: MISSION.ORD destroys team
// 1's centre in the east camp and wins long before the countdown runs out,
// its fighters met on the way by the gunships' landing and at the centre by
// its guard, which kills two of them: the losses are counted and the
// reinforcements come. Left without orders team 0 loses when the countdown
// does. Saved mid-countdown and loaded, either battle runs on as the
// unbroken one to the same end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/team/group.h"
#include "ai/trigger/trigger_data.h"
#include "core/instance/instance_table.h"
#include "core/save/state_hash.h"
#include "core/shell/frame_loop.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/save_run.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_mission.h"
#include "tools/demo/demo_trigger.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"

namespace {

constexpr u32 MISSION_COUNTDOWN_TICKS = MISSION_COUNTDOWN * MISSION_TICKS_PER_COUNT;
// The countdown starts at the first periodic event and ends a few after its
// last unit: the runs stop here at the latest.
constexpr u32 MISSION_LAST_TICK = MISSION_COUNTDOWN_TICKS + 4 * MISSION_TICKS_PER_COUNT;
// MISSION.ORD's fighters attack the centre from tick 900 on: mid-countdown,
// the centre hurt, the gunships landed, before the guard's first kill (the
// script's variables and counts are the map's, not the save's).
constexpr u32 MISSION_ATTACK_SAVE_TICK = 1000;
// Without orders: after the gift of ki, ten units before the countdown's
// end (the digests of the ticks after the save are the costly part).
constexpr u32 MISSION_IDLE_SAVE_TICK = MISSION_COUNTDOWN_TICKS - 10 * MISSION_TICKS_PER_COUNT;
constexpr i32 MISSION_VICTORY = 6;
// A command group's kind among the groups of a base.
constexpr i32 COMMAND_GROUP = 2;
constexpr i32 MISSION_DEFEAT = 7;

SimOptions Mission_Options(const std::string& data, const std::string& map) {
    SimOptions options;
    options.data = data;
    options.map = map;
    return options;
}

// The reinforcements the script still holds: its trigger's count, used up
// when they come.
i32 Reinforcements_Left() {
    for (i32 i = 0; i < Trigger_Count; ++i)
        if (Trigger_Table[i].actionCode == demo_trigger::REINFORCE)
            return Trigger_Table[i].actionCount;
    return -1;
}

// Team 1's gunships a landing took into its command group.
i32 Gunships_Landed() {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        if (!o || !o->IsUnit() || o->ID() != DEMO_GUNSHIP || o->GetTeam() != 1) continue;
        auto* g = static_cast<Group*>(o->GetGroupInfo());
        n += g && g->GetGroupType() == COMMAND_GROUP ? 1 : 0;
    }
    return n;
}

// What decided the battle, in the saving and the loading run alike.
std::string Mission_Report() {
    std::ostringstream out;
    out << " decided " << GameTick << ' ' << GameLoopState << ' ' << GameResult << " losses "
        << Trigger_Variables[MISSION_LOSS_VARIABLE] << " reinforcements " << Reinforcements_Left()
        << " landed " << Gunships_Landed();
    return out.str();
}

struct MissionEnd {
    unsigned long long chain = 0;
    u32 tick = 0;
    i32 state = 0, result = 0, losses = 0, reinforcements = 0, landed = 0;
};

bool Parse_End(const std::string& output, MissionEnd* end) {
    std::istringstream in(output);
    std::string word;
    return static_cast<bool>(in >> end->chain >> word >> end->tick >> end->state >> end->result >>
                             word >> end->losses >> word >> end->reinforcements >> word >>
                             end->landed);
}

save_run::SaveRun Mission_Run(u32 saveTick, std::vector<Cmd> orders, const char* seed) {
    save_run::SaveRun run;
    run.map = "MISSION.MAP";
    run.orders = std::move(orders);
    run.saveTick = saveTick;
    run.endTick = MISSION_LAST_TICK;
    run.untilDecided = true;
    run.report = Mission_Report;
    run.seedName = seed;
    return run;
}

// The whole battle in a child: every tick's digest chained, then the end.
std::string Whole_Battle(const std::string& data, const std::vector<Cmd>& orders) {
    ChildResult r = Run_In_Child([&] {
        Sim_Battle battle;
        if (!battle.Begin(Mission_Options(data, "MISSION.MAP"), stderr)) std::_Exit(2);
        std::size_t next = 0;
        StateHash chain;
        while (GameTick < MISSION_LAST_TICK) {
            battle.Tick(orders, &next);
            chain.Add(Hash_Game_State());
            if (Game_Over_Result(GameLoopState, &GameResult)) break;
        }
        std::printf("%llu%s\n", static_cast<unsigned long long>(chain.Value()),
                    Mission_Report().c_str());
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
    return r.out;
}

class MissionData : public ::testing::Test {
  protected:
    void SetUp() override { Copy_Demo_Installation(dir.file("demo")); }
    // The child's output of body run in a new battle on the map.
    template <class F>
    std::string In_Battle(const std::string& map, F body) {
        const std::string data = dir.file("demo");
        ChildResult r = Run_In_Child([&] {
            Sim_Battle battle;
            if (!battle.Begin(Mission_Options(data, map), stderr)) std::_Exit(2);
            body();
            std::fflush(stdout);
            std::_Exit(0);
        });
        EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
        return r.out;
    }
    TempDir dir;
};

TEST_F(MissionData, TheMissionMapCarriesTheScriptAndTheDemoMapNone) {
    const auto count = [] { std::printf("%d %d", Trigger_Count, Location_Count); };
    EXPECT_EQ(In_Battle("MISSION.MAP", count),
              std::to_string(Demo_Mission_Map_File().triggers.triggers.size()) + " 3");
    EXPECT_EQ(In_Battle("DEMO.MAP", count), "0 2");
}

// Each order of MISSION.ORD moves or attacks with a fighter of team 0; the
// attacks go at team 1's command centre, which stands in the east camp
// where the winning trigger looks for it.
TEST_F(MissionData, TheOrdersSendTeam0sFightersAtTeam1sCentreInTheEastCamp) {
    const std::vector<Cmd> orders = Demo_Mission_Orders();
    ASSERT_FALSE(orders.empty());
    const std::string out = In_Battle("MISSION.MAP", [&] {
        const auto& tribes = Demo_Tribes();
        for (const Cmd& c : orders) {
            K2Object* unit = Index2Ptr(c.unit);
            bool fighter = false;
            for (const DemoTribe& t : tribes)
                fighter = fighter || (unit && unit->ID() == t.fighter);
            if (!fighter || unit->GetTeam() != 0) std::printf("unit %d ", c.unit);
            if (c.code == ORDER_MOVE) continue;
            K2Object* target = Index2Ptr(c.param1);
            u32 c1 = 0, c2 = 0;
            Trigger_LocationRect(MISSION_EAST_CAMP, &c1, &c2);
            i16 at[3] = {};
            if (target) target->GetPosition(at);
            const bool inside =
                at[0] >= static_cast<i16>(c1 & 0xFFFF) && at[0] <= static_cast<i16>(c2 & 0xFFFF) &&
                at[1] >= static_cast<i16>(c1 >> 16) && at[1] <= static_cast<i16>(c2 >> 16);
            if (!target || target->ID() != tribes[1].commandCentre || target->GetTeam() != 1 ||
                !inside)
                std::printf("target %d ", c.param1);
        }
    });
    EXPECT_EQ(out, "");
}

TEST(MissionBattle, TheOrdersWinBeforeTheCountdownRunsOutAndALoadGoesOnAlike) {
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(
        Mission_Run(MISSION_ATTACK_SAVE_TICK, Demo_Mission_Orders(), "mission_orders_mid.sav"));
    MissionEnd end;
    ASSERT_TRUE(Parse_End(out, &end)) << out;
    EXPECT_EQ(end.state, MISSION_VICTORY);
    EXPECT_EQ(end.result, 1);
    EXPECT_LT(end.tick, MISSION_COUNTDOWN_TICKS);
    // On the way the script's triggers ran: both gunships landed, the guard
    // killed two fighters (counted), and the reinforcements came.
    EXPECT_EQ(end.landed, MISSION_GUNSHIPS);
    EXPECT_EQ(end.losses, 2);
    EXPECT_EQ(end.reinforcements, 0);
}

TEST(MissionBattle, WithoutOrdersTheCountdownsEndLosesAndALoadGoesOnAlike) {
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(
        Mission_Run(MISSION_IDLE_SAVE_TICK, {}, "mission_idle_mid.sav"));
    MissionEnd end;
    ASSERT_TRUE(Parse_End(out, &end)) << out;
    EXPECT_EQ(end.state, MISSION_DEFEAT);
    EXPECT_EQ(end.result, 0);
    // Nobody entered the east camp: the gunships wait, the reinforcements
    // are still held.
    EXPECT_EQ(end.landed, 0);
    EXPECT_EQ(end.reinforcements, MISSION_REINFORCEMENTS);
    // The countdown's end decides it: 300 periodic events after the first.
    EXPECT_GT(end.tick, MISSION_COUNTDOWN_TICKS - MISSION_TICKS_PER_COUNT);
    EXPECT_LT(end.tick, MISSION_LAST_TICK);
}

TEST(MissionBattle, TwoRunsPrintTheSameDigests) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> orders = Demo_Mission_Orders();
    const std::string first = Whole_Battle(dir.file("demo"), orders);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Whole_Battle(dir.file("demo"), orders), first);
}

}  // namespace
