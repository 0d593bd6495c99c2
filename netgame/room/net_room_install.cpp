/*
 * Connects the room to the screen list and to the message code, which reaches the board through
 * Net_Room_Hooks. Install_Net_Room has to run before the screen or the hooks are used. The hooks
 * look up the board on each call, so they may be called while no room is open.
 */
#include <mutex>

#include "core/shell/command_line.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_chat.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_setup_block.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

// A missing board or control ends the exchange quietly, and the field keeps its value.
void Exchange_Binding(const NetRoomBinding& binding, i32 direction, i32 redraw) {
    Control* board = Room_Board();
    Control* control = board ? FindCtrl(board, binding.control) : nullptr;
    if (control == nullptr) return;
    Exchange_Room_Control(control, binding.data, binding.size, direction);
    if (redraw) control->Invalidate();
}

void Row_Access(i32 slot) {
    Set_Slot_Row_Access(slot, Get_Net_Game_Settings()->gameType);
}

void Close_Room(i32 result, const char* text) {
    // A null text leaves an error text that is already pending in place.
    if (text) PanelManager.pendingErrorText = text;
    Close_Room_Board(result);
}

i32 Arena_Join() {
    return Cmd_Line_Start.arenaHall && Room_Is_Lobby_Game() ? 1 : 0;
}

}  // namespace

void Install_Net_Room() {
    Register_Screen(SCREEN_NET_GAME_ROOM, Create_Net_Game_Room_Panel,
                    [] { Flush_Net_Game_Room_Panel(); });
    Net_Room_Hooks.exchange = Exchange_Binding;
    Net_Room_Hooks.rowAccess = Row_Access;
    Net_Room_Hooks.chatLine = Room_Chat_Append;
    Net_Room_Hooks.closeRoom = Close_Room;
    Net_Room_Hooks.arenaJoin = Arena_Join;
}
