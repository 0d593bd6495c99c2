// The lobby's game actions and password prompts against the test lobby: the
// custom game's front-end set-up (demo texts, menu art and fonts, the error
// box recorded), the test lobby on a thread of this process at its own
// loopback address, the client logged in as "alice", stand-ins recording
// the game room (20), the lobby window (48) and the message popup (50) with
// its text. A fake link host, a plain socket at another address of the
// process, admits or refuses the link's join.
#pragma once

#include <dirent.h>

#include <string>
#include <thread>
#include <vector>

#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/link_frame.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/session/net_send.h"
#include "netgame/transport/net_transport.h"
#include "online/lobbygame/lobby_confirm_screens.h"
#include "online/lobbygame/lobby_front_hooks.h"
#include "online/lobbygame/lobby_game.h"
#include "online/lobbygame/lobby_prompt.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "tests/netgame/link_fixture.h"
#include "tests/online/online_lobby_fixture.h"
#include "tests/screens/custom_game_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/state_wait.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"
#include "ui/pictures/picture.h"

namespace lobbygametest {

// This process's loopback addresses (offsets 0 to 3: the lobby's, this
// machine's, the fake host's, one where nothing listens) in 127.135.B.y.
inline std::string Address(int offset) {
    return Loopback_Address(135, 1 + offset);
}

inline i32 Open_Descriptors() {
    i32 n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

// The popups as they were filled: text and button.
struct Popup {
    std::string text;
    std::string button;
};
inline std::vector<Popup> popups;

// A link host that takes one join request and sends the answer.
class FakeHost {
  public:
    ~FakeHost() { Wait(); }
    bool Start(const std::string& address, std::uint16_t port, std::string answer) {
        if (!peer_.Listen(address.c_str(), port)) return false;
        thread_ = std::thread([this, answer] {
            if (!peer_.Accept(5000)) return;
            request_ = peer_.Read_Frame(5000);
            peer_.Send(answer);
        });
        return true;
    }
    void Wait() {
        if (thread_.joinable()) thread_.join();
    }
    // Its sockets closed: they are not the game's to count.
    void Close() {
        Wait();
        peer_.Close();
    }
    // The join request it took (empty: none came).
    const std::string& Request() {
        Wait();
        return request_;
    }
    // An admission as the local player with the id.
    static std::string Admission(std::int32_t id) {
        NetPlayerRecord player{};
        player.playerId = id;
        LinkSlot table[LINK_SLOTS] = {};
        table[0].used = 1;
        table[0].flags = LINK_SLOT_HOST;
        table[0].connection = -1;
        table[0].player.playerId = 1;
        table[1].used = 1;
        table[1].player = player;
        return Link_Join_Answer(LINK_ADMITTED, NetSessionDesc{}, player, table);
    }

  private:
    link_test::TcpPeer peer_;
    std::thread thread_;
    std::string request_;
};

class LobbyGameTest : public customtest::CustomGameTest {
  protected:
    static constexpr i32 LISTED_GAME = 900;

    void SetUp() override {
        CustomGameTest::SetUp();
        env.set("TORV_REGISTRY", dir.file("registry"));
        env.set("XDG_DATA_HOME", dir.file("data"));
        env.set("TORV_LINK_ADDRESS", Address(1));
        env.set("TORV_NET_ADDRESS", Address(1));
        std::string error;
        ASSERT_TRUE(lobby.Start(Address(0), &error)) << error;
        Lobby_Write_Setting(LOBBY_HOST_VALUE, Address(0));
        Platform_Seam_Install(Online_Pace_Driven_Clock, false);
        Online_Records = OnlineRecords{};
        LobbyUiState_Reset();
        Link_Service_Wait_Ms = 50;
        savedNetwork = Network_Hooks;
        savedReceive = Net_Receive_Hooks;
        savedNotices = Net_Session_Notice_Hooks;
        savedLinks = Net_Link_Hooks;
        Net_Session = {};
        Install_Net_Join();
        Install_Tcp_Link();
        for (i32 screen : {SCREEN_LOBBY_GAME_ROOM, SCREEN_LOBBY_MAIN, SCREEN_LOBBY_MESSAGE})
            Register_Screen(screen, Stand_In_For(screen), customtest::Leave_Stand_In);
        popups.clear();
        Lobby_Game_Front_Hooks.fillMessagePopup = [](const char* text, const char* button) {
            popups.push_back({text, button});
        };
        Install_Lobby_Game_Screens();
        TcpLink_InitLocks();
        Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, "alice");
        StartHVNet();
        ASSERT_EQ(Online_Connect(), 1);
        ASSERT_EQ(Lobby_StartThreads(), 1);
        ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_THREADS, STATE_WAIT_MS));
        ASSERT_EQ(Online_Login("alice", "wonder1", "alice"), LOGIN_OK);
        descriptors = Open_Descriptors();
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = nullptr;
        Close_Network_Session();
        TcpLink_Close();
        NetTransport_Close();
        NetCloseSocket();
        TcpLink_DeleteLocks();
        Network_Hooks = savedNetwork;
        Net_Receive_Hooks = savedReceive;
        Net_Session_Notice_Hooks = savedNotices;
        Net_Link_Hooks = savedLinks;
        Net_Session = {};
        Link_Service_Wait_Ms = LINK_SERVICE_WAIT_MS;
        Lobby_StopThreads();
        Lobby_Disconnect();
        StopHVNet();
        Online_FreeListSnapshots();
        Lobby_SetCurrentGame(0);
        Lobby_SetCurrentChannel(0);
        Platform_Seam_Install(nullptr, false);
        lobby.Stop();
        Lobby_Game_Front_Hooks = LobbyGameFrontHooks{};
        LobbyUiState_Reset();
        CustomGameTest::TearDown();
    }

    static ScreenCreateFn Stand_In_For(i32 screen) {
        switch (screen) {
            case SCREEN_LOBBY_GAME_ROOM:
                return customtest::Open_Stand_In<SCREEN_LOBBY_GAME_ROOM>;
            case SCREEN_LOBBY_MAIN:
                return customtest::Open_Stand_In<SCREEN_LOBBY_MAIN>;
            default:
                return customtest::Open_Stand_In<SCREEN_LOBBY_MESSAGE>;
        }
    }

    // Lists a game in the lobby at the address and link port (host order).
    void List_Game(i32 id, const std::string& host, std::uint16_t port,
                   const std::string& password = "") {
        lobby.Configure([&](testlobby::World& w, testlobby::Behaviour&) {
            testlobby::Game g;
            g.id = id;
            g.name = "Duel";
            g.password = password;
            g.maxPlayers = 4;
            g.players = 1;
            g.host = link_test::Ipv4(host.c_str());
            g.port = htons(port);
            w.games.push_back(g);
        });
    }
    // The game selected in the games list, as the list fills it.
    static void Select_Game(i32 id, const char* password = "") {
        Lobby_View.selectedGameId = id;
        Setup_Copy(Lobby_View.selectedGamePassword, LOGIN_PASSWORD_SIZE - 1, password);
    }
    // The screen requested next and its argument.
    static std::pair<i32, i32> Requested() { return {NextPanelId, NextPanelArgument}; }
    // The lobby's leave messages (17): the game id each named.
    std::vector<i32> Leaves() {
        std::vector<i32> ids;
        for (const testlobby::Bytes& f : lobby.Received())
            if (f[4] == LOBBY_MSG_LEAVE_GAME && f.size() >= 11)
                ids.push_back(static_cast<i32>(f[7] | f[8] << 8 | f[9] << 16 |
                                               static_cast<u32>(f[10]) << 24));
        return ids;
    }
    // The descriptors are those open after the login once the link's
    // threads are gone.
    bool Descriptors_Back() {
        return Eventually([&] { return Open_Descriptors() == descriptors; });
    }

    static Control* Find(u16 id) { return FindCtrl(Main_Board(), id); }
    static void Type(u16 id, const std::string& text) {
        Control* c = Find(id);
        ASSERT_TRUE(c && c->type == CT_EDIT) << id;
        auto* field = static_cast<EditControl*>(c);
        if (field->editBox) field->editBox->SetText(text.c_str());
        static_cast<TextPicture*>(field->picture)->SetText(text.c_str());
    }
    static i32 Showing() { return PanelManager.currentId; }

    TempDir dir;
    LobbyTestEnv env;
    testlobby::TestLobby lobby;
    i32 descriptors = 0;
    NetworkHooks savedNetwork;
    NetReceiveHooks savedReceive;
    NetSessionNoticeHooks savedNotices;
    NetLinkHooks savedLinks;
};

}  // namespace lobbygametest
