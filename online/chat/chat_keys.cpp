#include <cstring>

#include "engine/text/font.h"
#include "online/chat/lobby_chat.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "platform/clipboard.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_link.h"
#include "ui/edit/text_field.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i16 CHAT_KEY_UP = 200;
// Shift, Ctrl and Alt bits of a key event: a key with them is a hot key,
// not typing.
constexpr i16 CHAT_KEY_MODIFIERS = 0x3C;

bool Chat_Key_Event(const InputEvent* event, i32 code) {
    return code == CODE_ACTIVATED && event != nullptr && event->kind == IK_KEY;
}

// The entry 1220 of the chat pane (0) or of the second pane (1).
EditControl* Chat_Pane_Entry(i32 pane) {
    Control* board = Lobby_Chat_Board();
    Control* holder = FindCtrl(board, pane ? ID_LOBBY_SECOND_PANE : ID_LOBBY_CHAT_PANE);
    Control* entry = FindCtrl(holder, ID_LOBBY_CHAT_EDIT);
    return entry && entry->type == CT_EDIT ? static_cast<EditControl*>(entry) : nullptr;
}

// Opens the entry's edit box as a click on it does.
void Chat_Open_Entry(EditControl* entry) {
    if (entry == nullptr || entry->editBox) return;
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = static_cast<i16>(entry->Left());
    e.y = static_cast<i16>(entry->Top());
    entry->HandleEvent(&e, CODE_PASS);
}

}  // namespace

void Lobby_Focus_Input() {
    Chat_Open_Entry(Chat_Pane_Entry(0));
}

i32 Focus_Chat_Edit(const InputEvent* event, Control*, i32 code) {
    if (!Chat_Key_Event(event, code) || (event->modifiers & CHAT_KEY_MODIFIERS) != 0) return 1;
    Control* board = Lobby_Chat_Board();
    if (board == nullptr || Find_Active_Edit(board) != nullptr) return 1;
    Chat_Open_Entry(Chat_Pane_Entry(Lobby_View.activePane));
    return 1;
}

i32 On_List_Key_UpDown(const InputEvent* event, Control*, i32 code) {
    if (!Chat_Key_Event(event, code) || Lobby_View.activePane != 0) return 1;
    Control* list = FindCtrl(Lobby_Chat_Board(), ID_LOBBY_CHAT_LIST);
    auto* bar = list ? reinterpret_cast<Control*>(list->value) : nullptr;
    if (bar == nullptr) return 1;
    // The bar moves the list by one line and keeps its thumb in step.
    InputEvent e;
    e.kind = IK_WHEEL;
    e.x = static_cast<i16>(bar->Left());
    e.y = static_cast<i16>(bar->Top());
    bar->HandleEvent(&e, event->key == CHAT_KEY_UP ? CODE_SCROLL_BACK : CODE_SCROLL_FORWARD);
    bar->Invalidate();
    list->Invalidate();
    return 1;
}

i32 Paste_Clipboard_To_Chat(const InputEvent*, Control*, i32) {
    if (Lobby_Chat_Board() == nullptr || Lobby_View.activePane != 1) return 1;
    EditControl* entry = Chat_Pane_Entry(1);
    if (entry == nullptr || !OpenClipboard(nullptr)) return 1;
    const char* text = GetClipboardText(static_cast<UINT>(Get_Code_Page()));
    if (text && std::strlen(text) <= static_cast<size_t>(LOBBY_PASTE_MAX)) {
        static_cast<TextPicture*>(entry->picture)->SetText(text);
        Ime_Clear_Composition();
        Chat_Open_Entry(entry);
        if (entry->editBox) entry->editBox->SetText(text);
        entry->Invalidate();
    }
    CloseClipboard();
    return 1;
}
