// The connection set-up screens on the shared front-end frame: the custom
// game screen's fixture with the network game menu, the host screens and
// the notices registered, stand-ins for the game room (20) and the join
// screens, and the network layer answered by recording fakes: connections
// and hosting succeed or fail as a test sets them, every failed connection
// attempt moves the driven clock on a second.
#pragma once

#include <string>
#include <vector>

#include "core/shell/command_line.h"
#include "core/shell/net_calls.h"
#include "netgame/connect/connect_install.h"
#include "netgame/connect/host_screens.h"
#include "netgame/connect/net_connect_screen.h"
#include "netgame/connect/notice_screens.h"
#include "netgame/room/net_room.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/transport/net_transport.h"
#include "tests/screens/custom_game_fixture.h"
#include "tools/demo/demo_map.h"
#include "tools/formats/map_writer.h"
#include "ui/edit/text_field.h"
#include "ui/pictures/picture.h"

namespace connecttest {

struct HostCall {
    std::string session, player;
    i32 maxPlayers;
    bool operator==(const HostCall&) const = default;
};
inline std::vector<HostCall> hosted;
// The connection kinds tried, and what the wait box was asked (its caption
// id, or 0 for a stop).
inline std::vector<i32> connectTries;
inline std::vector<i32> waitBox;
inline i32 connectWorks = 1, hostWorks = 1;

class ConnectScreensTest : public customtest::CustomGameTest {
  public:
    using CustomGameTest::Board_Closed;
    using CustomGameTest::Click;
    using CustomGameTest::Key;
    using CustomGameTest::Line;
    using CustomGameTest::Lines;
    using CustomGameTest::Marked;
    using CustomGameTest::Open;
    using CustomGameTest::Turn;
    using FrameTest::dir;

  protected:
    void SetUp() override {
        CustomGameTest::SetUp();
        savedNetwork = Network_Hooks;
        Network_Hooks = NetworkHooks{};
        Network_Hooks.netTransportConnect = Fake_Connect;
        Network_Hooks.netConnect = Fake_Connect;
        Network_Hooks.netHostSession = [](const char* session, const char* player, i32 max) {
            hosted.push_back({session, player, max});
            return hostWorks;
        };
        Connect_Front_Hooks.waitStart = [](i32 caption) { waitBox.push_back(caption); };
        Connect_Front_Hooks.waitStop = [] { waitBox.push_back(0); };
        Install_Connect_Screens();
        for (i32 screen : {SCREEN_NET_GAME_ROOM, SCREEN_JOIN_IPX, SCREEN_JOIN_MODEM,
                           SCREEN_JOIN_SERIAL, SCREEN_JOIN_TCPIP})
            Register_Screen(screen, Stand_In_For(screen), customtest::Leave_Stand_In);
        hosted.clear();
        connectTries.clear();
        waitBox.clear();
        connectWorks = hostWorks = 1;
        Cmd_Line_Start = CmdLineStart{};
        Net_Room.leaveReason = LEAVE_NONE;
        battleRunning = 0;
        GetGameInfoManager()->gameType = GAME_NETWORK;
        std::strcpy(Net_Setup.mapFolder, ".\\Map");
    }
    void TearDown() override {
        NetTransport_Close();
        Network_Hooks = savedNetwork;
        Cmd_Line_Start = CmdLineStart{};
        Net_Room.leaveReason = LEAVE_NONE;
        CustomGameTest::TearDown();
    }

  public:
    static i32 Fake_Connect(NetConnection c) {
        connectTries.push_back(c.kind);
        if (!connectWorks) Platform_Clock_Advance(1000);
        return connectWorks;
    }
    static ScreenCreateFn Stand_In_For(i32 screen) {
        using customtest::Open_Stand_In;
        switch (screen) {
            case SCREEN_NET_GAME_ROOM:
                return Open_Stand_In<SCREEN_NET_GAME_ROOM>;
            case SCREEN_JOIN_IPX:
                return Open_Stand_In<SCREEN_JOIN_IPX>;
            case SCREEN_JOIN_MODEM:
                return Open_Stand_In<SCREEN_JOIN_MODEM>;
            case SCREEN_JOIN_SERIAL:
                return Open_Stand_In<SCREEN_JOIN_SERIAL>;
            default:
                return Open_Stand_In<SCREEN_JOIN_TCPIP>;
        }
    }

    // The demo map with player starts of kind 0 and computer starts of
    // kind 1, saved in the map folder under file.
    void Save_Starts_Map(i32 players, i32 computers, const std::string& file) {
        mapfile::MapFile m = Demo_Map_File();
        m.starts.clear();
        std::array<mapfile::TeamSetup, 8> setup{};
        const i32 n = players + computers;
        for (i32 i = 0; i < n; ++i) {
            m.starts.push_back({i, 1, static_cast<i16>(128 + 64 * i), 192, 0});
            setup[static_cast<std::size_t>(i)] = {i < players ? 0 : 1, 0, 2};
        }
        m.starts.push_back({n, 1, 480, 96, 0});
        m.players = static_cast<i32>(m.starts.size());
        m.triggers.teamSetup = setup;
        dir.write("Map/" + file, mapfile::Str(m));
    }

    static std::string Field_Text(u16 id) {
        const Control* field = FindCtrl(Main_Board(), id);
        if (field == nullptr || field->picture == nullptr || field->picture->type != PT_TEXT)
            return "<none>";
        return static_cast<const TextPicture*>(field->picture)->text;
    }
    static void Set_Field_Text(u16 id, const char* text) {
        Control* field = FindCtrl(Main_Board(), id);
        ASSERT_NE(field, nullptr);
        static_cast<TextPicture*>(field->picture)->SetText(text);
    }
    static i32 Marked_Kind() {
        const Control* radio = Find_Checked_Item(FindCtrl(Main_Board(), ID_CONNECT_KINDS));
        return radio ? radio->id : 0;
    }
    // The board's result once it closed, then the turn to the next screen.
    static i32 Close_And_Turn() {
        EXPECT_TRUE(Board_Closed());
        const i32 result = Main_Board() ? Main_Board()->result : -1;
        Turn();
        return result;
    }

    NetworkHooks savedNetwork;
};

}  // namespace connecttest
