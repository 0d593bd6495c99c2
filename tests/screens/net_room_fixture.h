// The network game room (screen 20) through the real panel manager on the
// demo installation: this machine hosts a map written into Map/ (or joins
// one), fake guests and a fake host speak through the room's message
// handler with their own player ids, and every guaranteed send is recorded.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/message/net_message.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_chat.h"
#include "netgame/room/net_room_ping.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_io.h"
#include "tests/screens/local_room_screen_fixture.h"
#include "tools/formats/room_message_writer.h"
#include "ui/edit/edit_box.h"

namespace netroomtest {

constexpr i32 HOST_ID = 501, GUEST_A = 502, GUEST_B = 503;
// The join screen of TCP/IP games, behind the screen of a kicked player.
constexpr i32 TCPIP_JOIN_SCREEN = 44;
constexpr i16 SCAN_ENTER = 28;

struct Sent {
    i32 to;
    std::vector<u8> bytes;
    i32 Type() const { return bytes[NETHDR_TYPE]; }
    i32 Word(i32 at) const {
        i32 v;
        std::memcpy(&v, bytes.data() + NET_HEADER_SIZE + at, sizeof v);
        return v;
    }
    u16 Half(i32 at) const {
        return static_cast<u16>(bytes[NET_HEADER_SIZE + at] | bytes[NET_HEADER_SIZE + at + 1] << 8);
    }
};
inline std::vector<Sent> sent;
inline i32 hosting = 1;
// What a guest's join is answered with: the host's settings for the map.
inline bool answerJoin = true;

inline NetSlot Human(i32 playerId, const char* name, u8 sides = SIDES_ALL) {
    NetSlot s{};
    s.colour = SLOT_COLOUR_NONE;
    s.state = SLOT_OPEN;
    s.playerId = playerId;
    std::strncpy(s.name, name, NET_SLOT_NAME_LENGTH);
    s.sidesMask = sides;
    s.version = NETSLOT_VERSION;
    return s;
}

inline void Deliver(const std::vector<u8>& m, i32 from) {
    Net_Room_Message(m.data(), static_cast<i32>(m.size()), from);
}

// The host's answer to a guest's join: the host's row, the guest's, then
// the settings of the room's map with the guest accepted.
inline void Answer_Join(const NetSlot& guest) {
    NetSlot host = Human(HOST_ID, "HOST");
    host.state = SLOT_HUMAN;
    Deliver(Room_Slot_Message(0, SLOT_CODE_UPDATE, host), HOST_ID);
    NetSlot own = guest;
    own.state = SLOT_HUMAN;
    Deliver(Room_Slot_Message(1, SLOT_CODE_UPDATE, own), HOST_ID);
    NetGameSettings g{};
    std::strcpy(g.mapPath, ".\\MAP\\NET.MAP");
    std::strcpy(g.mapName, "NET");
    g.width = 64;
    g.height = 32;
    g.players = 4;
    g.gameSpeed = 128;
    g.latency = 128;
    g.options[OPTION_MAP_CHECKSUM] = static_cast<i32>(FileChecksum(g.mapPath));
    g.JoinStatus = 1;
    Deliver(Room_Settings_Message(g), HOST_ID);
}

inline i32 Record_Send(i32, i32 to, const u8* m, i32 n) {
    sent.push_back({to, std::vector<u8>(m, m + n)});
    // A guest's join (message 10, code 1) is answered at once.
    if (answerJoin && !hosting && m[NETHDR_TYPE] == NETMSG_SLOT) {
        NetSlot guest{};
        if (n >= NET_HEADER_SIZE + 4 + NET_SLOT_SIZE &&
            (m[NET_HEADER_SIZE + 2] | m[NET_HEADER_SIZE + 3] << 8) == SLOT_CODE_JOIN &&
            Read_Net_Slot(m + NET_HEADER_SIZE + 4, NET_SLOT_SIZE, &guest))
            Answer_Join(guest);
    }
    return 1;
}

class NetRoomTest : public roomtest::RoomTest {
  protected:
    void SetUp() override {
        RoomTest::SetUp();
        savedLink = Net_Link_Hooks;
        savedLinkHooks = Link_Hooks;
        Install_Net_Room();
        Install_Map_Transfer();
        Room_Front_Hooks = RoomFrontHooks{};
        Room_Front_Hooks.hosting = [] { return hosting; };
        hosting = 1;
        answerJoin = true;
        sent.clear();
        Net_Session = {};
        Net_Session.transport = TRANSPORT_UDP;
        Net_Room = NetRoomState();
        TcpLink_InitLocks();
        Tcp_Link.session.currentPlayers = 1;
        Net_Link_Hooks.sendGuaranteed = Record_Send;
        ChatMuteUntil = 0;
        Write_Map("NET.MAP", Four_Player_Starts());
        Setup_Copy(Setup_Buffers.mapPath, SETUP_BUFFER_MAX, ".\\Map\\NET.MAP");
        Setup_Copy(Setup_Buffers.mapName, SETUP_BUFFER_MAX, "NET.MAP");
    }
    void TearDown() override {
        if (Control* board = Main_Board()) {
            Close_Panel(board);
            Flush_State();
        }
        Net_Room_Hooks = NetRoomHooks{};
        Room_Front_Hooks = RoomFrontHooks{};
        Net_Link_Hooks = savedLink;
        Link_Hooks = savedLinkHooks;
        Net_Room = NetRoomState();
        Net_Room_Reset_Block();
        Net_Session = {};
        RoomTest::TearDown();
    }
    // The screen's exit after a test that left its board open.
    static void Flush_State() {
        Net_Room.open = 0;
        Net_Room.panelExists = 0;
        Set_Room_Board(nullptr);
        Room_Ping_Reset();
    }

    static std::vector<roomtest::Start> Four_Player_Starts() {
        using namespace roomtest;
        return {
            {PLAYER_START, 1, 0}, {PLAYER_START, 2, 1}, {PLAYER_START, 3, 2}, {PLAYER_START, 4, 0}};
    }
    // This machine opens the room as the host, or as a guest whose join the
    // host answers.
    static void Open_As_Host(const char* name = "HOST") {
        hosting = 1;
        Net_Session.host = 1;
        Net_Session.localPlayerId = HOST_ID;
        Net_Set_Local_Player(HOST_ID, name, 0);
        Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, name);
        Open(SCREEN_NET_GAME_ROOM);
    }
    static void Open_As_Guest() {
        hosting = 0;
        Net_Session.host = 0;
        Net_Room_Hooks.hostPlayerId = [] { return HOST_ID; };
        Net_Session.localPlayerId = GUEST_A;
        Net_Set_Local_Player(GUEST_A, "GUEST", 0);
        Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, "GUEST");
        Open(SCREEN_NET_GAME_ROOM);
    }
    // A guest joins the host's room.
    static void Join(i32 id, const char* name, u8 sides = SIDES_ALL) {
        Deliver(Room_Slot_Message(SLOT_INDEX_JOIN, SLOT_CODE_JOIN, Human(id, name, sides)), id);
    }
    static std::vector<Sent> Sent_Of(i32 type) {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.Type() == type) out.push_back(s);
        return out;
    }
    static const NetSlot& Net_Row(i32 row) { return Get_Net_Slot_Table()[row]; }
    static NetGameSettings& Net_Settings() { return *Get_Net_Game_Settings(); }
    // Types a line into the chat input and presses Enter.
    static void Say(const char* line) {
        auto* input = static_cast<EditControl*>(Ctrl(ID_ROOM_CHAT_INPUT));
        ASSERT_NE(input, nullptr);
        ASSERT_NE(input->editBox, nullptr);
        input->editBox->SetText(line);
        Key(SCAN_ENTER);
    }
    static std::vector<std::string> Chat_Lines() {
        std::vector<std::string> lines;
        if (Control* list = Ctrl(ID_ROOM_LIST))
            for (Control* c = list->FirstChild(); c; c = c->next)
                if (c->PictureType() == PT_TEXT)
                    lines.emplace_back(static_cast<TextPicture*>(c->picture)->text);
        return lines;
    }

  private:
    NetLinkHooks savedLink;
    LinkHooks savedLinkHooks;
};

}  // namespace netroomtest
