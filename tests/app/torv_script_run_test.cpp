// The test aid of headless runs on a skirmish of the game on NET4.MAP,
// started from the main menu by a key script: Enter on the set-up room
// repeated each second until the battle starts; the demo's orders given at
// their ticks for the local team only (team 0's first order reaches its
// unit, no other team's does); the desync removes the next team's first
// unit before the pass of its tick, once, telling it as torv-sim does; the
// digests file holds a line for every tick run, each the digest of that
// tick's shared state, then the result and the teams once the battle is
// decided, and nothing past them; a close request on the game-over screen
// ends the game.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "control/orders/unit_issuers.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/room/room_controls.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/room/local_room_screen.h"
#include "sim/play_script.h"
#include "sim/sim_state_hash.h"
#include "tests/app/app_support.h"
#include "tests/app/net_machines.h"
#include "tests/app/torv_play_runs.h"
#include "tools/demo/demo_net4_map.h"

namespace script_run {

constexpr i32 PICK_COM = 1;
constexpr u32 DESYNC_TICK = 100;
constexpr u32 DIGEST_SHOWN_TICK = 60;
constexpr u32 ENEMIES_GONE_TICK = 170;
constexpr i32 NET4_LIST_ENTRY = 4;  // DEMO, FIELD, MISSION, NET4
constexpr i32 NEXT_TEAM = 1;

ShellHookFn realTick = nullptr;
Cmd firstOrder{};
Cmd otherTeamOrder{};

i32 Live_Units_Of(i32 team) {
    i32 live = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = InstTbl[i];
        live += o && o->IsUnit() && o->GetTeam() == team && o->GetLifeState() != LIFE_DEAD;
    }
    return live;
}

void Print_Order_Of(i32 unit) {
    K2Object* o = unit >= 0 && unit < _gMaxInstances ? InstTbl[unit] : nullptr;
    Cmd c{};
    if (o && o->GetOrder(&c))
        std::printf("tick %u unit %d order %d target %d\n", GameTick, unit, c.code, c.param1);
    else
        std::printf("tick %u unit %d no order\n", GameTick, unit);
}

// What the test reads of the battle, after each tick's pass (before the
// script's orders of the tick are given).
i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (GameTick == static_cast<u32>(firstOrder.executeTick) + 2) {
        Print_Order_Of(firstOrder.unit);
        Print_Order_Of(otherTeamOrder.unit);
    }
    if (GameTick == DESYNC_TICK - 1 || GameTick == DESYNC_TICK)
        std::printf("tick %u team %d live %d\n", GameTick, NEXT_TEAM, Live_Units_Of(NEXT_TEAM));
    if (GameTick == DIGEST_SHOWN_TICK)
        std::printf("digest %u %016llx\n", GameTick,
                    static_cast<unsigned long long>(Hash_Game_State()));
    // The computer players' units are removed as the desync removes one,
    // which their teams' groups follow.
    if (GameTick == ENEMIES_GONE_TICK)
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (K2Object* o = InstTbl[i];
                o && o->IsUnit() && o->GetTeam() != 0 && o->GetTeam() < DEMO_NET4_TEAMS)
                DestroyUnitByIndex(i);
    return r;
}

std::vector<KeyScriptStep> Skirmish_Script(const std::vector<Cmd>& orders) {
    std::vector<KeyScriptStep> s = {
        Script_Key(SCREEN_MAIN_MENU, app_test::USB_F4, 300),
        Script_Control(SCREEN_SKIRMISH, ID_CONNECT_LIST, NET4_LIST_ENTRY, 300),
        Script_Key(SCREEN_SKIRMISH, app_test::USB_ENTER, 300),
    };
    for (u16 row = 1; row < DEMO_NET4_TEAMS; ++row) {
        s.push_back(Script_Control(SCREEN_LOCAL_ROOM, ID_ROW_PLAYER + row, 0, 300));
        s.push_back(Script_Entry(SCREEN_LOCAL_ROOM, PICK_COM, 300));
    }
    s.push_back(Script_Repeat(Script_Key(SCREEN_LOCAL_ROOM, app_test::USB_ENTER, 300)));
    for (const Cmd& c : orders) s.push_back(Script_Order(c));
    s.push_back(Script_Desync(DESYNC_TICK));
    s.push_back(Script_Close(PANEL_GAME_OVER, 300));
    return s;
}

int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++n;
    return n;
}

TEST(TorvScriptRun, ASkirmishTakesItsOrdersDesyncAndCloseAndWritesItsDigests) {
    std::vector<Cmd> orders;
    for (const Cmd& c : Demo_Net4_Orders())
        if (c.executeTick < static_cast<i32>(ENEMIES_GONE_TICK)) orders.push_back(c);
    ASSERT_FALSE(orders.empty());
    firstOrder = orders.front();
    ASSERT_EQ(firstOrder.team, 0);
    for (const Cmd& c : orders)
        if (c.team != 0 && c.executeTick == firstOrder.executeTick) otherTeamOrder = c;
    ASSERT_NE(otherTeamOrder.team, 0);

    app_test::TorvRuns runs;
    const std::string digests = runs.file("skirmish.digests");
    const ChildResult r = runs.Run_Inside("skirmish",
                                          [&] {
                                              Install_Torv_Hooks();
                                              app_test::Install_Fast_Game();
                                              realTick = Shell_Hooks.Battle_Tick_Done;
                                              Shell_Hooks.Battle_Tick_Done = Watch_Tick;
                                              Play_Script_Begin(Skirmish_Script(orders));
                                          },
                                          {{"TORV_DIGESTS", digests}});
    ASSERT_TRUE(r.exited) << r.out << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("exit 0\n"), std::string::npos) << "the close request ends the game";

    // The local team's order reached its unit; another team's was not given.
    const std::string tick = "tick " + std::to_string(firstOrder.executeTick + 2);
    EXPECT_NE(r.out.find(tick + " unit " + std::to_string(firstOrder.unit) + " order " +
                         std::to_string(firstOrder.code) + " target " +
                         std::to_string(firstOrder.param1) + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find(tick + " unit " + std::to_string(otherTeamOrder.unit) + " order " +
                         std::to_string(otherTeamOrder.code) + " target " +
                         std::to_string(otherTeamOrder.param1) + "\n"),
              std::string::npos)
        << r.out;

    // The desync: one unit fewer of the next team at its tick, told once.
    int before = -1, after = -1;
    const std::string d = std::to_string(DESYNC_TICK);
    const std::size_t b = r.out.find("tick " + std::to_string(DESYNC_TICK - 1) + " team 1 live");
    const std::size_t a = r.out.find("tick " + d + " team 1 live");
    ASSERT_TRUE(b != std::string::npos && a != std::string::npos) << r.out;
    std::sscanf(r.out.c_str() + b, "tick %*u team %*d live %d", &before);
    std::sscanf(r.out.c_str() + a, "tick %*u team %*d live %d", &after);
    EXPECT_EQ(after, before - 1);
    EXPECT_EQ(Count(r.err, "torv: tick " + d + ": unit "), 1) << r.err;
    EXPECT_EQ(Count(r.err, "removed on this machine only"), 1) << r.err;

    // The digests: every tick from the first, the shown tick's the state's
    // digest, then the result and the teams, nothing after.
    const std::string text = Whole_File(digests);
    const net_machines::Printed printed = net_machines::Read_Printed(text);
    ASSERT_FALSE(printed.digests.empty()) << text;
    EXPECT_EQ(printed.digests.begin()->first, 1u);
    EXPECT_EQ(printed.digests.rbegin()->first, printed.digests.size());
    EXPECT_GE(printed.digests.rbegin()->first, ENEMIES_GONE_TICK);
    char shown[24] = {};
    const std::size_t at = r.out.find("digest " + std::to_string(DIGEST_SHOWN_TICK) + " ");
    ASSERT_NE(at, std::string::npos) << r.out;
    std::sscanf(r.out.c_str() + at, "digest %*u %20s", shown);
    EXPECT_EQ(printed.digests.at(DIGEST_SHOWN_TICK), shown);
    EXPECT_EQ(printed.Result(), "result 6 1") << text;
    const std::size_t result = text.find("result ");
    ASSERT_NE(result, std::string::npos) << text;
    EXPECT_NE(text.find("team 0: ", result), std::string::npos) << text;
    for (std::size_t line = text.find('\n', result); line + 1 < text.size();
         line = text.find('\n', line + 1))
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(text[line + 1])))
            << "a digest after the result:\n"
            << text.substr(result);
}

}  // namespace script_run
