// The set-up block's reader on arbitrary bytes: a block that reads writes
// back to the same bytes, and the skirmish room's rules run on it as the
// local block. Then the same bytes as a received game set-up message: the
// stamp rule and the record's checks, and a joined machine's network start
// on the demo map with the real teams and machines. A start that refuses
// the message is a pass; a fatal report while a checked one starts is a
// finding. What started runs its machines a few frames and its set-up
// writes back and reads again alike.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/team/team_slots.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/net_machine.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_game_setup.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_io.h"
#include "netgame/setup/net_start.h"
#include "screens/room/local_room.h"
#include "sim/sim_run.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tools/demo/demo_data.h"
#include "tools/formats/net_setup_writer.h"

namespace {

constexpr i32 JOINED_PLAYER = 502;
constexpr u32 RUN_FRAMES = 5;

std::string g_data;
Sim_Battle* g_battle = nullptr;

[[noreturn]] void Finding(i32 code) {
    std::fprintf(stderr, "fuzz_netsetup: fatal report %d in a network start: %s\n", code,
                 SystemErrorText);
    std::abort();
}

// The demo installation's definitions and map, loaded once.
bool Setup() {
    g_data = fuzz::Make_Work_Dir("netsetup") + "/demo";
    std::string error;
    if (!Demo_Write_Installation(g_data, &error)) {
        std::fprintf(stderr, "fuzz_netsetup: %s\n", error.c_str());
        return false;
    }
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    SimOptions options;
    options.data = g_data;
    options.map = "DEMO.MAP";
    g_battle = new Sim_Battle;
    System_Error_Msg_Hook = Finding;
    const bool begun = g_battle->Begin(options, stderr);
    if (chdir(cwd) != 0) return false;
    return begun;
}

void Room_Rules(const std::uint8_t* data, i32 n) {
    NetSlot slot{};
    if (Read_Net_Slot(data, n, &slot)) {
        ByteWriter w;
        Write_Net_Slot(w, slot);
        if (std::memcmp(w.data().data(), data, NET_SLOT_SIZE) != 0) __builtin_trap();
    }
    NetSlot slots[NET_SLOT_COUNT];
    NetGameSettings settings{};
    if (!Read_Net_Setup_Block(data, n, slots, &settings)) return;
    ByteWriter w;
    Write_Net_Setup_Block(w, slots, settings);
    if (std::memcmp(w.data().data(), data, NET_SETUP_BLOCK_SIZE) != 0) __builtin_trap();

    std::memcpy(Get_Local_Slot_Table(), slots, sizeof slots);
    *Get_Local_Game_Settings() = settings;
    Get_Local_Map_Starts()->Clear();
    LocalRoom_CanStart();
    for (i32 row = 0; row < LOCAL_ROOM_ROWS; ++row) {
        LocalRoom_RowEnableMask(row, settings.gameType);
        LocalRoom_PickColour(row, LocalRoom_FreeColor(9, row));
        LocalRoom_ApplyMapStart(row);
    }
    ByteWriter again;
    Write_Net_Setup_Block(again, Get_Local_Slot_Table(), *Get_Local_Game_Settings());
    NetSlot s2[NET_SLOT_COUNT];
    NetGameSettings g2{};
    if (!Read_Net_Setup_Block(again.data().data(), static_cast<i32>(again.size()), s2, &g2))
        __builtin_trap();
}

// A joined machine between games, on the demo map, before the host's
// message arrives.
void Ready_Joined_Machine() {
    GameInfoManager* g = GetGameInfoManager();
    g->DeleteAll();
    g->Reset();
    g->gameType = GAME_NETWORK;
    TeamSlots_Reset();
    NetReset();
    Net_Session.transport = TRANSPORT_UDP;
    Net_Session.host = 0;
    Net_Session.localPlayerId = JOINED_PLAYER;
    NetGameSettings* settings = Get_Net_Game_Settings();
    std::snprintf(settings->mapPath, sizeof settings->mapPath, "%s", "DEMO.MAP");
}

void Joined_Start(const std::uint8_t* data, i32 n) {
    fuzz::InDir inside(g_data);
    Ready_Joined_Machine();
    // The receive buffer holds 2000 bytes; a longer datagram never arrives.
    u8 message[NET_RECEIVE_SIZE] = {};
    std::memcpy(message, data, static_cast<size_t>(n));
    // The room has set the sub type from the game type, as every room does.
    const u32 gameType = Peek_U32(message + NET_HEADER_SIZE + NET_SETUP_GAME_TYPE);
    GetGameInfoManager()->subType = gameType == GAMETYPE_MAP_SETTING ? 1
                                    : gameType == GAMETYPE_SHARE     ? 2
                                                                     : 0;
    if (!Net_Receive_Game_Setup(message, n)) return;
    for (u32 k = 0; k < RUN_FRAMES; ++k) {
        ++GameTick;
        Machines_ProcessCommands();
    }
    // The record writes back, reads again and writes the same bytes (the
    // gaps the reader passes over come back as zero).
    u8 back[NET_GAME_SETUP_SIZE], again[NET_GAME_SETUP_SIZE];
    Write_Net_Game_Setup(Net_Session.setup, back);
    NetGameSetup reread{};
    if (!Read_Net_Game_Setup(back, NET_GAME_SETUP_SIZE, &reread)) __builtin_trap();
    Write_Net_Game_Setup(reread, again);
    if (std::memcmp(back, again, NET_GAME_SETUP_SIZE) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    const i32 n = size > 4096 ? 4096 : static_cast<i32>(size);
    Room_Rules(data, n);
    if (size <= static_cast<std::size_t>(NET_RECEIVE_SIZE)) Joined_Start(data, n);
    return 0;
}
