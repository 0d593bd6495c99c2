// The game room's messages on arbitrary bytes: a run of control values, slot
// records, settings, chat and kicks from the host, a guest, a stranger or
// sender 0 into an open room, on a host or a guest. No message may stop the
// program; whatever the room took, the block still reads as a block, its
// questions answer, and it writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/base/game_services.h"
#include "netgame/message/net_message.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_io.h"

namespace {

constexpr i32 HOST = 9001;
constexpr i32 GUEST = 9002;
constexpr i32 STRANGER = 9003;
constexpr i32 ROOM_TYPES[] = {NETMSG_CONTROL_VALUE, NETMSG_SLOT, NETMSG_GAME_SETTINGS,
                              NETMSG_ROOM_CHAT, NETMSG_KICK};
constexpr i32 SENDERS[] = {0, HOST, GUEST, STRANGER};

void Open_Room(bool host) {
    Net_Session = {};
    Net_Session.host = host ? 1 : 0;
    Net_Session.localPlayerId = host ? HOST : GUEST;
    Net_Room = NetRoomState();
    Net_Room_Reset_Block();
    Net_Room_Bind_Fields();
    Get_Net_Map_Starts()->Clear();
    for (i32 i = 0; i < 4; ++i) Get_Net_Map_Starts()->Add({1, MAP_START_PLAYER, i, i % 2});
    NetGameSettings* g = Get_Net_Game_Settings();
    std::strcpy(g->mapPath, "DEMO.MAP");
    g->players = 4;
    g->JoinStatus = 1;
    NetSlot s{};
    s.state = SLOT_HUMAN;
    s.colour = SLOT_COLOUR_NONE;
    s.playerId = HOST;
    s.sidesMask = SIDES_ALL;
    s.version = NETSLOT_VERSION;
    Add_Net_Player(s, 0);
    s.playerId = GUEST;
    Add_Net_Player(s, 1);
    Net_Room.open = 1;
    Net_Room.panelExists = 1;
}

std::vector<u8> Block() {
    std::vector<u8> out(NET_SETUP_BLOCK_SIZE);
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i)
        Pack_Net_Slot(Get_Net_Slot_Table()[i], out.data() + i * NET_SLOT_SIZE);
    Pack_Net_Game_Settings(*Get_Net_Game_Settings(), out.data() + NET_SLOT_COUNT * NET_SLOT_SIZE);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    System_Error_Msg_Hook = [](i32) { std::abort(); };
    Net_Room_Hooks.hostPlayerId = [] { return HOST; };
    // The screen closes the room: its messages stop acting.
    Net_Room_Hooks.closeRoom = [](i32, const char*) { Net_Room.open = 0; };
    Net_Link_Hooks.sendGuaranteed = [](i32, i32, const u8*, i32) { return 1; };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Open_Room(data[0] & 1);
    std::size_t at = 1;
    u8 m[NET_MESSAGE_SIZE];
    while (at + 3 <= size) {
        const i32 type = ROOM_TYPES[data[at] % 5];
        const i32 from = SENDERS[data[at + 1] % 4];
        std::size_t n = data[at + 2] * 4u;
        at += 3;
        if (n > size - at) n = size - at;
        if (n > static_cast<std::size_t>(NET_PAYLOAD_MAX)) n = NET_PAYLOAD_MAX;
        NetMessageHeader h{};
        h.magic = NET_MAGIC;
        h.stamp = NET_FIXED_STAMP;
        h.type = static_cast<u8>(type);
        h.sender = NET_SENDER_NONE;
        h.length = static_cast<u16>(NET_HEADER_SIZE + n);
        Net_Write_Header(m, h);
        std::memcpy(m + NET_HEADER_SIZE, data + at, n);
        at += n;
        Net_Room_Message(m, h.length, from);
    }
    // Run what the room holds, then write it and read it back.
    Has_Two_Sides();
    Count_Open_Human_Slots();
    Make_Player_List_Text();
    Find_Free_Colour(8, 0);
    const std::vector<u8> bytes = Block();
    NetSlot slots[NET_SLOT_COUNT];
    NetGameSettings g{};
    if (!Read_Net_Setup_Block(bytes.data(), NET_SETUP_BLOCK_SIZE, slots, &g)) std::abort();
    std::memcpy(Get_Net_Slot_Table(), slots, sizeof slots);
    *Get_Net_Game_Settings() = g;
    if (Block() != bytes) std::abort();
    return 0;
}
