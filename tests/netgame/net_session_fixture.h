// A network game for the session tests: the game information in network
// mode, the session's hooks installed and reset, the frame counter at 10,
// and machines made from team slots (remote humans are live, the local
// player and computer players closed). Fatal reports throw, or end a child
// process with their code and text on standard error.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/game_reset.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_install.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "platform/net_socket.h"
#include "tests/support/child_process.h"
#include "tests/support/fatal_stop.h"
#include "world/map/team_setup.h"

namespace net_test {

constexpr i32 LOCAL_ID = 501;
constexpr u32 GAME_STAMP = 0x5A5A1234;

// The code and text of the fatal report body stops with, in a child.
inline std::string Fatal_In_Child(const std::function<void()>& body) {
    const ChildResult r = Run_In_Child([&] {
        System_Error_Msg_Hook = [](i32 code) {
            std::fprintf(stderr, "fatal %d: %s", code, SystemErrorText);
            std::fflush(stderr);
            std::_Exit(3);
        };
        body();
        std::_Exit(0);
    });
    return r.exited && r.status == 3 ? r.err : "no fatal report";
}

class NetGame : public ::testing::Test {
  protected:
    void SetUp() override {
        savedMachine = Machine_Hooks;
        savedCommand = Net_Command_Hooks;
        savedBattle = Battle_Hooks;
        savedShell = Shell_Hooks;
        if (!GetGameInfoManager()) CreateGameInfoManager();
        gim = GetGameInfoManager();
        gim->DeleteAll();
        gim->Reset();
        gim->gameType = GAME_NETWORK;
        Machine_Hooks = {};
        Install_Net_Session();
        Net_Session = {};
        NetReset();
        Net_Session.localPlayerId = LOCAL_ID;
        Net_Session.gameStamp = GAME_STAMP;
        GameTick = 10;
        System_Error_Msg_Hook = test_support::Throw_Fatal;
    }
    void TearDown() override {
        NetCloseSocket();
        gim->DeleteAll();
        DeleteGameInfoManager();
        Net_Session = {};
        NetReset();
        GameTick = 0;
        Machine_Hooks = savedMachine;
        Net_Command_Hooks = savedCommand;
        Battle_Hooks = savedBattle;
        Shell_Hooks = savedShell;
        Net_Message_Source = {};
    }

    // The machine of the next number: the local player's, a remote human's
    // or a computer player's.
    NetMachine* Add_Machine(i32 playerId, bool computer = false) {
        MakeTeamInfo t{};
        t.teamNumber = gim->machineCount;
        t.playerId = playerId;
        t.computer = computer ? 1 : 0;
        return new NetMachine(t);
    }

    // A command block of one void list due at tick.
    static std::vector<u8> Void_Block(i32 tick) {
        u8 list[CMD_LIST_ROOM];
        CmdList_SetVoid(list);
        Poke_I32(list + CMD_LIST_TICK, tick);
        std::vector<u8> m(NET_MESSAGE_SIZE);
        m.resize(static_cast<size_t>(NetMakeCommandData(list, 1, m.data())));
        return m;
    }

    GameInfoManager* gim = nullptr;

  private:
    MachineHooks savedMachine;
    NetCommandHooks savedCommand;
    BattleHooks savedBattle;
    ShellHooks savedShell;
};

}  // namespace net_test
