// A game room for the room message tests: the set-up block reset and bound,
// the room open, the host known by id, and the guaranteed sends, closes,
// chat lines and exchanges recorded. Host() makes this machine the host of a
// map with four starts, holding row 0.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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

namespace room_test {

constexpr i32 HOST_ID = 7001;
constexpr i32 GUEST_ID = 7002;
constexpr i32 OTHER_ID = 7003;

struct SentMessage {
    i32 to;
    std::vector<u8> bytes;
    i32 Type() const { return bytes[NETHDR_TYPE]; }
    const u8* Payload() const { return bytes.data() + NET_HEADER_SIZE; }
};

struct RoomRecord {
    std::vector<SentMessage> sent;
    std::vector<std::string> chat;
    i32 closes = 0;
    std::string closeText;
    i32 exchanges = 0;
    i32 sendResult = 1;
};
inline RoomRecord g_room;

inline NetSlot Human(i32 playerId, const char* name) {
    NetSlot s{};
    s.colour = SLOT_COLOUR_NONE;
    s.state = SLOT_OPEN;
    s.playerId = playerId;
    std::strncpy(s.name, name, NET_SLOT_NAME_LENGTH);
    s.address[0] = 10;
    s.sidesMask = SIDES_ALL;
    s.version = NETSLOT_VERSION;
    return s;
}

// The block in its packed form, for "nothing changed" checks.
inline std::vector<u8> Block_Bytes() {
    std::vector<u8> out(NET_SETUP_BLOCK_SIZE);
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i)
        Pack_Net_Slot(Get_Net_Slot_Table()[i], out.data() + i * NET_SLOT_SIZE);
    Pack_Net_Game_Settings(*Get_Net_Game_Settings(), out.data() + NET_SLOT_COUNT * NET_SLOT_SIZE);
    return out;
}

class NetRoom : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoom = Net_Room_Hooks;
        savedLink = Net_Link_Hooks;
        g_room = RoomRecord();
        Net_Session = {};
        Net_Session.localPlayerId = GUEST_ID;
        Net_Room = NetRoomState();
        Net_Room_Reset_Block();
        Net_Room_Bind_Fields();
        Get_Net_Map_Starts()->Clear();
        Net_Room.open = 1;
        Net_Room.panelExists = 1;
        Net_Room_Hooks = {};
        Net_Room_Hooks.hostPlayerId = [] { return HOST_ID; };
        Net_Room_Hooks.closeRoom = [](i32, const char* text) {
            ++g_room.closes;
            g_room.closeText = text ? text : "";
        };
        Net_Room_Hooks.chatLine = [](const char* text, i32) { g_room.chat.emplace_back(text); };
        Net_Room_Hooks.exchange = [](const NetRoomBinding&, i32, i32) { ++g_room.exchanges; };
        Net_Link_Hooks.sendGuaranteed = [](i32, i32 to, const u8* m, i32 n) {
            g_room.sent.push_back({to, std::vector<u8>(m, m + n)});
            return g_room.sendResult;
        };
    }
    void TearDown() override {
        Net_Room_Hooks = savedRoom;
        Net_Link_Hooks = savedLink;
        Net_Room = NetRoomState();
        Net_Room_Reset_Block();
        Net_Session = {};
    }

    // This machine hosts a map of four starts with the settings accepted.
    void Host(i32 players = 4, i32 gameType = GAMETYPE_NORMAL) {
        Net_Session.host = 1;
        Net_Session.localPlayerId = HOST_ID;
        NetGameSettings* g = Get_Net_Game_Settings();
        std::strcpy(g->mapPath, "DEMO.MAP");
        std::strcpy(g->mapName, "DEMO");
        g->players = players;
        g->gameType = gameType;
        g->gameSpeed = 128;
        g->latency = 128;
        g->JoinStatus = 1;
        ASSERT_EQ(Add_Net_Player(Human(HOST_ID, "HOST"), 0), 0);
    }
    // A guest whose host has sent the settings and its own row.
    void Guest(i32 players = 4) {
        NetGameSettings* g = Get_Net_Game_Settings();
        g->players = players;
        g->JoinStatus = 1;
        ASSERT_EQ(Add_Net_Player(Human(HOST_ID, "HOST"), 0), 0);
        ASSERT_EQ(Add_Net_Player(Human(GUEST_ID, "GUEST"), 1), 1);
    }
    static void Deliver(const std::vector<u8>& m, i32 from) {
        Net_Room_Message(m.data(), static_cast<i32>(m.size()), from);
    }
    static std::vector<SentMessage> Sent(i32 type) {
        std::vector<SentMessage> out;
        for (const SentMessage& s : g_room.sent)
            if (s.Type() == type) out.push_back(s);
        return out;
    }

  private:
    NetRoomHooks savedRoom;
    NetLinkHooks savedLink;
};

}  // namespace room_test
