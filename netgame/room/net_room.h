// Screen 20, the network game room: the eight player rows and the game
// settings of the network set-up block, the room chat (and the lobby chat of
// online games); every player sets up his own row, the host opens, closes,
// fills and kicks rows, sets the game type, speed and latency and starts the
// game once everybody holds the map and two sides exist.
#pragma once

#include "netgame/room/room_controls.h"
#include "netgame/setup/net_room_slots.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_NET_GAME_ROOM = 20;
// The screen that tells a kicked player or one whose host left why.
constexpr i32 SCREEN_ROOM_LEFT = 18;

// Control ids of the board beyond the shared ones.
constexpr u16 ID_ROOM_MENU_EXIT = 1009;
constexpr u16 ID_ROOM_STARTED = 1001;
constexpr u16 ID_ROOM_CHAT_MODE = 1097;
constexpr u16 ID_ROOM_LOBBY_CHAT_FRAME = 1203;
constexpr u16 ID_ROOM_LOBBY_LIST = 1204;
constexpr u16 ID_ROOM_CHAT_FRAME = 1205;
constexpr u16 ID_ROOM_HERO_MARKS = 1206;
constexpr u16 ID_ROOM_CHAT_INPUT = 1220;
constexpr u16 ID_ROOM_CHAT_UP = 1230;
constexpr u16 ID_ROOM_CHAT_DOWN = 1231;
constexpr u16 ID_ROOM_CHAT_BAR = 1232;
constexpr u16 ID_ROOM_LOBBY_BAR = 1233;
constexpr u16 ID_ROW_PING = 1350;
constexpr u16 ID_ROW_HERO_MARK = 1360;
constexpr u16 ID_ROOM_BODY = 1411;
constexpr u16 ID_ROOM_ANY_KEY = 2040;
constexpr u16 ID_ROOM_CHAT_SCROLL = 2041;

// Which chat the input goes to: 0 the room's, 1 the lobby's.
constexpr i32 ROOM_CHAT_ROOM = 0;
constexpr i32 ROOM_CHAT_LOBBY = 1;
extern i32 RoomChatMode;
// Until this time of the system clock (milliseconds) the chat input is
// muted; the lobby chat shares it.
extern u32 ChatMuteUntil;

// The screen table's create and exit functions; the argument is not used.
Control* Create_Net_Game_Room_Panel(i32 argument);
i32 Flush_Net_Game_Room_Panel();
// The board's init callback: 1 to show it, 0 to refuse it.
i32 Init_Net_Game_Room(const ControlDesc* descriptor, Control* board);
// Once per menu loop turn: the ping pictures, then one input event.
i32 Room_Input_Callback();

i32 Room_Chat_Input_Callback(const InputEvent* event, Control* control, i32 code);
i32 Room_AnyKey_Callback(const InputEvent* event, Control* control, i32 code);
i32 Room_ChatScroll_Callback(const InputEvent* event, Control* control, i32 code);
i32 Room_GameStarted_Callback(const InputEvent* event, Control* control, i32 code);
i32 Room_Control_Callback(const InputEvent* event, Control* control, i32 code);
i32 Room_Slider_Callback(const InputEvent* event, Control* slider, i32 code);

// One binding's exchange between its control and its field (direction 1:
// control to field). 0 for a null control or field.
i32 Exchange_Room_Control(Control* control, void* field, i32 size, i32 direction);
// Enables or disables the five controls of row 0..7 under the game type.
void Set_Slot_Row_Access(i32 row, i32 gameType);

// Refreshes the ping pictures of the rows from the players' round trips.
void Update_Ping_Icons();
// Opens the chat input again (after the chat mode changed).
void Focus_Room_Chat_Input();
// Tells the lobby who plays (online games), then stops the lobby threads.
void Send_Lobby_Game_Players();

// Registers screen 20.
void Install_Net_Room();
