// The chat box that the lobby window and the game room's lobby chat share,
// the lobby's chat line (mute, flood, word filter, whispers) and the small
// key callbacks of the lobby's chat entry. All of it runs on the main
// thread: the lines the service sends reach it through the lobby inbox
// (lobby_inbox.h), taken at each step of the board that shows the chat.
#pragma once

#include "platform/types.h"

class Control;
class EditControl;
struct InputEvent;

constexpr u16 ID_LOBBY_CHAT_LIST = 1200;
constexpr u16 ID_LOBBY_SECOND_PANE = 1201;
constexpr u16 ID_LOBBY_CHAT_PANE = 1204;
constexpr u16 ID_LOBBY_CHAT_EDIT = 1220;
// The chat box keeps fewer lines than this before a new line is added: the
// two oldest go while it holds as many.
constexpr i32 LOBBY_CHAT_LINES_MAX = 50;
// Chat lines wrap this many pixels short of the list, at most 256
// characters.
constexpr i32 LOBBY_CHAT_MARGIN = 10;
constexpr i32 LOBBY_CHAT_WRAP_SIZE = 257;
// A line echoed or sent is cut to this many bytes.
constexpr i32 LOBBY_CHAT_LINE_CUT = 355;
// Mute time and the warnings that bring it.
constexpr u32 LOBBY_CHAT_MUTE_MS = 300000;
constexpr i32 LOBBY_CHAT_FLOODS_TO_MUTE = 3;
constexpr i32 LOBBY_CHAT_FILTERED_TO_MUTE = 11;
// The clipboard's text is pasted only up to this length.
constexpr i32 LOBBY_PASTE_MAX = 256;

// The message texts of the chat line's refusals.
constexpr i32 TEXT_LOBBY_CHAT_MUTED = 28210;
constexpr i32 TEXT_LOBBY_CHAT_MUTE_TIME = 28211;
constexpr i32 TEXT_LOBBY_CHAT_FLOOD = 28212;
constexpr i32 TEXT_LOBBY_WHISPER_SELF = 28115;

// The lobby window's board while its open flag is set, else null.
Control* Lobby_Chat_Board();
// Sets or clears the window's open flag under the set-up lock, so that the
// receive thread reads it whole (the window's create and exit).
void Lobby_Set_Open(i32 open);

// 1 while the lobby window or the game room's lobby chat shows the chat box.
i32 Lobby_Chat_Shown();

// Sends the line to the current channel, whispered to WhisperTarget when one
// is set: 1 when sent. The first argument is not used.
i32 Send_Lobby_Chat(i32 unused, const char* text);
// Appends the text to the chat box of the lobby window or of the game room
// when either shows it (1 without effect otherwise).
i32 Add_Chat_Line(const char* text, i32 highlighted);
// Gives the input focus to the lobby's chat entry.
void Lobby_Focus_Input();

// The callback of the lobby's chat entry 1220.
i32 Lobby_Chat_Line_Callback(const InputEvent* event, Control* control, i32 code);
// One committed, non-empty line of the chat entry: the rules, the echo and
// the send. field: the entry (its flood record and warning count).
void Lobby_Chat_Line(EditControl* field, const char* line);

// The lobby's key holders: any key gives the chat entry the focus; Up and
// Down move the chat box a line; Ctrl+V pastes the clipboard.
i32 Focus_Chat_Edit(const InputEvent* event, Control* control, i32 code);
i32 On_List_Key_UpDown(const InputEvent* event, Control* control, i32 code);
i32 Paste_Clipboard_To_Chat(const InputEvent* event, Control* control, i32 code);

// What the chat asks of the lobby's lists, built beside it; empty: the user
// list's snapshot is read directly and no row changes colour.
struct LobbyChatHooks {
    // The user id of the account in the channel's user list, or null.
    const char* (*onlineUserName)(i32 account) = nullptr;
    // The user's row in the user list gets the normal colours again.
    void (*unmarkIgnoredRow)(Control* board, i32 account, const char* name) = nullptr;
};
extern LobbyChatHooks Lobby_Chat_Hooks;

// The user id of an account in the channel's user list (through the hook),
// or null.
const char* Lobby_Chat_User_Name(i32 account);

// Fills the game room's, the lobby client's and the shell's hooks with the
// chat, the word filter, the notices and the ignore list.
void Install_Lobby_Chat();
