// The chat bar (panel 60): a one-line field over the battle. Enter closes
// it; the line goes to the player's own message lines and, unless it is a
// typed command, to the players the chat mode names.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 SCREEN_CHAT_BAR = 60;
constexpr u16 ID_CHAT_BAR = 1396;
constexpr u16 ID_CHAT_FIELD = 1220;

// The bar's top left in the current screen mode.
struct ChatBarPlace {
    i32 x;
    i32 y;
};
ChatBarPlace Chat_Bar_Position();

// How a chat line leaves this machine (text, from player id, to player id,
// 0 = all); the network session's send unless a test looks at it.
using ChatSendFn = i32 (*)(const char* text, i32 from, i32 to);
extern ChatSendFn ChatBar_Send;

// What Enter does with the line: shown in the own message lines, then a
// typed command or sent by the chat mode. Nothing for an empty line.
void ChatBar_Commit(const char* line);

Control* Create_Chat_Bar_Panel(i32 argument);
i32 Flush_Chat_Bar_Panel();
i32 ChatBar_Init(const ControlDesc* desc, Control* board);
i32 ChatBar_OnEnter(const InputEvent* event, Control* control, i32 code);

// Screen 60 and the battle's opener of screens, with the typed commands.
void Install_Chat_Line();
