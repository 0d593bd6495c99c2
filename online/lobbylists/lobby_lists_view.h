// The lobby window's content: the four lists (users, games, channels,
// guilds) filled from the list caches' snapshots, the information pane
// beside them, the creation panes, the buttons and rows that act on them,
// and the selections that remember what the player picked. All of it runs
// on the main thread.
#pragma once

#include "online/lists/lobby_entries.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Controls of the lobby window that the lists fill and read.
constexpr u16 LOBBY_CTRL_MAIN = 1396;
constexpr u16 LOBBY_CTRL_SECOND_PANE = 1201;
constexpr u16 LOBBY_CTRL_FORM_AREA = 1203;
constexpr u16 LOBBY_CTRL_CHAT_PANE = 1204;
constexpr u16 LOBBY_CTRL_USER_LIST = 1205;
constexpr u16 LOBBY_CTRL_INFO_PANE = 1206;
constexpr u16 LOBBY_CTRL_TAB_LIST = 1207;
constexpr u16 LOBBY_CTRL_TAB_HEADING = 1208;
constexpr u16 LOBBY_CTRL_CHAT_TITLE = 1110;
constexpr u16 LOBBY_CTRL_ENTRY_1 = 1220;
constexpr u16 LOBBY_CTRL_ENTRY_2 = 1221;
constexpr u16 LOBBY_CTRL_ENTRY_3 = 1222;
// Buttons.
constexpr u16 LOBBY_BTN_GUILD_EXPEL = 1018;
constexpr u16 LOBBY_BTN_USER_SEARCH = 1079;
constexpr u16 LOBBY_BTN_USERS_SHOW = 1080;
constexpr u16 LOBBY_BTN_WHISPER = 1081;
constexpr u16 LOBBY_BTN_TAB_SEARCH = 1082;
constexpr u16 LOBBY_BTN_SHOW = 1083;
constexpr u16 LOBBY_BTN_CREATE_GAME = 1084;
constexpr u16 LOBBY_BTN_ENTER_CHANNEL = 1086;
constexpr u16 LOBBY_BTN_CREATE_CHANNEL = 1087;
constexpr u16 LOBBY_BTN_SWITCH_PANE = 1088;
constexpr u16 LOBBY_BTN_OPEN_GUILD = 1113;
constexpr u16 LOBBY_BTN_CREATE_GUILD = 1114;
constexpr u16 LOBBY_BTN_GUILD_LEAVE = 1116;
constexpr u16 LOBBY_BTN_CHANNEL_SEARCH = 1117;
constexpr u16 LOBBY_BTN_GUILD_INFO = 1118;
constexpr u16 LOBBY_BTN_HOST_GAME = 1421;
constexpr u16 LOBBY_BTN_MAKE_GUILD = 1422;
constexpr u16 LOBBY_BTN_MAKE_CHANNEL = 1423;

// Message texts the lists show.
constexpr i32 TEXT_NOT_MEASURED = 28093;
constexpr i32 TEXT_CHANNEL_TITLE = 28094;
constexpr i32 TEXT_INFO_GUILD = 28105;
constexpr i32 TEXT_INFO_WINS = 28106;
constexpr i32 TEXT_INFO_LOSSES = 28107;
constexpr i32 TEXT_INFO_DRAWS = 28108;
constexpr i32 TEXT_INFO_POINTS = 28109;
constexpr i32 TEXT_GUILD_NAME = 28112;
constexpr i32 TEXT_GUILD_RANK = 28113;
constexpr i32 TEXT_CHANNEL_USERS = 28116;
constexpr i32 TEXT_CHAT_PANE_ACTIVE = 28180;
constexpr i32 TEXT_SECOND_PANE_ACTIVE = 28181;

// What another part of the online screens provides; empty, no user is
// ignored and the chat pane switch only swaps the panes.
struct LobbyListHooks {
    i32 (*isIgnored)(i32 account, const char* name) = nullptr;
    // Lists the user; when that pushed the oldest one out, its account and
    // name (LOBBY_USER_ID_FIELD bytes) come back. 1 when listed.
    i32 (*addIgnored)(i32 account, const char* name, i32* evictedAccount,
                      char* evictedName) = nullptr;
    void (*removeIgnored)(i32 account, const char* name) = nullptr;
    // Gives the chat entry the focus.
    void (*focusChatInput)() = nullptr;
    // Fills the ranking view in the second pane.
    i32 (*fillRanking)(i32 force) = nullptr;
    // The name rule of user ids, which guild names follow too.
    i32 (*isValidUserId)(const char* text) = nullptr;
};
extern LobbyListHooks Lobby_List_Hooks;

// The row pictures: their frames, their kinds (a picture's control value)
// and the code-page markers.
constexpr i32 LOBBY_ROW_NO_PICTURE = -1;
enum LobbyRowPictureKind : i32 {
    ROW_PICTURE_NOT_MEASURED = 1,
    ROW_PICTURE_ROUND_TRIP = 2,
    ROW_PICTURE_GRADE = 3,
    ROW_PICTURE_MARKER = 4,
    ROW_PICTURE_STARTED = 5,
    ROW_PICTURE_PLAYERS = 6,
};
i32 Round_Trip_Frame(u16 milliseconds);
i32 Grade_Frame(u16 grade);
// Grades below this show their frame disabled.
constexpr u16 GRADE_ENABLED_FROM = 100;

struct LobbyMarker {
    // The frame of the marker shape.
    i32 frame;
};
// The marker of the code pages 437, 866, 874, 932, 936, 949 and 950;
// null for any other.
const LobbyMarker* Get_Codepage_Font(i32 codePage);
// The two special markers (user flags bit 1 and bit 0).
const LobbyMarker* Lobby_Special_Marker(i32 second);

// List fills: without force nothing happens unless the cache changed.
i32 Fill_User_List(Control* board, i32 force);
i32 Fill_Game_Room_List(Control* board, i32 force);
i32 Fill_Channel_List(Control* board, i32 force);
i32 Fill_Guild_List(Control* board, i32 force);
i32 Refresh_Lobby_Tab(Control* board);

// Information pane.
i32 Show_User_Info(Control* board, i32 account);
i32 Show_Channel_Users(Control* board, i32 channelId);
i32 Show_Guild_Info(Control* board, i32 guildId);

// Creation panes.
i32 Show_Create_Game_Pane(Control* board);
i32 Show_Create_Guild_Pane(Control* board);
i32 Show_Create_Channel_Pane(Control* board);
i32 Create_Game_Pane_OK(const InputEvent* event, Control* control, i32 code);
i32 Create_Guild_Pane_OK(const InputEvent* event, Control* control, i32 code);
i32 Create_Channel_Pane_OK(const InputEvent* event, Control* control, i32 code);
i32 Map_List_Item_Callback(const InputEvent* event, Control* control, i32 code);

// Buttons and rows.
i32 On_Lobby_Button(const InputEvent* event, Control* control, i32 code);
i32 On_Show_Button(const InputEvent* event, Control* control, i32 code);
i32 On_Search_Button(const InputEvent* event, Control* control, i32 code);
i32 On_Whisper_Button(const InputEvent* event, Control* control, i32 code);
i32 Online_List_Item_Callback(const InputEvent* event, Control* control, i32 code);
i32 Game_List_Item_Callback(const InputEvent* event, Control* control, i32 code);
i32 Channel_Row_Callback(const InputEvent* event, Control* control, i32 code);
i32 Guild_Row_Callback(const InputEvent* event, Control* control, i32 code);
i32 Guild_Member_Line_Callback(const InputEvent* event, Control* control, i32 code);
i32 Guild_Info_Line_Callback(const InputEvent* event, Control* control, i32 code);

// Selections over the rows the last fills showed; 1 when found.
i32 Select_User_By_Control(i32 controlId);
i32 Select_Game_By_Control(i32 controlId);
i32 Select_Channel_By_Control(i32 controlId);
i32 Select_Guild_By_Control(i32 controlId);
i32 Find_Online_User_By_Name(const char* name);
// The user id of a shown user; null when none has that account.
const char* Get_Online_User_Name(i32 account);
// The guild's 10 password bytes, terminated (empty when the guild is not
// shown); 1.
i32 Get_Guild_Password(i32 guildId, char* out);
i32 Unmark_Ignored_User_Row(Control* board, i32 account, const char* name);
// Case-insensitive order of two names: below, at or above 0.
i32 Compare_Names(const char* a, const char* b);

// The chat pane's channel title.
i32 Update_Channel_Title(Control* board, i32 force);
i32 Lobby_IsChannelTitleStale();
void Lobby_MarkChannelTitleShown(i32 channelId);

// The entries the last fills showed, with the control ids of their rows.
const LobbyUserEntry* Lobby_Shown_Users(i32* count);
const LobbyGameEntry* Lobby_Shown_Games(i32* count);
const LobbyChannelEntry* Lobby_Shown_Channels(i32* count);
const LobbyGuildEntry* Lobby_Shown_Guilds(i32* count);

// Back to program start (tests and a new connection).
void LobbyLists_Reset();
