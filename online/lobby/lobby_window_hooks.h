// What the lobby window calls in the panes, the chat, the game actions and
// the front end built beside or above it. Empty: a fill, title or chat line
// does nothing, no word is filtered, no user name is known, a game action
// reloads the window and a message popup shows nothing but still opens.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

struct LobbyWindowHooks {
    // The board's init callback: fills the lists, links the chat edit to
    // the chat box, registers the two lower views; 1 to show the board.
    i32 (*panelInit)(const ControlDesc* desc, Control* board) = nullptr;
    // The list fills (board, first-time flag) and the channel title (board,
    // force flag).
    void (*fillUserList)(Control* board, i32 first) = nullptr;
    void (*fillGameRoomList)(Control* board, i32 first) = nullptr;
    void (*fillChannelList)(Control* board, i32 first) = nullptr;
    void (*fillGuildList)(Control* board, i32 first) = nullptr;
    void (*updateChannelTitle)(Control* board, i32 force) = nullptr;
    // The callbacks of the window's controls.
    ControlCallback onLobbyButton = nullptr;
    ControlCallback onShowButton = nullptr;
    ControlCallback onSearchButton = nullptr;
    ControlCallback noticeTicker = nullptr;
    ControlCallback focusChatEdit = nullptr;
    ControlCallback onListKeyUpDown = nullptr;
    ControlCallback pasteClipboardToChat = nullptr;
    // The chat: a line in the chat box (colour flag 1: a notice of the
    // game's own); a line sent to the channel or the whisper target; 1 when
    // a line holds a filtered word; the user id of an account (1 known).
    void (*addChatLine)(const char* text, i32 colour) = nullptr;
    void (*sendLobbyChat)(const char* line) = nullptr;
    i32 (*chatWordFilter)(const char* line) = nullptr;
    i32 (*getOnlineUserName)(i32 account, char* name, i32 size) = nullptr;
    // Joining the selected game and hosting the form's game: each requests
    // its next screen.
    void (*joinSelectedGame)() = nullptr;
    void (*hostFormGame)() = nullptr;
    // The front end's message popup (screen 50): its texts.
    void (*fillMessagePopup)(const char* text) = nullptr;
};
extern LobbyWindowHooks Lobby_Window_Hooks;
