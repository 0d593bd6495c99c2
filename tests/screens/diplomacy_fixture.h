// The diplomacy panels over a started network game: the in-game panels'
// fixture with teams made from network slots (the local player's team 0 and
// the other players'), their names and network slots, the panels
// registered, the message lines read back, and every command the local
// player issues caught as the lists that go to the other machines.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "ai/team/team_slots.h"
#include "control/command/cmd_list.h"
#include "control/command/net_commands.h"
#include "control/message/message_lines.h"
#include "control/select/issue_commands.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_players.h"
#include "core/shell/net_calls.h"
#include "netgame/machine/machine_commands.h"
#include "netgame/machine/machine_hooks.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_start.h"
#include "platform/clock.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "tests/screens/ingame_fixture.h"
#include "tools/demo/demo_diplomacy.h"
#include "units/unit/hero_fight.h"

namespace diplomacytest {

inline std::vector<Cmd> g_sent;
constexpr i32 DIPLO_LOCAL_ID = 100;
constexpr u32 DIPLO_CLOCK_START = 100000;
constexpr u32 DIPLO_CLICK_GAP = 1000;
constexpr i16 DIPLO_ESCAPE = 1;
constexpr i16 DIPLO_ENTER = 28;
// Keys 1 to 6.
constexpr i16 DIPLO_KEY(i32 n) {
    return static_cast<i16>(SCAN_DIGIT_1 + n - 1);
}

// The panels' texts, and the duel answers' messages, as the demo has them.
inline void Load_Diplomacy_Texts() {
    std::vector<std::pair<i32, std::string>> rows;
    for (const auto& [id, text] : ingametest::Ingame_Texts()) rows.push_back({id, text});
    for (const DemoText& t : Demo_Diplomacy_Texts()) rows.push_back({t.id, t.text});
    for (const auto& [id, text] : std::initializer_list<std::pair<i32, const char*>>{
             {28044, "BUSY"}, {28045, "REFUSED"}, {28048, "PENDING"}, {28090, "ALLIED"}})
        rows.push_back({id, text});
    std::sort(rows.begin(), rows.end());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        errorMsgList[i].id = rows[i].first;
        std::snprintf(errorMsgList[i].text, sizeof errorMsgList[i].text, "%s",
                      rows[i].second.c_str());
    }
    ErrorMsgCount = static_cast<i32>(rows.size());
}

// A player of the game: his name, and whether a computer plays him.
struct Player {
    const char* name;
    i32 computer = 0;
};

class DiplomacyPanels : public ingametest::IngamePanels {
  protected:
    void SetUp() override {
        IngamePanels::SetUp();
        Load_Diplomacy_Texts();
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(256), 1);
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
        battleRunning = 1;
        // Clicks on the driven clock: a second apart, never a double press.
        Platform_Clock_Drive(DIPLO_CLOCK_START);
        savedInfoHooks = Game_Info_Hooks;
        savedNetworkHooks = Network_Hooks;
        savedMachineHooks = Machine_Hooks;
        // The teams get their machines, and the local player's lists are
        // queued on his own.
        Install_Machines();
        Machine_Hooks.localPlayerId = [] { return DIPLO_LOCAL_ID; };
        Install_Diplomacy_Screens();
        Team_Hooks = {};
        Team_Hooks.messageText = GetErrorMsg;
        Team_Hooks.issuePlayerCommand = IssuePlayerCommand;
        Team_Hooks.showMessage = [](const char* text) {
            ShowMessageText(text, MESSAGE_OWNER_SYSTEM);
        };
        g_sent.clear();
        Net_Command_Hooks.sendCommandLists = [](const u8* lists, i32 n) {
            for (i32 i = 0; i < n; ++i) {
                Cmd cmds[CMD_UNPACK_ROOM] = {};
                i32 count = 0;
                if (CmdList2Cmd(cmds, lists + i * CMD_LIST_ROOM, CMD_LIST_ROOM, &count))
                    g_sent.insert(g_sent.end(), cmds, cmds + count);
            }
            return 1;
        };
        ResetMessageLines();
        gHeroFightManager.Reset();
        ResetResourceTransfer();
        Trade_Amounts[0] = Trade_Amounts[1] = 0;
        Net_Session_Switches = NetSessionSwitches{};
        *Get_Net_Game_Settings() = NetGameSettings{};
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = nullptr;
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i]) delete InstTbl[i];
        DeleteGameInfoManager();
        Scheduler_Shutdown();
        Free_Inst_Table();
        Net_Command_Hooks = {};
        Team_Hooks = {};
        Game_Info_Hooks = savedInfoHooks;
        Network_Hooks = savedNetworkHooks;
        Machine_Hooks = savedMachineHooks;
        for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Get_Net_Slot_Table()[i] = NetSlot{};
        Platform_Clock_Release();
        IngamePanels::TearDown();
    }

    // A network game of the players, the first of them the local one; each
    // has a network slot of his name and player id 100 + his team. The
    // neutral team comes last, unless nine players leave it no room.
    static void Network_Game(std::initializer_list<Player> players) {
        GameInfoManager* g = GetGameInfoManager();
        g->gameType = GAME_NETWORK;
        i32 n = 0;
        for (const Player& p : players) {
            MakeTeamInfo s{};
            s.tribe = n % 3;
            s.computer = p.computer;
            s.local = n == 0 ? 1 : 0;
            s.playerId = DIPLO_LOCAL_ID + n;
            s.colour = static_cast<i32>(Player_Colors[n % PLAYER_COLOR_COUNT]);
            s.ki = 200;
            s.ore = 300;
            s.food = 700;
            RegisterTeamSlot(&s);
            NetSlot& slot = Get_Net_Slot_Table()[n % NET_SLOT_COUNT];
            slot.playerId = DIPLO_LOCAL_ID + n;
            std::snprintf(slot.name, sizeof slot.name, "%s", p.name);
            ++n;
        }
        if (n < MAX_TEAMS) RegisterNeutralTeamSlot();
        ASSERT_EQ(CreateTeams(), 1);
        i32 k = 0;
        for (const Player& p : players) {
            TeamRecord* t = Team_At(k++);
            std::snprintf(t->playerName, sizeof t->playerName, "%s", p.name);
        }
        for (i32 i = 0; i < n; ++i)
            for (i32 j = 0; j < n; ++j)
                if (i != j) Team_At(i)->ClearAlly(j);
    }

    // The open board's control of the id.
    static Control* Ctrl(u16 id) {
        Control* board = Main_Board();
        return board ? FindCtrl(board, id) : nullptr;
    }
    // The k-th row button inside a container of the open board.
    static Control* Row_In(u16 container, i32 k) {
        Control* group = Ctrl(container);
        return group ? group->FindChildById(static_cast<u16>(ID_FIRST_ROW + k)) : nullptr;
    }
    // Clicks a control a second after whatever came before.
    static void Pick(const Control* c) {
        Platform_Clock_Advance(DIPLO_CLICK_GAP);
        Click(c);
    }
    // Presses a key and ends the board it closed.
    static void Press(i16 scanCode) {
        Key(scanCode);
        End();
    }
    // The texts of the message lines in use, oldest first.
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (const MessageLine& l : Message_Lines.lines)
            if (l.inUse) out.push_back(l.text);
        return out;
    }
    static i32 Codes_Sent(i32 code) {
        return static_cast<i32>(std::count_if(g_sent.begin(), g_sent.end(),
                                              [code](const Cmd& c) { return c.code == code; }));
    }

    GameInfoHooks savedInfoHooks;
    NetworkHooks savedNetworkHooks;
    MachineHooks savedMachineHooks;
};

}  // namespace diplomacytest
