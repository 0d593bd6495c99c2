/*
 * Handles the room's keyboard input and its per-pass work. Room_Input_Callback runs the ping
 * refresh and the lobby step ahead of the ordinary menu input. The key callbacks act by sending
 * made-up mouse events to controls of the open board, and they return 1 whether or not they acted.
 */
#include <cstring>

#include "netgame/room/net_room.h"
#include "netgame/room/net_room_ping.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i16 CHAT_SCROLL_UP_KEY = 200;
constexpr i16 MODIFIER_CTRL_ALT = 60;

// Sends a full click, down then up, at the control's own corner so that the position belongs to
// the target.
void Press(Control* target) {
    if (target == nullptr) return;
    InputEvent e;
    e.x = static_cast<i16>(target->Left());
    e.y = static_cast<i16>(target->Top());
    e.kind = IK_LEFT_DOWN;
    target->HandleEvent(&e, CODE_PASS);
    e.kind = IK_LEFT_UP;
    target->HandleEvent(&e, CODE_PASS);
}

Control* Chat_Input() {
    return Room_Board() ? FindCtrl(Room_Board(), ID_ROOM_CHAT_INPUT) : nullptr;
}

}  // namespace

i32 Room_Input_Callback() {
    Room_Ping_Tick();
    if (Room_Front_Hooks.lobbyStep) Room_Front_Hooks.lobbyStep();
    return Menu_Input_Callback();
}

void Focus_Room_Chat_Input() {
    Control* input = Chat_Input();
    if (input == nullptr || input->type != CT_EDIT) return;
    // An edit box that is already open is left alone, so typing in progress is not disturbed.
    if (static_cast<EditControl*>(input)->editBox) return;
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = static_cast<i16>(input->Left());
    e.y = static_cast<i16>(input->Top());
    input->HandleEvent(&e, CODE_PASS);
}

i32 Room_AnyKey_Callback(const InputEvent* event, Control*, i32 code) {
    if (code != CODE_ACTIVATED || event == nullptr || event->kind != IK_KEY) return 1;
    // 60 is 4 + 8 + 16 + 32, so one of these bits is enough to leave the key to the hot keys.
    if ((event->modifiers & MODIFIER_CTRL_ALT) != 0) return 1;
    // While another field is being edited, a key press must not move the focus to the chat.
    if (Find_Active_Edit(Room_Board()) != nullptr) return 1;
    Focus_Room_Chat_Input();
    return 1;
}

i32 Room_ChatScroll_Callback(const InputEvent* event, Control*, i32 code) {
    if (code != CODE_ACTIVATED || event == nullptr || event->kind != IK_KEY) return 1;
    const u16 frameId =
        RoomChatMode == ROOM_CHAT_LOBBY ? ID_ROOM_LOBBY_CHAT_FRAME : ID_ROOM_CHAT_FRAME;
    Control* frame = Room_Board() ? FindCtrl(Room_Board(), frameId) : nullptr;
    if (frame == nullptr) return 1;
    // Key 200 presses the up button; whatever other key is bound to this control presses the down
    // button.
    Press(frame->FindChildById(event->key == CHAT_SCROLL_UP_KEY ? ID_ROOM_CHAT_UP
                                                                : ID_ROOM_CHAT_DOWN));
    return 1;
}

i32 Room_GameStarted_Callback(const InputEvent*, Control* control, i32) {
    if (control && Net_Session.gameStarted) Close_Room_Board(ID_ROOM_STARTED);
    return 1;
}
