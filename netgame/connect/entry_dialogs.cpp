/*
 * Runs the add and edit dialogs of both books from one implementation driven by small constant
 * records. Creating a dialog remembers its record in Entry_Open_Dialog; filling the fields and the
 * OK button read it there, and closing the board clears it. OK copies the fields into the book's
 * working entry and stores that entry while the board is still open, so the exit functions only
 * have to choose the next screen.
 */
#include "netgame/connect/entry_dialogs.h"

#include "control/text/text_tables.h"
#include "core/shell/game_wndproc.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/entry_books.h"
#include "netgame/connect/join_common.h"
#include "netgame/connect/join_screens.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 ENTRY_LABEL_X = 44, ENTRY_LABEL_WIDTH = 110;
constexpr i32 ENTRY_FIELD_X = 160, ENTRY_FIELD_WIDTH = 144;
constexpr i32 ENTRY_NAME_Y = 180, ENTRY_VALUE_Y = 230;

// One record describes one dialog. The records are constants with static lifetime, so a pointer to
// one stays valid as long as the board needs it.
struct EntryDialog {
    i32 id;
    EntryBook book;
    // True fills the fields from the chosen entry and makes OK replace it; false starts with empty
    // fields and makes OK add a new one.
    bool edit;
    i32 valueLabel;
    i32 confirmHelp;
    i32 listScreen;
};
constexpr EntryDialog PHONE_ADD{SCREEN_PHONE_ADD, PHONE_BOOK,        false,
                                TEXT_ENTRY_PHONE, JOIN_HELP_CONFIRM, SCREEN_JOIN_MODEM};
constexpr EntryDialog PHONE_EDIT{SCREEN_PHONE_EDIT, PHONE_BOOK,        true,
                                 TEXT_ENTRY_PHONE,  JOIN_HELP_CONNECT, SCREEN_JOIN_MODEM};
constexpr EntryDialog ADDRESS_ADD{SCREEN_ADDRESS_ADD, ADDRESS_BOOK,      false,
                                  TEXT_ENTRY_ADDRESS, JOIN_HELP_CONFIRM, SCREEN_JOIN_TCPIP};
constexpr EntryDialog ADDRESS_EDIT{SCREEN_ADDRESS_EDIT, ADDRESS_BOOK,      true,
                                   TEXT_ENTRY_ADDRESS,  JOIN_HELP_CONNECT, SCREEN_JOIN_TCPIP};

// The dialog whose board is open: its OK button acts on that book.
const EntryDialog* Entry_Open_Dialog = nullptr;

// Uses two of the panel's four text places, one for the label and one for the field, even though
// the field starts empty.
void Entry_Add_Field(u16 id, i32 y, i32 label) {
    ConnectLayout_Label(GetErrorMsg(label), ENTRY_LABEL_X, y, ENTRY_LABEL_WIDTH);
    ConnectLayout_Field(id, ENTRY_FIELD_X, y, ENTRY_FIELD_WIDTH, "");
}

// The type is checked before the cast, so an id that belongs to another kind of control gives
// null.
EditControl* Entry_Field(Control* root, u16 id) {
    Control* c = FindCtrl(root, id);
    return c && c->type == CT_EDIT ? static_cast<EditControl*>(c) : nullptr;
}

// The result points into the field's picture and not to a copy, so it has to be used while the
// board exists. A missing field or a picture of another type reads as empty text.
const char* Entry_Field_Text(Control* root, u16 id) {
    const Control* c = Entry_Field(root, id);
    if (c && c->picture && c->picture->type == PT_TEXT)
        return static_cast<const TextPicture*>(c->picture)->text;
    return "";
}

void Entry_Set_Field_Text(Control* root, u16 id, const char* text) {
    Control* c = Entry_Field(root, id);
    if (c && c->picture && c->picture->type == PT_TEXT)
        static_cast<TextPicture*>(c->picture)->SetText(text);
}

// Edit dialogs show the chosen entry.
i32 Entry_Show(const ControlDesc*, Control* root) {
    // Add dialogs skip this and keep the empty texts they were declared with.
    if (Entry_Open_Dialog && Entry_Open_Dialog->edit) {
        SetupListEntry entry{};
        // When the index lies outside the book the fields simply stay empty.
        if (EntryBook_Get(Entry_Open_Dialog->book, Setup_Buffers.selectedIndex, &entry)) {
            Entry_Set_Field_Text(root, ID_CONNECT_GAME_NAME, entry.name);
            Entry_Set_Field_Text(root, ID_CONNECT_SECOND_TEXT, entry.value);
        }
    }
    return 1;
}

i32 Entry_Ok_Callback(const InputEvent*, Control* control, i32 code) {
    // Codes other than an activation are answered with 1 and change nothing.
    if (code != CODE_ACTIVATED || Entry_Open_Dialog == nullptr) return 1;
    Control* root = control->GetRoot();
    // This is the shared working entry itself, so the typed texts also remain in Setup_Buffers
    // after the dialog has closed.
    SetupListEntry& working = EntryBook_Working(Entry_Open_Dialog->book);
    Setup_Copy(working.name, SETUP_BUFFER_MAX, Entry_Field_Text(root, ID_CONNECT_GAME_NAME));
    Setup_Copy(working.value, SETUP_BUFFER_MAX, Entry_Field_Text(root, ID_CONNECT_SECOND_TEXT));
    // An edit writes back to the index that Entry_Show read, so selectedIndex must not change
    // while the dialog is open.
    if (Entry_Open_Dialog->edit)
        EntryBook_Set(Entry_Open_Dialog->book, Setup_Buffers.selectedIndex, &working);
    else
        EntryBook_Add(Entry_Open_Dialog->book, &working);
    // Closing comes last, because the texts above are read from the board's own controls.
    Join_Close_Board(control, ID_CONNECT_CONFIRM);
    return 1;
}

Control* Create_Entry_Dialog(const EntryDialog& dialog) {
    // Set before the board is made, because Entry_Show, passed to Init_Menu_Board below, depends
    // on it.
    Entry_Open_Dialog = &dialog;
    ConnectLayout_Begin(JOIN_TITLE, JOIN_TITLE_WIDTH, JOIN_TITLE_HEIGHT);
    // The name goes into field 1220 and the number or address into 1221; Entry_Show, the OK button
    // and Tab rely on the same two ids.
    Entry_Add_Field(ID_CONNECT_GAME_NAME, ENTRY_NAME_Y, TEXT_ENTRY_NAME);
    Entry_Add_Field(ID_CONNECT_SECOND_TEXT, ENTRY_VALUE_Y, dialog.valueLabel);
    ConnectLayout_Button(ID_CONNECT_EXIT, "mjscex", SLOT_EXIT, JOIN_HELP_EXIT,
                         Default_Button_Callback);
    ConnectLayout_Button(ID_CONNECT_CONFIRM, "mjscok", SLOT_CONFIRM, dialog.confirmHelp,
                         Entry_Ok_Callback);
    ConnectLayout_KeyControl(ID_ENTRY_KEYS, EntryDialog_Tab_Callback);
    const ControlDesc* board = ConnectLayout_Place();
    Control* root = board ? Init_Menu_Board(board, Entry_Show, nullptr) : nullptr;
    if (root == nullptr) return nullptr;
    // The number keys need Ctrl or Alt here, since a plain 1 or 2 has to be free for typing a
    // number or an address.
    Panel_SetHotKey(ID_CONNECT_EXIT, CONNECT_KEY_1, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_EXIT, CONNECT_KEY_ESC, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_CONNECT_CONFIRM, CONNECT_KEY_2, CONNECT_MASK_CTRL_OR_ALT);
    Panel_SetHotKey2(ID_CONNECT_CONFIRM, CONNECT_KEY_ENTER, CONNECT_MASK_NONE);
    Panel_SetHotKey(ID_ENTRY_KEYS, CONNECT_KEY_TAB, CONNECT_MASK_NONE);
    return root;
}

// Whatever closed it, the dialog goes back to its list; a main-menu
// command goes where that command leads.
void Exit_Entry_Dialog(i32 listScreen) {
    const i32 result = Close_Panel(Main_Board());
    // With the pointer cleared, a late OK callback finds no dialog and changes no book.
    Entry_Open_Dialog = nullptr;
    // The book was already updated by the OK button, so confirm and exit are treated alike.
    if (result == ID_CONNECT_CONFIRM || result == ID_CONNECT_EXIT || !Join_Main_Menu_Took(result))
        SetNextPanel(listScreen, 0);
}

// The press that opens a field, as the player's click would.
void Entry_Open_Field(Control* root, EditControl* field) {
    InputEvent click;
    click.kind = IK_LEFT_DOWN;
    click.x = static_cast<i16>(field->Left());
    click.y = static_cast<i16>(field->Top());
    // The press goes to the root and finds the field by its position, as a real click passes
    // through the board; Connect_Open_Field hands it to the field directly.
    root->HandleEvent(&click, CODE_PASS);
    root->Invalidate();
}

}  // namespace

i32 EntryDialog_Tab_Callback(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    Control* root = control->GetRoot();
    EditControl* name = Entry_Field(root, ID_CONNECT_GAME_NAME);
    EditControl* value = Entry_Field(root, ID_CONNECT_SECOND_TEXT);
    // Both fields are needed to decide where to go, so a board lacking either ignores Tab.
    if (name == nullptr || value == nullptr) return 1;
    // Done before the fields' edit boxes are examined and the focus moves, so that an unfinished
    // composition is not carried along into the other field.
    Cancel_IME_Composition();
    // With neither field open, the first Tab goes to the name; from the name it goes to the value,
    // and from the value back.
    Entry_Open_Field(root, name->editBox && !value->editBox ? value : name);
    return 1;
}

Control* Create_PhoneEntry_Panel(i32) {
    return Create_Entry_Dialog(PHONE_ADD);
}

Control* Create_PhoneEdit_Panel(i32) {
    return Create_Entry_Dialog(PHONE_EDIT);
}

void Exit_PhoneEntry_Panel() {
    Exit_Entry_Dialog(SCREEN_JOIN_MODEM);
}

Control* Create_IpEntry_Panel(i32) {
    return Create_Entry_Dialog(ADDRESS_ADD);
}

Control* Create_IpEdit_Panel(i32) {
    return Create_Entry_Dialog(ADDRESS_EDIT);
}

void Exit_IpEntry_Panel() {
    Exit_Entry_Dialog(SCREEN_JOIN_TCPIP);
}

void Exit_IpEdit_Panel() {
    Exit_Entry_Dialog(SCREEN_JOIN_TCPIP);
}
