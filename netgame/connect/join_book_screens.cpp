// Screens 42 (modem) and 44 (TCP/IP): a list of the phone or address
// book, buttons to add, edit and delete entries, and the join through the
// marked entry.
#include <cstring>

#include "core/shell/net_calls.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/entry_books.h"
#include "netgame/connect/entry_dialogs.h"
#include "netgame/connect/join_common.h"
#include "netgame/connect/join_screens.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_close.h"
#include "netgame/link/link_records.h"
#include "netgame/link/tcp_link.h"
#include "netgame/room/net_room.h"
#include "netgame/session/net_player.h"
#include "netgame/transport/net_transport.h"
#include "platform/clock.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

// A pause between two searches of the dialled machine: a search that fails
// at once does not spin, and a driven clock moves on.
constexpr u32 SEARCH_PAUSE_MS = 250;
// TcpLink_Connect's answers.
constexpr i32 TCP_JOIN_DONE = 1, TCP_JOIN_REFUSED = -1;

// Ties a screen to its book, its button ids and the screens those buttons lead to.
// Create_Book_Panel and Leave_Book_Panel read the same record, so the id given to a button is also
// the result that is recognised on exit.
struct BookScreen {
    i32 id;
    EntryBook book;
    u16 addId, editId, deleteId;
    i32 addScreen, editScreen, deleteScreen;
    ControlCallback lineButton;
};

// The buttons that act on the marked line: without one they do nothing.
i32 Book_Line_Button(EntryBook book, Control* control, i32 code) {
    // The callback hears of other events too and answers 1 to them without acting.
    if (code != CODE_ACTIVATED) return 1;
    const i32 position = Join_Marked_Position(control->GetRoot());
    if (position < 0) return 1;
    // The position and a copy of the entry are stored before the board closes, because the marked
    // line can be looked up only while the board exists. The dialog or the join that follows works
    // from these buffers.
    Setup_Buffers.selectedIndex = position;
    SetupListEntry& working = EntryBook_Working(book);
    // An entry that cannot be read becomes an empty one, so the values of an earlier choice are
    // not used again.
    if (!EntryBook_Get(book, position, &working)) working = SetupListEntry{};
    // The button's own id becomes the panel result, which is how one callback serves edit, delete
    // and connect.
    Join_Close_Board(control, control->id);
    return 1;
}

// A control callback has no parameter for the book, so each book needs a function of its own that
// supplies it.
i32 Phone_Line_Button(const InputEvent*, Control* control, i32 code) {
    return Book_Line_Button(PHONE_BOOK, control, code);
}

i32 Address_Line_Button(const InputEvent*, Control* control, i32 code) {
    return Book_Line_Button(ADDRESS_BOOK, control, code);
}

const BookScreen MODEM_JOIN{SCREEN_JOIN_MODEM, PHONE_BOOK,          ID_PHONE_ADD,
                            ID_PHONE_EDIT,     ID_PHONE_DELETE,     SCREEN_PHONE_ADD,
                            SCREEN_PHONE_EDIT, SCREEN_PHONE_DELETE, Phone_Line_Button};
const BookScreen TCP_JOIN{SCREEN_JOIN_TCPIP,   ADDRESS_BOOK,          ID_ADDRESS_ADD,
                          ID_ADDRESS_EDIT,     ID_ADDRESS_DELETE,     SCREEN_ADDRESS_ADD,
                          SCREEN_ADDRESS_EDIT, SCREEN_ADDRESS_DELETE, Address_Line_Button};

// One line per entry, its name; the first line marked.
template <EntryBook Book>
i32 Fill_Book_List(const ControlDesc*, Control* root) {
    // Without a list the fill answers 0 and adds nothing.
    Control* list = Join_List(root);
    if (list == nullptr) return 0;
    const i32 count = EntryBook_Count(Book);
    for (i32 i = 0; i < count; ++i) {
        SetupListEntry entry{};
        if (EntryBook_Get(Book, i, &entry)) Join_Add_Line(list, entry.name);
    }
    // Marking a line at once gives the edit, delete and connect buttons something to act on. An
    // empty book has no first line, so those buttons do nothing until an entry is added.
    if (Control* first = list->FirstChild()) Join_Press_Line(first);
    return 1;
}

// Lays out the board from the screen's record and returns null when the layout or the board cannot
// be made. The fill function is passed separately because it is a template instance chosen by
// book.
Control* Create_Book_Panel(const BookScreen& screen, BoardInitFn fill) {
    ConnectLayout_Begin(JOIN_TITLE, JOIN_TITLE_WIDTH, JOIN_TITLE_HEIGHT);
    ConnectLayout_List(JOIN_LIST_X, JOIN_LIST_Y);
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, JOIN_HELP_EXIT,
                         Default_Button_Callback);
    // Adding needs no marked line, so this button takes the default callback while the next three
    // take lineButton.
    ConnectLayout_Button(screen.addId, "mjmcr", SLOT_HOST, JOIN_HELP_ADD, Default_Button_Callback);
    ConnectLayout_Button(screen.editId, "mjmedt", JOIN_SLOT_EDIT, JOIN_HELP_EDIT,
                         screen.lineButton);
    ConnectLayout_Button(screen.deleteId, "mjmdel", JOIN_SLOT_DELETE, JOIN_HELP_DELETE,
                         screen.lineButton);
    ConnectLayout_Button(ID_CONNECT_CONFIRM, "mjscok", SLOT_CONFIRM, JOIN_HELP_CONNECT,
                         screen.lineButton);
    const ControlDesc* board = ConnectLayout_Place();
    Control* root = board ? Init_Menu_Board(board, fill, nullptr) : nullptr;
    if (root == nullptr) return nullptr;
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_NONE);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(screen.addId, CONNECT_KEY_2, CONNECT_MASK_NONE);
    Panel_SetHotKey(screen.editId, CONNECT_KEY_3, CONNECT_MASK_NONE);
    Panel_SetHotKey(screen.deleteId, CONNECT_KEY_4, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_CONFIRM, CONNECT_KEY_5, CONNECT_MASK_NONE);
    Panel_SetHotKey2(ID_CONNECT_CONFIRM, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    return root;
}

// Results 1002 and the book buttons; the main menu's commands; else the
// network menu. False for the join.
bool Leave_Book_Panel(const BookScreen& screen, i32 result) {
    // Confirm requests no screen here. The caller starts the join and picks the next screen by how
    // it went.
    if (result == ID_CONNECT_CONFIRM) return false;
    if (result == screen.addId)
        SetNextPanel(screen.addScreen, 0);
    else if (result == screen.editId)
        SetNextPanel(screen.editScreen, 0);
    else if (result == screen.deleteId)
        SetNextPanel(screen.deleteScreen, 0);
    else if (result == ID_CONNECT_EXIT || !Join_Main_Menu_Took(result))
        SetNextPanel(SCREEN_NET_CONNECT, 0);
    // True means the next step is settled, also when a main-menu command took the result, so the
    // caller must not start a join.
    return true;
}

// The first session the dialled machine offers, searching until the limit
// has passed; null when none came.
const NetSessionDesc* Search_Dialled_Session() {
    NetSessionDesc record{};
    record.flags = NET_SESSION_FLAGS_KEEPALIVE;
    std::memcpy(record.application, NET_APPLICATION_GUID, NET_GUID_SIZE);
    // The elapsed time is an unsigned difference, which stays right when the millisecond counter
    // wraps: from 0xFFFFFF00 to 0x00000100 it gives 0x200, or 512 ms.
    const u32 start = timeGetTime();
    for (;;) {
        const NetSessionNode* found = NetEnumSessions(0, &record);
        // Only the head of the list is looked at, and the pointer leads into that node rather than
        // to a copy. A head without a record counts as nothing found.
        if (found && found->record) return found->record;
        // The limit is tested after a search, so at least one search is made, and a session found
        // by a late search is still taken.
        if (timeGetTime() - start >= MODEM_SEARCH_LIMIT_MS) return nullptr;
        Sleep(SEARCH_PAUSE_MS);
    }
}

// The transport this screen's creation opened stays open on failure: the
// screen comes back and uses it again.
void Dial_And_Join() {
    // The flag is cleared first, since an earlier attempt to host may have set it.
    Join_Set_Hosting(0);
    Set_Setup_Status(TEXT_STATUS_MODEM);
    Join_Wait_Start(TEXT_WAIT_MODEM);
    // The number comes from the setup buffers because the board with the marked line is already
    // closed.
    if (Connect_Modem_Retry(Setup_Buffers.workingPhone.value)) {
        const NetSessionDesc* session = Search_Dialled_Session();
        if (session && JoinNetGame(session, Setup_Buffers.playerName)) {
            Join_Wait_Stop();
            SetNextPanel(SCREEN_NET_GAME_ROOM, SCREEN_JOIN_MODEM);
            return;
        }
    }
    // A failed call, a search without result and a failed join all end here. The error box leads
    // back to this screen, whose creation calls NetTransport_Init again.
    SetNextPanel(SCREEN_ERROR_BOX, SCREEN_JOIN_MODEM);
    Join_Wait_Stop();
}

// Undoes Connect_And_Join from the top down: the wait box, then the session, then the transport
// beneath it. It is meant for failures after the transport has opened.
void Close_Failed_Connection() {
    Join_Wait_Stop();
    Close_Network_Session();
    NetTransport_Close();
}

// Unlike the modem path, this one opens the transport itself when the player confirms, so each
// failure after that must close it again. Failures lead to the network menu instead of back to the
// address list.
void Connect_And_Join() {
    Join_Set_Hosting(0);
    Set_Setup_Status(TEXT_STATUS_TCPIP);
    // The wait box is not up yet and nothing has been opened, so this failure has nothing to undo.
    if (!NetTransport_Init(0)) {
        SetNextPanel(SCREEN_ERROR_BOX, SCREEN_NET_CONNECT);
        return;
    }
    Join_Wait_Start(TEXT_WAIT_TCPIP);
    if (!Connect_TCPIP_Retry(Setup_Buffers.workingAddress.value)) {
        SetNextPanel(SCREEN_ERROR_BOX, SCREEN_NET_CONNECT);
        Close_Failed_Connection();
        return;
    }
    // Three outcomes are told apart: 1 is a completed join, -1 is the host's refusal, and any
    // other value is treated as a general failure.
    const i32 joined = TcpLink_Connect(0, Setup_Buffers.playerName, nullptr, &Net_Local_Player, 0);
    if (joined == TCP_JOIN_DONE) {
        Join_Wait_Stop();
        SetNextPanel(SCREEN_NET_GAME_ROOM, SCREEN_JOIN_TCPIP);
        return;
    }
    if (joined == TCP_JOIN_REFUSED) {
        // The popup's text must be handed over before its screen is shown. A refusal gets this
        // message in place of the error box with the status text.
        Join_Set_Popup(TEXT_JOIN_REFUSED, JOIN_REFUSED_BUTTON);
        SetNextPanel(SCREEN_JOIN_POPUP, SCREEN_NET_CONNECT);
    } else {
        SetNextPanel(SCREEN_ERROR_BOX, SCREEN_NET_CONNECT);
    }
    Close_Failed_Connection();
}

}  // namespace

Control* Create_ModemJoin_Panel(i32) {
    // The transport opens together with the screen and is ready when the player dials. If it
    // cannot open, no board is made.
    if (!NetTransport_Init(1)) return nullptr;
    return Create_Book_Panel(MODEM_JOIN, Fill_Book_List<PHONE_BOOK>);
}

void Exit_ModemJoin_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // The board is closed before dialling starts, so the long search runs without it.
    if (!Leave_Book_Panel(MODEM_JOIN, result)) Dial_And_Join();
}

Control* Create_TcpJoin_Panel(i32) {
    // Only the board is made here. The transport waits until Connect_And_Join, so browsing or
    // editing addresses opens no connection.
    return Create_Book_Panel(TCP_JOIN, Fill_Book_List<ADDRESS_BOOK>);
}

void Exit_TcpJoin_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (!Leave_Book_Panel(TCP_JOIN, result)) Connect_And_Join();
}
