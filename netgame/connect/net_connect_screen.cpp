/*
 * Builds the network game menu and picks the next screen when it closes. Creation settles the
 * connection kind and the player's name first, because the board init marks the radio of that kind
 * and the name field shows that name. Host and join store the marked kind and close the board with
 * their own id. Exit_NetConnect_Panel then reads that id, takes over the typed name and turns the
 * kind into a screen. The kind is kept behind Connect_Front_Hooks, so every step reads it through
 * Connect_Kind.
 */
#include "netgame/connect/net_connect_screen.h"

#include <cstring>
#include <iterator>

#include "control/text/text_tables.h"
#include "core/shell/fatal_error.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/connect_keys.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/room_front_hooks.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 MENU_TITLE_WIDTH = 311, MENU_TITLE_HEIGHT = 144;
constexpr i32 MENU_NAME_LABEL_X = 60, MENU_NAME_Y = 160, MENU_NAME_X = 104, MENU_NAME_WIDTH = 102;
constexpr i32 MENU_KINDS_X = 104, MENU_KINDS_Y = 195, MENU_KINDS_WIDTH = 200;
constexpr i32 MENU_TEXT_HELP_EXIT = 4021, MENU_TEXT_HELP_JOIN = 4731, MENU_TEXT_HELP_HOST = 4736;
// These values serve both as radio ids and as connection kinds: the id of the marked radio is
// stored as the kind, and the kind finds its radio again. MENU_KIND_LABELS must keep the same
// order and length, since one count is passed for both.
constexpr u16 MENU_KIND_IDS[] = {ROOM_CONNECT_MODEM, ROOM_CONNECT_IPX, ROOM_CONNECT_TCPIP,
                                 ROOM_CONNECT_SERIAL};
constexpr i32 MENU_KIND_LABELS[] = {4715, 4716, 4717, 4718};

bool Offered_Kind(i32 kind) {
    for (const u16 k : MENU_KIND_IDS)
        if (k == kind) return true;
    return false;
}

// The player name from stored name 0. A first start has no names, or only
// empty ones: it stores the default as name 0.
void Take_Stored_Name() {
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    const i32 count = h.nameCount ? h.nameCount() : 0;
    const char* name = count > 0 && h.nameGet ? h.nameGet(0) : nullptr;
    // An empty list gets a new entry, while an existing but empty name 0 is replaced through
    // storePlayerName. A name that has text is left alone.
    if (count == 0 && h.nameAdd)
        h.nameAdd(DEFAULT_PLAYER_NAME);
    else if (name && name[0] == 0 && h.storePlayerName)
        h.storePlayerName(DEFAULT_PLAYER_NAME);
    // Read again, because either branch above may just have stored the default.
    name = h.nameGet ? h.nameGet(0) : nullptr;
    if (name == nullptr) name = "";
    // Up to 256 characters are accepted here, but the copy below keeps only the first 19, the
    // length the session uses.
    if (std::strlen(name) > SETUP_BUFFER_MAX) System_Error(FATAL_STORED_NAME);
    Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, name);
}

// Marking a radio only redraws the board. The kind is not stored until host or join looks for the
// marked radio.
i32 Radio_Callback(const InputEvent*, Control* control, i32 code) {
    if (code == CODE_ACTIVATED && control) control->GetRoot()->Invalidate();
    return 1;
}

void Close_With(Control* control, i32 result) {
    Control* root = control->GetRoot();
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

// Host and join take the marked kind (0 when none is marked).
i32 Choice_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || control == nullptr) return 1;
    const Control* marked = Find_Checked_Item(FindCtrl(control->GetRoot(), ID_CONNECT_KINDS));
    // Stored before the board closes, because Choose_Screen reads it back through Connect_Kind.
    // Kind 0 has no screen, so Choose_Screen then reloads this menu.
    Set_Connect_Kind(marked ? marked->id : 0);
    Close_With(control, control->id);
    return 1;
}

// The radio of the current kind is marked as a click would mark it.
i32 Init_NetConnect(const ControlDesc*, Control* root) {
    Control* kinds = FindCtrl(root, ID_CONNECT_KINDS);
    // A kind without a radio leaves all of them as they are; the init still returns 1 and the
    // board opens.
    Control* radio = kinds ? kinds->FindChildById(static_cast<u16>(Connect_Kind())) : nullptr;
    if (radio) {
        InputEvent e;
        e.kind = IK_LEFT_DOWN;
        e.x = static_cast<i16>(radio->Left());
        e.y = static_cast<i16>(radio->Top());
        radio->HandleEvent(&e, CODE_PASS);
    }
    return 1;
}

// Stays on this menu when the player's name is empty or the kind has no screen.
void Choose_Screen(i32 hosting) {
    const i32 screen = Connect_Screen_Of_Kind(Connect_Kind(), hosting);
    if (Setup_Buffers.playerName[0] == 0 || screen == 0) {
        ReloadPanel();
        return;
    }
    SetNextPanel(screen, 0);
}

}  // namespace

i32 Connect_Kind() {
    return Connect_Front_Hooks.connectionKind ? Connect_Front_Hooks.connectionKind() : 0;
}

void Set_Connect_Kind(i32 kind) {
    if (Connect_Front_Hooks.setConnectionKind) Connect_Front_Hooks.setConnectionKind(kind);
}

void Set_Connect_Hosting(i32 hosting) {
    if (Connect_Front_Hooks.setHosting) Connect_Front_Hooks.setHosting(hosting);
}

// For example, IPX gives screen 19 when hosting and 40 when joining.
i32 Connect_Screen_Of_Kind(i32 kind, i32 hosting) {
    switch (kind) {
        case ROOM_CONNECT_MODEM:
            return hosting ? SCREEN_HOST_MODEM : SCREEN_JOIN_MODEM;
        case ROOM_CONNECT_IPX:
            return hosting ? SCREEN_HOST_IPX : SCREEN_JOIN_IPX;
        case ROOM_CONNECT_TCPIP:
            return hosting ? SCREEN_HOST_TCPIP : SCREEN_JOIN_TCPIP;
        case ROOM_CONNECT_SERIAL:
            return hosting ? SCREEN_HOST_SERIAL : SCREEN_JOIN_SERIAL;
        default:
            return 0;
    }
}

Control* Create_NetConnect_Panel(i32) {
    // Must come before the board is made: Init_NetConnect looks up the radio by this kind, and an
    // unknown one would leave no radio marked.
    if (!Offered_Kind(Connect_Kind())) Set_Connect_Kind(ROOM_CONNECT_IPX);
    Take_Stored_Name();
    // Setup_Take_Typed_Name treats any text here as a new name, so text left from another field
    // would otherwise become the player's name on exit.
    SharedEntryText[0] = 0;
    char shown[NAME_FIELD_SHOWN + 1];
    Setup_Copy(shown, NAME_FIELD_SHOWN, Setup_Buffers.playerName);
    ConnectLayout_Begin("mjmmp", MENU_TITLE_WIDTH, MENU_TITLE_HEIGHT);
    ConnectLayout_Label("ID:", MENU_NAME_LABEL_X, MENU_NAME_Y, MENU_NAME_X - MENU_NAME_LABEL_X);
    ConnectLayout_Field(ID_CONNECT_NAME, MENU_NAME_X, MENU_NAME_Y, MENU_NAME_WIDTH, shown);
    ConnectLayout_Radios(ID_CONNECT_KINDS, MENU_KINDS_X, MENU_KINDS_Y, MENU_KINDS_WIDTH,
                         MENU_KIND_IDS, MENU_KIND_LABELS,
                         static_cast<i32>(std::size(MENU_KIND_IDS)), Radio_Callback);
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, MENU_TEXT_HELP_EXIT,
                         Default_Button_Callback);
    ConnectLayout_Button(ID_CONNECT_JOIN, "mjscok", SLOT_CONFIRM, MENU_TEXT_HELP_JOIN,
                         Choice_Callback);
    ConnectLayout_Button(ID_CONNECT_HOST, "mjmcr", SLOT_HOST, MENU_TEXT_HELP_HOST, Choice_Callback);
    ConnectLayout_KeyControl(ID_CONNECT_ANY_KEY, Connect_NameKey_Callback);
    const ControlDesc* board = ConnectLayout_Place();
    if (board == nullptr) return nullptr;
    Control* root = Init_Menu_Board(board, Init_NetConnect, nullptr);
    if (root == nullptr) return nullptr;
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_JOIN, CONNECT_KEY_2, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey(ID_CONNECT_HOST, CONNECT_KEY_3, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_HOST, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_ANY_KEY, CONNECT_KEY_ANY, CONNECT_MASK_EVERY);
    return root;
}

void Exit_NetConnect_Panel() {
    const i32 result = Close_Panel(Main_Board());
    // Taken over for every way of leaving, exit included, and before Choose_Screen, which tests
    // the player's name.
    Setup_Take_Typed_Name();
    switch (result) {
        case ID_CONNECT_HOST:
            Choose_Screen(1);
            return;
        case ID_CONNECT_JOIN:
            Choose_Screen(0);
            return;
        case ID_CONNECT_EXIT:
            SetNextPanel(SCREEN_MAIN_MENU_OF_CONNECT, 0);
            return;
        default:
            break;
    }
    // Any other result is first offered to the main menu's command hook. Non-zero means it was
    // dealt with; otherwise the main menu opens.
    if (Connect_Front_Hooks.mainMenuCommand && Connect_Front_Hooks.mainMenuCommand(result)) return;
    SetNextPanel(SCREEN_MAIN_MENU_OF_CONNECT, 0);
}
