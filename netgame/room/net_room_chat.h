// The chat input's rules: muting, floods, filtered words and where a line
// goes.
#pragma once

#include "platform/types.h"

class EditControl;

// A mute lasts five minutes; the third flood in a row mutes; more than ten
// filtered lines mute.
constexpr u32 ROOM_CHAT_MUTE_MS = 300000;
constexpr i32 ROOM_CHAT_FLOODS_TO_MUTE = 3;
constexpr i32 ROOM_CHAT_FILTER_LIMIT = 10;
// The room chat list keeps fewer lines than this.
constexpr i32 ROOM_CHAT_LINES_MAX = 30;

// Room chat lines wrap 10 pixels short of the list, at most 256 characters.
constexpr i32 ROOM_CHAT_MARGIN = 10;
constexpr i32 ROOM_CHAT_WRAP_SIZE = 257;

struct NetRoomChatState {
    i32 floods = 0;
    i32 filtered = 0;
    // Which of the two colours the next player's line takes.
    i32 colour = 0;
};
extern NetRoomChatState Net_Room_Chat;

// A room chat line in list 1200 (a system text in its own colour): the
// list keeps at most 29 lines before it, and scrolls to its end.
void Room_Chat_Append(const char* text, i32 system);
// One committed, non-empty line of the chat input (field: the input, for its
// flood record).
void Room_Chat_Line(EditControl* field, const char* line);
