// The join screens and the book dialogs on the shared front-end frame, on
// top of the custom game's set-up (demo texts, menu fonts, the main menu,
// the connection hooks, the error box recorded): the join screens
// installed, stand-ins that record the network menu (4), the game room (20)
// and the message popup (50) with its text, the wait box recorded, and on
// tear-down any session, search, link and transport closed.
#pragma once

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "netgame/connect/entry_dialogs.h"
#include "netgame/connect/join_screens.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/tcp_link.h"
#include "netgame/receive/net_receive.h"
#include "netgame/room/net_room.h"
#include "netgame/session/net_send.h"
#include "netgame/transport/net_transport.h"
#include "screens/popup/message_popup.h"
#include "tests/screens/custom_game_fixture.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"
#include "ui/pictures/picture.h"

namespace jointest {

using customtest::opened;
using customtest::Opened;

// The popup as it was opened: its text, its button text, where it leads.
struct Popup {
    std::string text;
    std::string button;
    i32 argument;
};
inline std::vector<Popup> popups;
// The wait box's starts (their caption ids) and stops (0), in order.
inline std::vector<i32> waits;

inline Control* Open_Popup_Stand_In(i32 argument) {
    popups.push_back({Popup_Message, Popup_Button_Help, argument});
    return customtest::Open_Stand_In<SCREEN_JOIN_POPUP>(argument);
}

// The descriptors this process holds open.
inline i32 Open_Descriptors() {
    i32 n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) ++n;
        closedir(d);
    }
    return n;
}

class JoinScreensTest : public customtest::CustomGameTest {
  protected:
    void SetUp() override {
        CustomGameTest::SetUp();
        savedNetwork = Network_Hooks;
        savedReceive = Net_Receive_Hooks;
        savedLink = Net_Link_Hooks;
        savedNotice = Net_Session_Notice_Hooks;
        Install_Join_Screens();
        Register_Screen(SCREEN_NET_CONNECT, customtest::Open_Stand_In<SCREEN_NET_CONNECT>,
                        customtest::Leave_Stand_In);
        Register_Screen(SCREEN_NET_GAME_ROOM, customtest::Open_Stand_In<SCREEN_NET_GAME_ROOM>,
                        customtest::Leave_Stand_In);
        Register_Screen(SCREEN_JOIN_POPUP, Open_Popup_Stand_In, customtest::Leave_Stand_In);
        // Both books start empty here; the tests add what they need.
        while (PhoneList_Count() > 0) PhoneList_Delete(0);
        while (AddressList_Count() > 0) AddressList_Delete(0);
        popups.clear();
        waits.clear();
        Connect_Front_Hooks.waitStart = [](i32 caption) { waits.push_back(caption); };
        Connect_Front_Hooks.waitStop = [] { waits.push_back(0); };
        Popup_Message[0] = Popup_Button_Help[0] = 0;
        TcpLink_InitLocks();
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = nullptr;
        Close_Network_Session();
        NetStopEnumSessions(nullptr);
        TcpLink_Close();
        NetTransport_Close();
        TcpLink_DeleteLocks();
        Network_Hooks = savedNetwork;
        Net_Receive_Hooks = savedReceive;
        Net_Link_Hooks = savedLink;
        Net_Session_Notice_Hooks = savedNotice;
        CustomGameTest::TearDown();
    }

    static Control* Find(u16 id) { return FindCtrl(Main_Board(), id); }
    static EditControl* Field(u16 id) {
        Control* c = Find(id);
        return c && c->type == CT_EDIT ? static_cast<EditControl*>(c) : nullptr;
    }
    // What the player typed into a field, as the toolkit copies it back.
    static void Type(u16 id, const std::string& text) {
        EditControl* field = Field(id);
        ASSERT_NE(field, nullptr) << id;
        if (field->editBox) field->editBox->SetText(text.c_str());
        static_cast<TextPicture*>(field->picture)->SetText(text.c_str());
    }
    static std::string Field_Text(u16 id) {
        const EditControl* field = Field(id);
        return field ? static_cast<const TextPicture*>(field->picture)->text : "<none>";
    }
    // The screen the manager shows now.
    static i32 Showing() { return PanelManager.currentId; }

  private:
    NetworkHooks savedNetwork;
    NetReceiveHooks savedReceive;
    NetLinkHooks savedLink;
    NetSessionNoticeHooks savedNotice;
};

}  // namespace jointest
