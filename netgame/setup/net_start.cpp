/*
 * Starts the network side of a battle. The host turns the room's slots and settings into
 * Net_Session.setup and sends it; a joined machine gets that record through
 * Net_Receive_Game_Setup, which stores it and calls NetStartGame itself. From there both take one
 * path: register the teams from Net_Session.gameSlots, set frame rate and delay, then start the
 * sync thread. Storing the set-up and starting from it happen under Net_State_Lock, which the
 * joined path takes twice, so it has to be recursive.
 */
#include "netgame/setup/net_start.h"

#include <cstring>
#include <mutex>

#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/engine_clock.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/receive/net_sync.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_team_hooks.h"
#include "netgame/setup/net_team_register.h"
#include "platform/clock.h"
#include "world/map/map_file.h"

NetSessionSwitches Net_Session_Switches;
NetTeamHooks Net_Team_Hooks;

namespace {

// One less than NET_SLOT_COUNT: the host fills slots 0..7, and the ninth entry of the set-up stays
// zero.
constexpr i32 NET_START_SLOTS = 8;
constexpr i32 SUB_TYPE_MAP_TEAMS = 1;

struct NetSpeedStep {
    i32 highestLevel;
    u32 frameRate;
};
// Must stay in ascending order, since the search takes the first step that is high enough.
constexpr NetSpeedStep NET_SPEED_STEPS[] = {{60, 18}, {120, 24}, {180, 30}};
constexpr u32 FASTEST_FRAME_RATE = 34;

// The address word the set-up carries for a slot: for TCP/IP the link's
// address of the player, else (and while the link does not know the
// player) the slot's own.
u32 Net_Slot_Address(const NetSlot& slot) {
    // 0 doubles as "not known", so a missing hook and an unknown player both fall back to the
    // slot's own bytes.
    u32 a = 0;
    if (Net_Session.transport == TRANSPORT_UDP && Net_Link_Hooks.playerAddress)
        a = Net_Link_Hooks.playerAddress(slot.playerId);
    return a != 0 ? a : Peek_U32(slot.address);
}

void Take_Net_Switches(const NetGameSetup& g) {
    Net_Session_Switches.gameClock = static_cast<i32>(g.gameClock);
    Net_Session_Switches.defeatRule = static_cast<i32>(g.defeatRule);
    Net_Session_Switches.gameType = static_cast<i32>(g.gameType);
}

void Host_Build_Setup() {
    // Seeded before the loop, because the faction picks below draw from GameRandom.
    Game_Srand(timeGetTime());
    NetSlot* room = Get_Net_Slot_Table();
    const NetGameSettings* settings = Get_Net_Game_Settings();
    NetGameSetup& g = Net_Session.setup;
    // Clears what the last game left, its stamp included; Host_Send_Setup sets the new stamp
    // later.
    g = {};
    for (i32 i = 0; i < NET_START_SLOTS; ++i) {
        NetSlot& r = room[i];
        // r refers to the room's own slot, so the resolved faction is written back there as well
        // as into the set-up. Joined machines receive the result and never draw one themselves.
        if (r.faction == FACTION_RANDOM && Net_Team_Hooks.pickAllowedFaction)
            r.faction = Net_Team_Hooks.pickAllowedFaction(r.sidesMask, GameRandom());
        const u32 address = Net_Slot_Address(r);
        // The room's colour number goes out as chosen, duplicates included. Each machine resolves
        // the clashes itself when it registers its teams, and the same input gives the same
        // colours.
        g.colour[i] = static_cast<u32>(r.colour);
        g.playerId[i] = static_cast<u32>(r.playerId);
        g.state[i] = static_cast<u32>(r.state);
        g.address[i] = address;
        std::memcpy(g.node[i], r.node, NET_NODE_SIZE);
        g.port[i] = Net_Link_Hooks.playerPort ? Net_Link_Hooks.playerPort(r.playerId) : 0;
        g.faction[i] = static_cast<u32>(r.faction);
        g.team[i] = static_cast<u32>(r.team);
        NetSlot& s = Net_Session.gameSlots[i];
        s = r;
        // The game slot gets the address that was sent, not the room's, so the host registers the
        // same address as the joined machines.
        Poke_I32(s.address, static_cast<i32>(address));
    }
    g.speed = static_cast<u32>(settings->gameSpeed);
    g.gameClock = static_cast<u32>(settings->options[OPTION_SHOW_GAME_CLOCK]);
    g.defeatRule = static_cast<u32>(settings->options[OPTION_NET_DEFEAT]);
    g.latency = static_cast<u32>(settings->latency);
    g.gameType = static_cast<u32>(settings->gameType);
    Take_Net_Switches(g);
}

void Joined_Take_Setup() {
    const NetGameSetup& g = Net_Session.setup;
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) {
        NetSlot& s = Net_Session.gameSlots[i];
        // Fields that are not copied below, such as the name, stay zero.
        s = {};
        s.colour = static_cast<i32>(g.colour[i]);
        s.state = static_cast<i32>(g.state[i]);
        s.playerId = static_cast<i32>(g.playerId[i]);
        Poke_I32(s.address, static_cast<i32>(g.address[i]));
        std::memcpy(s.node, g.node[i], NET_NODE_SIZE);
        s.faction = static_cast<i32>(g.faction[i]);
        s.team = static_cast<i32>(g.team[i]);
    }
    Take_Net_Switches(g);
    // Comes before Net_Map_Teams_Fit and Register_Net_Teams, which read the map's team records.
    Check_Map_File(Get_Net_Map_Name());
}

i32 Register_Net_Teams(const GameInfoManager& gim) {
    NetSessionState& s = Net_Session;
    const i32 registered =
        gim.subType == SUB_TYPE_MAP_TEAMS
            ? Net_Register_Map_Teams(s.gameSlots, s.setup.port, s.localPlayerId, Get_Net_Map_Name())
            : Net_Register_Slot_Teams(s.gameSlots, s.setup.port, s.localPlayerId);
    if (!registered) return 0;
    // Without a createTeams hook, registration alone counts as success.
    return Net_Team_Hooks.createTeams ? Net_Team_Hooks.createTeams() : 1;
}

void Host_Send_Setup() {
    NetSessionState& s = Net_Session;
    u32 stamp = timeGetTime();
    // 0 is no game's stamp.
    if (stamp == 0) stamp = 1;
    s.gameStamp = stamp;
    // The stamp is kept both in the session, for checking messages, and in the set-up, which
    // carries it to the other machines.
    s.setup.gameStamp = stamp;
    u8 payload[NET_GAME_SETUP_SIZE];
    Write_Net_Game_Setup(s.setup, payload);
    u8 m[NET_MESSAGE_SIZE];
    const i32 length = Make_Netdata(NETMSG_GAME_SETUP, payload, m);
    NetSendGuaranteed(s.localPlayerId, 0, m, length);
}

void Machines_Start_At_Delay() {
    GameInfoManager* g = GetGameInfoManager();
    // Entries that are not a NetMachine are skipped.
    for (i32 i = 0; g && i < g->machineCount; ++i)
        if (auto* m = dynamic_cast<NetMachine*>(g->machines[i]))
            m->SetFrame(Net_Session.netDelay, 0);
}

}  // namespace

// Takes the first step whose highest level is not below speed: 60 gives 18, 61 gives 24, 181
// passes every step and gives 34. A negative level gives 18.
u32 Speed_Level_Frame_Rate(i32 speed) {
    for (const NetSpeedStep& step : NET_SPEED_STEPS)
        if (speed <= step.highestLevel) return step.frameRate;
    return FASTEST_FRAME_RATE;
}

i32 NetStartGame(const NetSession*, i32) {
    GameInfoManager* gim = GetGameInfoManager();
    // A skirmish only needs its switches and leaves before the lock; defeatRule keeps its value.
    if (gim && gim->gameType == GAME_SKIRMISH) {
        const NetGameSettings* g = Get_Local_Game_Settings();
        Net_Session_Switches.gameType = g->gameType;
        Net_Session_Switches.gameClock = g->options[OPTION_SHOW_GAME_CLOCK];
        return 1;
    }
    if (!gim || gim->gameType != GAME_NETWORK) return 1;
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    NetSessionState& s = Net_Session;
    s.sentCount = 0;
    const bool host = s.host != 0;
    if (host) {
        Host_Build_Setup();
    } else {
        Joined_Take_Setup();
        // A human on a computer's start is fatal where the room made the
        // slots; from another machine's message it is a message to refuse.
        if (gim->subType == SUB_TYPE_MAP_TEAMS && !Net_Map_Teams_Fit(s.gameSlots)) return 0;
    }
    // Registration precedes the send, so a host whose map has no team set-up returns 0 without
    // having sent anything.
    if (!Register_Net_Teams(*gim)) return 0;
    if (host) Host_Send_Setup();
    Set_Net_Sync_Flag();
    Set_Frame_Rate(Speed_Level_Frame_Rate(static_cast<i32>(s.setup.speed)));
    Latency_Level_To_Delay(static_cast<i32>(s.setup.latency));
    Machines_Start_At_Delay();
    // Set before the sync thread exists, so that thread finds the game already started.
    s.gameStarted = 1;
    NetStartSyncThread();
    return 1;
}

// Every check runs before the session is touched, and the fields are read into a local copy, so a
// refused message leaves the current set-up as it was. Once stored, the set-up stays even if
// NetStartGame then returns 0.
i32 Net_Receive_Game_Setup(const u8* m, i32 length) {
    if (!m || length != NET_HEADER_SIZE + NET_GAME_SETUP_SIZE) return 0;
    const NetMessageHeader h = Net_Read_Header(m);
    if (h.magic != NET_MAGIC || h.type != NETMSG_GAME_SETUP || h.length != length ||
        !Net_Stamp_Accepted(m, Net_Session.gameStamp))
        return 0;
    NetGameSetup g{};
    // A host replaces stamp 0 with 1 before sending, so 0 cannot come from a proper start.
    if (!Read_Net_Game_Setup(m + NET_HEADER_SIZE, NET_GAME_SETUP_SIZE, &g) || g.gameStamp == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> state(Net_State_Lock);
    Net_Session.setup = g;
    Net_Session.gameStamp = g.gameStamp;
    return NetStartGame(nullptr, 0);
}

// Between games the session forgets its switches, so a skirmish's clock
// does not show in the campaign played after it.
i32 NetReset_Switches(i32) {
    Net_Session_Switches = {};
    return 1;
}

void Install_Net_Start() {
    Network_Hooks.netStartGame = NetStartGame;
    Shell_Hooks.NetReset = [](i32) { return NetReset(); };
    // Reads the switch at each call, so the clock follows whatever the latest start or reset left
    // there.
    Game_Info_Hooks.showGameClock = [] { return Net_Session_Switches.gameClock != 0 ? 1 : 0; };
}
