// The service's notices: ten numbered slots that the service sets and
// removes, shown one after the other as a line scrolling through the lobby
// window's ticker. The store and the ticker's text change on the main
// thread, under the set-up lock: the notices the service sends reach them
// through the lobby inbox (lobby_inbox.h).
#pragma once

#include "platform/types.h"

class Control;
struct InputEvent;

constexpr i32 NOTICE_SLOTS = 10;
constexpr i32 NOTICE_TEXT_SIZE = 257;
constexpr u16 ID_LOBBY_TICKER = 1209;
// The ticker moves its line at most once per this many milliseconds.
constexpr u32 NOTICE_STEP_MS = 10;
// and by this many pixels.
constexpr i32 NOTICE_SCROLL_PIXELS = 1;

struct NoticeStore {
    i32 count;
    i32 current;
    char slots[NOTICE_SLOTS][NOTICE_TEXT_SIZE];
};
extern NoticeStore Notice_Store;

// A slot outside 0..9 is ignored (1 all the same).
i32 Notice_Set(i32 slot, const char* text);
i32 Notice_Remove(i32 slot);
i32 Notice_Show_Current();
i32 Notice_Show_Next();
// 1 when the ticker took the text, or the lobby window is closed; 0 when
// the window has no ticker.
i32 Notice_Show(const char* text);
i32 Notice_Clear_All();
// The ticker's idle callback.
i32 Notice_Ticker_Callback(const InputEvent* event, Control* control, i32 code);
