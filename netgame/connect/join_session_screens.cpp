// Screens 40 (IPX) and 43 (serial cable): the connection opens with the
// screen, the sessions it finds fill the list and the search goes on while
// the screen is shown.
#include <cstring>
#include <mutex>

#include "core/shell/net_calls.h"
#include "engine/base/engine_clock.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/join_common.h"
#include "netgame/connect/join_screens.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_close.h"
#include "netgame/link/link_records.h"
#include "netgame/room/net_room.h"
#include "netgame/transport/net_transport.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

// The user word of a found session that holds its line's id.
constexpr i32 SESSION_LINE_WORD = 1;

// What differs between the two screens. The id is also handed to the game room as the screen to
// return to.
struct SessionScreen {
    i32 id;
    i32 waitCaption;
    i32 (*connect)();
};
constexpr SessionScreen IPX_JOIN{SCREEN_JOIN_IPX, TEXT_WAIT_IPX, Open_IPX_Connection};
constexpr SessionScreen SERIAL_JOIN{SCREEN_JOIN_SERIAL, TEXT_WAIT_SERIAL, Connect_Serial_Retry};

// The frame of the last refresh.
ClockStamp Last_Refresh{};

// The search asks for sessions of this game only.
NetSessionDesc Search_Record() {
    // The record starts zeroed, so apart from the flags and the application id it names no
    // particular session.
    NetSessionDesc record{};
    record.flags = NET_SESSION_FLAGS_KEEPALIVE;
    std::memcpy(record.application, NET_APPLICATION_GUID, NET_GUID_SIZE);
    return record;
}

void Close_Search_And_Transport() {
    // The session is closed first and the search stopped next, while the transport they both use
    // is still open.
    Close_Network_Session();
    const NetSessionDesc record = Search_Record();
    NetStopEnumSessions(&record);
    NetTransport_Close();
}

// One line per session, its name; each session keeps its line's id.
void Fill_Sessions(Control* list, NetSessionNode* sessions) {
    for (NetSessionNode* n = sessions; n; n = n->next) {
        if (n->record == nullptr) continue;
        Control* line = Join_Add_Line(list, n->record->name);
        // The id is written into the transport's own record, which lets Session_Of_Line get from a
        // line back to its session. A session whose line could not be made stores 0.
        n->record->user[SESSION_LINE_WORD] = line ? line->id : 0;
    }
}

// Walks the transport's shared list and returns a pointer into it. Callers hold listLock for the
// call and for as long as they use the result.
NetSessionDesc* Session_Of_Line(const Control* line) {
    if (line == nullptr) return nullptr;
    for (NetSessionNode* n = Net_Transport.sessions; n; n = n->next)
        if (n->record && n->record->user[SESSION_LINE_WORD] == line->id) return n->record;
    return nullptr;
}

i32 Fill_Session_List(const ControlDesc*, Control* root) {
    Control* list = Join_List(root);
    if (list == nullptr) return 0;
    // The lock covers both the search and the fill, because the nodes are read and their records
    // written while the list is walked.
    std::lock_guard<std::recursive_mutex> hold(Net_Transport.listLock);
    const NetSessionDesc record = Search_Record();
    Fill_Sessions(list, NetEnumSessions(0, &record));
    // The first refresh is timed from this fill, not from an earlier visit to the screen.
    Last_Refresh = EngineClock.stamp;
    return 1;
}

// The sessions changed: the list is made again, the session that was
// marked staying marked.
void Refresh_Session_List() {
    Control* list = Join_List(Main_Board());
    if (list == nullptr) return;
    std::lock_guard<std::recursive_mutex> hold(Net_Transport.listLock);
    const NetSessionDesc* marked = Session_Of_Line(Find_Checked_Item(list));
    u8 instance[NET_GUID_SIZE] = {};
    const bool wasMarked = marked != nullptr;
    // The session's instance id is copied out before the refresh, so finding it again does not
    // depend on the old record still being there.
    if (wasMarked) std::memcpy(instance, marked->instance, NET_GUID_SIZE);
    const NetSessionDesc record = Search_Record();
    NetSessionNode* sessions = nullptr;
    // When the call reports no new list, the lines and the mark stay as they are.
    if (!NetRefreshSessions(&record, &sessions)) return;
    Ctrl_RemoveChildren(list);
    Fill_Sessions(list, sessions);
    // The match goes by instance id because the old lines, and their ids with them, are gone. If
    // the marked session has disappeared, no line is marked afterwards.
    for (NetSessionNode* n = sessions; wasMarked && n; n = n->next) {
        if (n->record == nullptr || std::memcmp(n->record->instance, instance, NET_GUID_SIZE) != 0)
            continue;
        for (Control* line = list->FirstChild(); line; line = line->next)
            if (line->id == n->record->user[SESSION_LINE_WORD]) Join_Press_Line(line);
        break;
    }
    list->Invalidate();
}

i32 Join_Button_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    SetupBuffers& b = Setup_Buffers;
    {
        std::lock_guard<std::recursive_mutex> hold(Net_Transport.listLock);
        const NetSessionDesc* session = Session_Of_Line(Join_Marked_Line(control->GetRoot()));
        // The session is copied whole under the lock, since the join happens after the board has
        // closed and cannot rely on a pointer into the list. With no line marked the copy is a
        // zeroed record.
        b.selectedSession = session ? *session : NetSessionDesc{};
        // The name is taken over only from a real session; otherwise the buffer keeps what it had.
        if (session) Setup_Copy(b.gameName, SETUP_BUFFER_MAX, session->name);
    }
    // The lock's block has ended by now, so the board closes without the session list being held.
    Join_Close_Board(control, ID_CONNECT_CONFIRM);
    return 1;
}

// Opens things in the order they depend on each other: transport, connection, search, board. Each
// failure undoes the steps before it and returns null.
Control* Create_Session_Panel(const SessionScreen& screen) {
    if (!NetTransport_Init(1)) return nullptr;
    Join_Wait_Start(screen.waitCaption);
    if (!screen.connect()) {
        NetTransport_Close();
        Join_Wait_Stop();
        return nullptr;
    }
    Join_Wait_Stop();
    const NetSessionDesc record = Search_Record();
    // The search is started before the board is laid out, so from here on a failure must also stop
    // it.
    NetEnumSessionsAsync(&record);
    Setup_Buffers.lastLine = nullptr;
    ConnectLayout_Begin(JOIN_TITLE, JOIN_TITLE_WIDTH, JOIN_TITLE_HEIGHT);
    ConnectLayout_List(JOIN_LIST_X, JOIN_LIST_Y);
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, JOIN_HELP_EXIT,
                         Default_Button_Callback);
    ConnectLayout_Button(ID_CONNECT_CONFIRM, "mjscok", SLOT_CONFIRM, JOIN_HELP_CONFIRM,
                         Join_Button_Callback);
    const ControlDesc* board = ConnectLayout_Place();
    Control* root =
        board ? Init_Menu_Board(board, Fill_Session_List, JoinList_Input_Callback) : nullptr;
    // Covers a failed layout as well as a failed board, as both leave root null.
    if (root == nullptr) {
        NetStopEnumSessions(&record);
        NetTransport_Close();
        return nullptr;
    }
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_NONE);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_CONFIRM, CONNECT_KEY_2, CONNECT_MASK_NONE);
    Panel_SetHotKey2(ID_CONNECT_CONFIRM, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    return root;
}

// Only a join that worked keeps the connection: the game room owns it
// then. Every other way out, a main-menu command included, ends the search
// and closes session and transport, so no search runs behind other screens.
void Exit_Session_Panel(const SessionScreen& screen) {
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_CONNECT_CONFIRM) {
        Join_Set_Hosting(0);
        // On success the function returns before the closing call at its end, which leaves the
        // connection open.
        if (JoinNetGame(&Setup_Buffers.selectedSession, Setup_Buffers.playerName)) {
            SetNextPanel(SCREEN_NET_GAME_ROOM, screen.id);
            return;
        }
    }
    // The main menu is asked only about results that are neither button. A failed join is
    // therefore never offered to it and leads to the network menu.
    const bool taken =
        result != ID_CONNECT_CONFIRM && result != ID_CONNECT_EXIT && Join_Main_Menu_Took(result);
    if (!taken) SetNextPanel(SCREEN_NET_CONNECT, 0);
    Close_Search_And_Transport();
}

}  // namespace

i32 JoinList_Input_Callback() {
    const u32 frames =
        static_cast<u32>(Timer_Frames_Since(Last_Refresh.seconds, Last_Refresh.frame));
    // The comparison is strict: at a rate of 30, 30 elapsed frames do nothing and the 31st brings
    // the refresh.
    if (frames > Get_Frame_Rate()) {
        // The stamp is renewed before the refresh, so one that finds no change also waits a full
        // interval before the next.
        Last_Refresh = EngineClock.stamp;
        Refresh_Session_List();
    }
    // The menu's own input runs on every call, whether or not the list was refreshed.
    return Menu_Input_Callback();
}

Control* Create_IpxJoin_Panel(i32) {
    return Create_Session_Panel(IPX_JOIN);
}

void Exit_IpxJoin_Panel() {
    Exit_Session_Panel(IPX_JOIN);
}

Control* Create_SerialJoin_Panel(i32) {
    return Create_Session_Panel(SERIAL_JOIN);
}

void Exit_SerialJoin_Panel() {
    Exit_Session_Panel(SERIAL_JOIN);
}
