// A joined machine's network start on the demo installation, with the real
// team slots, teams and machines: the host's set-up message (built by the
// writer) makes one team per player and the neutral team, the local
// player's team is this machine's, and every machine starts at the delay.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ai/team/team_slots.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "netgame/machine/net_machine.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_start.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/formats/net_message_writer.h"

namespace {

// Packs a nine-slot game set-up into message bytes, hands them to Net_Receive_Game_Setup inside a
// running demo battle and prints what the start leaves behind: its result, the counts, the seed,
// the teams and the delay. In_Battle returns those prints as text, which the checks search. Game
// info, team slots and network session are shared globals, so they are reset before the message
// goes in. STAMP travels as the game stamp and is expected back as the seed 7e57.
constexpr u32 STAMP = 0x7E57;
// Stands both in slot 1 of the message and in the session's localPlayerId; the two must match for
// team 1 to come out as the local one.
constexpr i32 JOINED = 502;

std::vector<u8> Setup_Message() {
    NetGameSetup s{};
    s.gameStamp = STAMP;
    const u32 states[9] = {4, 4, 3, 4, 2, 2, 2, 2, 0};
    const u32 ids[9] = {501, JOINED, 0, 503};
    const u32 factions[9] = {1, 6, 3, 4};
    // Slot 3 has the 9 here, and its team is the one expected to be an observer.
    const u32 teams[9] = {1, 2, 1, 9};
    for (i32 i = 0; i < 9; ++i) {
        s.state[i] = states[i];
        s.playerId[i] = ids[i];
        s.faction[i] = factions[i];
        s.team[i] = teams[i];
        s.colour[i] = i < 4 ? static_cast<u32>(i) : 8;
    }
    s.speed = 180;
    s.latency = 120;
    ByteWriter payload;
    Write_Game_Setup_Payload(payload, s);
    return Net_Message(Net_Header_For(NETMSG_GAME_SETUP, NET_FIXED_STAMP), payload);
}

class NetStartBattle : public DemoBattleFixture {};

TEST_F(NetStartBattle, AJoinedMachineMakesTheHostsTeamsOnTheDemo) {
    const std::string out = In_Battle([](Sim_Battle&) {
        GameInfoManager* g = GetGameInfoManager();
        g->DeleteAll();
        g->Reset();
        g->gameType = GAME_NETWORK;
        g->subType = 0;
        TeamSlots_Reset();
        NetReset();
        // Filled after NetReset, so that nothing it resets can undo these values.
        Net_Session.transport = TRANSPORT_UDP;
        Net_Session.host = 0;
        Net_Session.localPlayerId = JOINED;
        std::snprintf(Get_Net_Game_Settings()->mapPath, NET_MAP_TEXT_SIZE, "DEMO.MAP");
        const std::vector<u8> m = Setup_Message();
        std::printf("start %d\n", Net_Receive_Game_Setup(m.data(), static_cast<i32>(m.size())));
        std::printf("teams %d machines %d seed %x\n", g->teamCount, g->machineCount,
                    Battle_Hooks.networkSeed());
        for (i32 i = 0; i < g->teamCount; ++i) {
            // A machine of another type casts to null and prints frame 0, so frame 16 shows both a
            // NetMachine and its start at the delay.
            const auto* machine = dynamic_cast<NetMachine*>(g->machines[i]);
            std::printf("team %d kind %d computer %d observer %d local %d frame %u\n", i,
                        g->teams[i]->Kind(), g->teams[i]->IsComputer(), g->teams[i]->IsObserver(),
                        g->teams[i] == g->localTeam ? 1 : 0, machine ? machine->frameCount : 0u);
        }
        std::printf("delay %u\n", Net_Session.netDelay);
    });
    // Speed 180: 30 frames a second; latency 120 over UDP: 16 x 30 / 30.
    EXPECT_NE(out.find("start 1\nteams 5 machines 5 seed 7e57\n"), std::string::npos) << out;
    EXPECT_NE(out.find("team 0 kind 1 computer 0 observer 0 local 0 frame 16\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("team 1 kind 2 computer 0 observer 0 local 1 frame 16\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("team 2 kind 0 computer 1 observer 0 local 0 frame 16\n"), std::string::npos)
        << out;
    // The searched text stops before the local flag and the frame, which stay unchecked for the
    // last two teams.
    EXPECT_NE(out.find("team 3 kind 3 computer 0 observer 1"), std::string::npos) << out;
    EXPECT_NE(out.find("team 4 kind 3 computer 1"), std::string::npos) << "the neutral team";
    EXPECT_NE(out.find("delay 16\n"), std::string::npos) << out;
}

}  // namespace
