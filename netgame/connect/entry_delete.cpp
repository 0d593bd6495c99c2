// Dialogs 14 and 45: the question whether to delete the chosen entry of the
// phone or address book.
#include "control/text/text_tables.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/entry_books.h"
#include "netgame/connect/entry_dialogs.h"
#include "netgame/connect/join_common.h"
#include "netgame/connect/join_screens.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 DELETE_QUESTION_X = 44, DELETE_QUESTION_Y = 200, DELETE_QUESTION_WIDTH = 280;

// Both books use this board; only the question's message id differs.
Control* Create_Delete_Dialog(i32 question) {
    ConnectLayout_Begin(JOIN_TITLE, JOIN_TITLE_WIDTH, JOIN_TITLE_HEIGHT);
    ConnectLayout_Label(GetErrorMsg(question), DELETE_QUESTION_X, DELETE_QUESTION_Y,
                        DELETE_QUESTION_WIDTH);
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, JOIN_HELP_EXIT,
                         Default_Button_Callback);
    // OK closes the board with ID_ENTRY_DELETE instead of the usual confirm id, and the exit
    // function deletes on that result alone.
    ConnectLayout_Button(ID_ENTRY_DELETE, "mjscok", SLOT_CONFIRM, JOIN_HELP_CONNECT,
                         Default_Button_Callback);
    const ControlDesc* board = ConnectLayout_Place();
    // A panel that could not be placed gives a null root too, so one test covers both failures.
    Control* root = board ? Init_Menu_Board(board, nullptr, nullptr) : nullptr;
    if (root == nullptr) return nullptr;
    // The number keys work without Ctrl or Alt here because the board has no text field in which a
    // digit could be typed.
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_NONE);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_ENTRY_DELETE, CONNECT_KEY_2, CONNECT_MASK_NONE);
    Panel_SetHotKey2(ID_ENTRY_DELETE, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    return root;
}

// The deletion happens here, after the board is closed, and not in a button callback.
void Exit_Delete_Dialog(EntryBook book, i32 listScreen) {
    const i32 result = Close_Panel(Main_Board());
    // The index is the one the list screen left in Setup_Buffers. The return value is not used:
    // the list comes back whether or not an entry was removed.
    if (result == ID_ENTRY_DELETE) EntryBook_Delete(book, Setup_Buffers.selectedIndex);
    // The main menu is asked only about results other than the two buttons. If it takes the
    // result, no list screen is set here, which would override where its command leads.
    if (result == ID_ENTRY_DELETE || result == ID_CONNECT_EXIT || !Join_Main_Menu_Took(result))
        SetNextPanel(listScreen, 0);
}

}  // namespace

Control* Create_PhoneDelete_Panel(i32) {
    return Create_Delete_Dialog(TEXT_DELETE_PHONE);
}

void Exit_PhoneDelete_Panel() {
    Exit_Delete_Dialog(PHONE_BOOK, SCREEN_JOIN_MODEM);
}

Control* Create_IpDelete_Panel(i32) {
    return Create_Delete_Dialog(TEXT_DELETE_ADDRESS);
}

void Exit_IpDelete_Panel() {
    Exit_Delete_Dialog(ADDRESS_BOOK, SCREEN_JOIN_TCPIP);
}
