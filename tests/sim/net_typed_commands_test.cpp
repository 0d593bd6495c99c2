// The typed commands 2002 and 2003 change every team or the game's rules,
// and in a network game the chat bar refuses to type them: a block from
// another machine that carries them anyway changes nothing of the shared
// state on the demo battle, ki, delay and digest alike.
#include <cstdio>
#include <string>

#include "ai/team/team.h"
#include "control/command/cmd_list.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/net_machine.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_start.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/formats/net_message_writer.h"

namespace {

// Starts a two-player network game with this machine as the joined one, then runs four command
// lists on the host's machine object, as if they had arrived from it. Start_Network_Game has to
// succeed first, because Run_From_Host needs the machines it makes. Ki, network delay and state
// digest are taken before and after the lists and must agree.
constexpr i32 TYPED_HOST = 601;
constexpr i32 TYPED_JOINED = 602;
constexpr i32 CHEAT_SET = 2002;
constexpr i32 CHEAT_SHOW = 2003;
constexpr i32 CHEAT_KI = 3;
constexpr i32 CHEAT_ORE = 4;
constexpr i32 CHEAT_DELAY = 7;

// Two human players, the host on machine 0; this machine joined.
bool Start_Network_Game() {
    GameInfoManager* g = GetGameInfoManager();
    g->DeleteAll();
    g->Reset();
    g->gameType = GAME_NETWORK;
    g->subType = 0;
    TeamSlots_Reset();
    NetReset();
    Net_Session.transport = TRANSPORT_UDP;
    Net_Session.host = 0;
    Net_Session.localPlayerId = TYPED_JOINED;
    std::snprintf(Get_Net_Game_Settings()->mapPath, NET_MAP_TEXT_SIZE, "DEMO.MAP");
    NetGameSetup s{};
    s.gameStamp = 0x7E57;
    for (i32 i = 0; i < 9; ++i) {
        // Slots 0 and 1 hold the players; the other seven get state 2 and player id 0. With the
        // neutral team that makes the expected 3 teams.
        s.state[i] = i < 2 ? 4 : 2;
        s.playerId[i] = i == 0 ? TYPED_HOST : i == 1 ? TYPED_JOINED : 0;
        s.faction[i] = i == 0 ? 1 : i == 1 ? 6 : 0;
        s.team[i] = i < 2 ? static_cast<u32>(1 + i) : 0;
        s.colour[i] = i < 2 ? static_cast<u32>(i) : 8;
    }
    s.speed = 180;
    s.latency = 120;
    ByteWriter payload;
    Write_Game_Setup_Payload(payload, s);
    const std::vector<u8> m =
        Net_Message(Net_Header_For(NETMSG_GAME_SETUP, NET_FIXED_STAMP), payload);
    const i32 started = Net_Receive_Game_Setup(m.data(), static_cast<i32>(m.size()));
    std::printf("start %d teams %d\n", started, g->teamCount);
    // False if the start failed or either team is missing, so the caller never reads ki through a
    // null team.
    return started && Team_At(0) && Team_At(1);
}

// The host's list of one typed command, as its block would carry it.
void Run_From_Host(i32 code, i32 actor, i32 selector, i32 value) {
    Cmd c{};
    c.code = code;
    c.team = 0;
    // Due at the current tick, since the test runs no further one.
    c.executeTick = static_cast<i32>(GameTick);
    c.unit = actor;
    c.param1 = selector;
    c.param2 = value;
    u8 list[CMD_LIST_ROOM] = {};
    Cmd2CmdList(&c, list, 1);
    auto* host = dynamic_cast<NetMachine*>(GetGameInfoManager()->machines[0]);
    // The 1 shows that machine 0 exists and is not local; otherwise the test would say nothing
    // about a peer's commands.
    std::printf("host remote %d\n", host && !host->IsLocal() ? 1 : 0);
    if (host) host->ExecuteCommandList(list);
}

class NetTypedCommands : public DemoBattleFixture {};

TEST_F(NetTypedCommands, APeersBlockWithTypedCommandsChangesNothing) {
    const std::string out = In_Battle([](Sim_Battle&) {
        // Leaving here prints no ki line, so the ASSERT on the first one fails and the test cannot
        // pass with nothing run.
        if (!Start_Network_Game()) return;
        // Taken after the set-up so that its changes do not count. No tick runs before the second
        // digest, so a difference would come from the lists.
        const u64 before = Hash_Game_State();
        const u32 delay = Net_Session.netDelay;
        std::printf("ki %d %d\n", Team_At(0)->GetKi(), Team_At(1)->GetKi());
        Run_From_Host(CHEAT_SET, CHEAT_KI, 0, 99999);
        Run_From_Host(CHEAT_SET, CHEAT_ORE, 0, 99999);
        // The same speed, latency and transport give a delay of 16 in the network start test, so a
        // 3 that took effect would show.
        Run_From_Host(CHEAT_SET, CHEAT_DELAY, 0, 3);
        Run_From_Host(CHEAT_SHOW, CHEAT_KI, 0, 0);
        std::printf("ki %d %d\n", Team_At(0)->GetKi(), Team_At(1)->GetKi());
        std::printf("delay same %d\n", Net_Session.netDelay == delay ? 1 : 0);
        std::printf("digest same %d\n", Hash_Game_State() == before ? 1 : 0);
    });
    EXPECT_NE(out.find("start 1 teams 3\n"), std::string::npos) << out;
    EXPECT_NE(out.find("host remote 1\n"), std::string::npos) << out;
    const auto first = out.find("ki ");
    // Without this stop, a missing line would leave npos as the start for substr, which throws.
    ASSERT_NE(first, std::string::npos) << out;
    const auto second = out.find("ki ", first + 1);
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_EQ(out.substr(first, out.find('\n', first) - first),
              out.substr(second, out.find('\n', second) - second));
    EXPECT_NE(out.find("delay same 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("digest same 1\n"), std::string::npos) << out;
}

}  // namespace
