/*
 * Finds the list that currently shows the lobby chat and appends wrapped, coloured lines to it.
 * The open flag, the colour toggle and the list are reached under Net_Setup_Lock. That lock is
 * recursive, so Add_Chat_Line can hold it while Chat_Box_List calls Lobby_Chat_Board, which takes
 * it again. A line added while neither screen has a chat box is dropped, and the caller still gets
 * 1.
 */
#include <cstring>
#include <mutex>

#include "netgame/room/net_room.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/setup/net_setup_lock.h"
#include "online/chat/lobby_chat.h"
#include "online/chat/lobby_inbox.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

void Chat_Box_Block(u32* block, i32 r, i32 g, i32 b) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = UI_Color(r, g, b);
}

// The chat box of whichever screen shows the lobby's chat; the lock is held.
Control* Chat_Box_List() {
    // An open lobby window decides the result alone: the room's list is not tried even when the
    // board lacks its own.
    if (Control* board = Lobby_Chat_Board()) return FindCtrl(board, ID_LOBBY_CHAT_LIST);
    if (RoomChatMode != ROOM_CHAT_LOBBY || Room_Board() == nullptr) return nullptr;
    Control* pane = FindCtrl(Room_Board(), ID_ROOM_LOBBY_CHAT_FRAME);
    return pane ? pane->FindChildById(ID_ROOM_LOBBY_LIST) : nullptr;
}

void Chat_Box_Scroll_To_End(Control* list) {
    // The player dragging the bar keeps his place.
    if (reinterpret_cast<Control*>(list->value) == Sub_Panel()) return;
    List_Scroll_To_End(list);
}

}  // namespace

Control* Lobby_Chat_Board() {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    return Lobby_View.lobbyOpen ? Main_Board() : nullptr;
}

void Lobby_Set_Open(i32 open) {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    Lobby_View.lobbyOpen = open;
    // The inbox's lock is taken inside Net_Setup_Lock here, so code holding the inbox's lock must
    // not ask for this one, or the two threads could deadlock.
    Lobby_Inbox_Drop_Lines();
}

i32 Lobby_Chat_Shown() {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    return Chat_Box_List() ? 1 : 0;
}

i32 Add_Chat_Line(const char* text, i32 highlighted) {
    if (text == nullptr) return 1;
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    Control* list = Chat_Box_List();
    if (list == nullptr || list->type != CT_CONTAINER) return 1;
    // A list of 50 children drops to 48 in one pass; one of 49 is left alone.
    while (list->ChildCount() >= LOBBY_CHAT_LINES_MAX)
        for (i32 k = 0; k < 2 && list->FirstChild(); ++k) list->RemoveChild(list->FirstChild());
    u32 colours[COLOR_COUNT];
    const bool second = Lobby_View.chatColourToggle != 0;
    if (highlighted)
        Chat_Box_Block(colours, 160, 32, 0);
    else if (second)
        Chat_Box_Block(colours, 0, 64, 128);
    else
        Chat_Box_Block(colours, 16, 16, 16);
    // The toggle flips for highlighted lines too, so plain, highlighted, plain gives both plain
    // lines the same colour.
    Lobby_View.chatColourToggle ^= 1;
    List_AddWrappedText(list, text, MenuFont, colours, nullptr, nullptr, LOBBY_CHAT_MARGIN,
                        LOBBY_CHAT_WRAP_SIZE);
    Chat_Box_Scroll_To_End(list);
    list->Invalidate();
    return 1;
}
