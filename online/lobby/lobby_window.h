// Screen 48, the lobby main window: where a logged-in player stays. Its
// board shows the notices, the users of the channel, the information pane,
// the current tab's list with its create button and form, and the chat or
// the ranking view; its input callback keeps the lists current and watches
// the connection; its exit carries out the actions that leave the window.
#pragma once

#include "online/chat/lobby_chat.h"
#include "online/protocol/lobby_records.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Control ids of the board.
constexpr u16 ID_LOBBY_EXIT_TOP = 1009;
constexpr u16 ID_LOBBY_LEAVE = 1002;
constexpr u16 ID_LOBBY_VIEW_TOGGLE = 1088;
constexpr u16 ID_LOBBY_WHISPER = 1081;
constexpr u16 ID_LOBBY_SHOW = 1083;
constexpr u16 ID_LOBBY_USER_SEARCH = 1079;
constexpr u16 ID_LOBBY_TAB_SEARCH = 1082;
constexpr u16 ID_LOBBY_GUILD_LEAVE = 1116;
constexpr u16 ID_LOBBY_GUILD_INFO = 1118;
constexpr u16 ID_LOBBY_GUILD_EXPEL = 1018;
constexpr u16 ID_LOBBY_CREATE_GAME = 1084;
constexpr u16 ID_LOBBY_CREATE_CHANNEL = 1087;
constexpr u16 ID_LOBBY_CREATE_GUILD = 1114;
constexpr u16 ID_LOBBY_CHAT_BOX = 1200;
constexpr u16 ID_LOBBY_RANKING_VIEW = 1201;
constexpr u16 ID_LOBBY_BUTTON_BAR = 1202;
constexpr u16 ID_LOBBY_FORM_AREA = 1203;
constexpr u16 ID_LOBBY_CHAT_AREA = 1204;
constexpr u16 ID_LOBBY_USER_LIST = 1205;
constexpr u16 ID_LOBBY_INFO_PANE = 1206;
constexpr u16 ID_LOBBY_TAB_LIST = 1207;
constexpr u16 ID_LOBBY_TAB_HEADING = 1208;
constexpr u16 ID_LOBBY_NOTICES = 1209;
constexpr u16 ID_LOBBY_CHANNEL_TITLE = 1110;
constexpr u16 ID_LOBBY_CHAT_BAR = 1232;
constexpr u16 ID_LOBBY_USER_BAR = 1232;
constexpr u16 ID_LOBBY_INFO_BAR = 1233;
constexpr u16 ID_LOBBY_TAB_BAR = 1234;
constexpr u16 ID_LOBBY_SCROLL_UP = 1230;
constexpr u16 ID_LOBBY_SCROLL_DOWN = 1231;
constexpr u16 ID_LOBBY_MENU_BAR = 1411;
constexpr u16 ID_LOBBY_MENU_PANEL = 1396;
constexpr u16 ID_LOBBY_ANY_KEY = 2040;
constexpr u16 ID_LOBBY_LIST_KEYS = 2041;
constexpr u16 ID_LOBBY_PASTE_KEY = 2042;

// Results the board closes with beyond its buttons' ids: the in-place
// forms' create buttons, and the lost connection.
constexpr i32 LOBBY_JOIN_CHANNEL = 1086;
constexpr i32 LOBBY_SEARCH_CHANNELS = 1085;
constexpr i32 LOBBY_RELOAD_CHANNEL = 1111;
constexpr i32 LOBBY_JOIN_GUILD = 1113;
constexpr i32 LOBBY_HOST_FORM_GAME = 1421;
constexpr i32 LOBBY_CREATE_FORM_GUILD = 1422;
constexpr i32 LOBBY_CREATE_FORM_CHANNEL = 1423;
constexpr i32 LOBBY_CONNECTION_LOST = 1424;
// The guilds tab's search, which no control closes with.
constexpr i32 LOBBY_SEARCH_GUILDS = -1082;

// Channels above this id are private ones: their search only reloads.
constexpr i32 LOBBY_PUBLIC_CHANNEL_MAX = 500;
constexpr i32 SCREEN_MAIN_MENU_OF_LOBBY = 1;

// The refresh stamp of the lists and whether it was taken since the
// window opened.
struct LobbyRefreshState {
    u32 seconds;
    u32 frame;
    i32 taken;
};
extern LobbyRefreshState Lobby_Refresh;

// The screen table's functions; the create ignores its argument.
Control* Create_Lobby_Panel(i32 argument);
i32 Exit_Lobby_Panel();
i32 Lobby_Input_Callback();
// The board's init: the user list and the current tab's list filled, the
// chat edit linked to the chat box, the chat area and the ranking view
// registered as the two lower views with the chat area shown. 1.
i32 Lobby_Panel_Init(const ControlDesc* desc, Control* board);
// Sets the labels of the in-place creation forms from the message texts.
void Lobby_Set_Form_Labels();

// The current channel's name: 1, or 0 and an empty name when the channel
// is not known.
i32 Get_Current_Channel_Name(char (&name)[LOBBY_NAME_FIELD]);

// The colours of the board's texts; filled by the declaration.
extern u32 Lobby_Window_Text_Colours[COLOR_COUNT];

// The board's root; valid until the next declaration.
const ControlDesc* LobbyWindow_Declare();

// Joins the lists' and the chat's hooks to each other.
void Lobby_Link_Panes();
// Registers screen 48 and joins the panes.
void Install_Lobby_Window();
