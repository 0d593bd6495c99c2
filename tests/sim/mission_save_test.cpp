// A mission saved mid-countdown, after its reinforcements came and a script
// variable changed, goes on after a load as the unbroken run: the
// reinforcements do not come again, the variable keeps its value and the
// countdown neither reads 0 nor gets a second hook.
#include <cstdio>
#include <fstream>
#include <string>

#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger_data.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_state.h"
#include "tests/sim/mission_trigger_battle.h"
#include "tests/sim/save_run.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/sav_writer.h"

using namespace mission_test;

namespace {

constexpr std::int32_t COUNTDOWN = 300;
constexpr std::uint32_t MISSION_BLOCK = 3000;

i32 Units_Of(i32 team, i32 id) {
    i32 n = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && InstTbl[i]->IsUnit() && InstTbl[i]->GetTeam() == team &&
            InstTbl[i]->ID() == id)
            ++n;
    return n;
}

std::vector<mapfile::Trigger> Mission() {
    const std::int32_t fighter = Demo_Tribes()[0].fighter;
    mapfile::Trigger start = After_Seconds(0, 13001, COUNTDOWN);
    // Fires at every event once due: the count is used up by the first.
    mapfile::Trigger reinforce = After_Seconds(3, 11001, 0, WEST_CAMP, fighter);
    reinforce.fireCount = -1;
    reinforce.actionLocation2 = EAST_CAMP;
    reinforce.actionCount = 2;
    mapfile::Trigger count = After_Seconds(3, 4001, 0, 0, 5);
    // Team 1 wins (team 0 loses) when the countdown reads 0.
    mapfile::Trigger lose;
    lose.condition = 205;
    lose.comparison = EQUAL;
    lose.value = 0;
    lose.action = 2001;
    lose.actionPlayer = 1;
    return {start, reinforce, count, lose};
}

TEST(MissionSave, ALoadedMissionGoesOnAsTheUnbrokenOne) {
    save_run::SaveRun run;
    run.saveTick = 240;
    run.endTick = 420;
    run.install = [](const std::string& data) { ASSERT_TRUE(Install_Mission(data, Mission())); };
    run.atSave = [] {
        // Mid-countdown, after the reinforcement and the variable change.
        const bool ready = Countdown_Get() > 0 && Countdown_Get() < COUNTDOWN &&
                           Trigger_Variables[0] == 5 && Trigger_Table[1].actionCount == 0;
        return ready ? 0 : 4;
    };
    run.report = [] {
        char text[96];
        std::snprintf(text, sizeof text, " state %d countdown %d variable %d fighters %d",
                      GameLoopState, Countdown_Get(), Trigger_Variables[0],
                      Units_Of(0, Demo_Tribes()[0].fighter));
        return std::string(text);
    };
    run.seedName = "mission_countdown_mid.sav";
    const std::string out = save_run::Expect_Loaded_Battle_Goes_On(run);
    int state = -1, countdown = -1, variable = -1, fighters = -1;
    ASSERT_EQ(std::sscanf(out.c_str(), "%*s state %d countdown %d variable %d fighters %d", &state,
                          &countdown, &variable, &fighters),
              4)
        << out;
    EXPECT_EQ(state, LOOP_NEW_GAME) << "the countdown has not run out";
    EXPECT_GT(countdown, 0);
    EXPECT_EQ(variable, 5);
}

}  // namespace

namespace {

std::string Script_State() {
    char text[96];
    std::snprintf(text, sizeof text, "countdown %d variable %d count %d hooked %d", Countdown_Get(),
                  Trigger_Variables[0], Trigger_Table[1].actionCount, Countdown_Hook ? 1 : 0);
    return text;
}

constexpr u32 SCRIPT_SAVE_TICK = 240;

// What the mission's script held when saved.
std::string Script_Saved_State;

// The mission saved mid-countdown, then loaded from the altered bytes:
// what the loaded script holds, or "refused".
std::string Load_Altered(const std::string& data,
                         void (*alter)(std::string& file, const SavEntry& block)) {
    const std::string saved = data + "/mid.sav";
    ChildResult first = Run_In_Child([&] {
        Sim_Battle battle;
        if (!battle.Begin(Demo_Battle_Options(data), stderr)) std::_Exit(2);
        std::size_t next = 0;
        while (GameTick < SCRIPT_SAVE_TICK) battle.Tick({}, &next);
        std::printf("%s", Script_State().c_str());
        std::fflush(stdout);
        std::_Exit(battle.Save(saved) ? 0 : 3);
    });
    EXPECT_TRUE(first.exited && first.status == 0) << first.status << first.err;
    Script_Saved_State = first.out;
    std::string file = Whole_File(saved);
    alter(file, Sav_Read_Entry(file, MISSION_BLOCK));
    const std::string altered = data + "/altered.sav";
    std::ofstream(altered, std::ios::binary) << file;
    u32 state = 0, seed = 0;
    EXPECT_TRUE(Read_Sim_Rng(saved, &state, &seed) && Write_Sim_Rng(altered, state, seed));
    ChildResult second = Run_In_Child([&] {
        SimOptions options = Demo_Battle_Options(data);
        options.load = altered;
        Sim_Battle battle;
        if (!battle.Begin(options, stderr)) {
            std::printf("refused");
        } else {
            std::printf("%s", Script_State().c_str());
        }
        std::fflush(stdout);
        std::_Exit(0);
    });
    EXPECT_TRUE(second.exited && second.status == 0) << second.status << second.err;
    return second.out;
}

TEST(MissionSave, ASaveWithoutTheScriptsBlockLoadsWithTheMapsScriptAndABadOneIsRefused) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    ASSERT_TRUE(Install_Mission(dir.file("demo"), Mission()));
    EXPECT_EQ(Load_Altered(dir.file("demo"), [](std::string&, const SavEntry&) {}),
              Script_Saved_State);
    EXPECT_NE(Script_Saved_State.find("variable 5 count 0 hooked 1"), std::string::npos)
        << Script_Saved_State;
    // An older save: the map's counts, the variables at 0, no countdown.
    EXPECT_EQ(Load_Altered(dir.file("demo"),
                           [](std::string& file, const SavEntry&) {
                               const std::size_t entry = 268 + 8 * (MISSION_BLOCK / 1000);
                               Sav_Patch_U32(file, entry, 0);
                               Sav_Patch_U32(file, entry + 4, 0);
                           }),
              "countdown 0 variable 0 count 2 hooked 0");
    // The countdown's active flag, second of its three words, out of range.
    EXPECT_EQ(Load_Altered(dir.file("demo"),
                           [](std::string& file, const SavEntry& block) {
                               Sav_Patch_U32(file, block.offset + block.length - 8, 2);
                           }),
              "refused");
}

}  // namespace
