/*
 * Keeps notices in numbered slots and runs them one at a time through the lobby board's ticker.
 * Setting or removing a slot updates the store and, if the current notice is affected, ends in
 * Notice_Show, which loads the text and places the line beyond the right edge.
 * Notice_Ticker_Callback then moves the line and turns to the next used slot when the scroll
 * returns 2. The store is changed under Net_Setup_Lock, which must be recursive because these
 * functions call each other while holding it.
 */
#include "online/chat/notice_ticker.h"

#include <cstring>
#include <mutex>

#include "engine/base/rect.h"
#include "netgame/setup/net_setup_lock.h"
#include "online/chat/lobby_chat.h"
#include "online/chat/lobby_inbox.h"
#include "platform/clock.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/text/text_measure.h"

NoticeStore Notice_Store;

namespace {

u32 Notice_Last_Step;
// False until a first step is timed, so that Notice_Last_Step is not compared before it holds a
// time.
bool Notice_Stepped;

bool Notice_Slot_Valid(i32 slot) {
    return slot >= 0 && slot < NOTICE_SLOTS;
}

bool Notice_Slot_Used(i32 slot) {
    return Notice_Slot_Valid(slot) && Notice_Store.slots[slot][0] != 0;
}

// The ticker's text line: its first child, a text control.
Control* Notice_Line(Control* ticker) {
    Control* line = ticker ? ticker->FirstChild() : nullptr;
    return line && line->PictureType() == PT_TEXT ? line : nullptr;
}

}  // namespace

i32 Notice_Set(i32 slot, const char* text) {
    if (!Notice_Slot_Valid(slot) || text == nullptr) return 1;
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    NoticeStore& s = Notice_Store;
    if (s.slots[slot][0] == 0) ++s.count;
    std::strncpy(s.slots[slot], text, NOTICE_TEXT_SIZE - 1);
    s.slots[slot][NOTICE_TEXT_SIZE - 1] = 0;
    if (s.count > NOTICE_SLOTS) s.count = NOTICE_SLOTS;
    // A lone notice in slot 5 still sets current to 0: Notice_Show_Current finds slot 0 empty, and
    // Notice_Show_Next searches from 1 and settles on 5.
    if (s.count == 1) s.current = 0;
    if ((slot == s.current && s.count > 0) || s.count == 1) Notice_Show_Current();
    return 1;
}

i32 Notice_Remove(i32 slot) {
    if (!Notice_Slot_Valid(slot)) return 1;
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    NoticeStore& s = Notice_Store;
    if (s.slots[slot][0] == 0) return 1;
    s.slots[slot][0] = 0;
    if (s.count > 0) --s.count;
    if (slot == s.current && s.count > 0) Notice_Show_Next();
    return 1;
}

i32 Notice_Show_Current() {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    const NoticeStore& s = Notice_Store;
    if (s.count <= 0) return Notice_Show("");
    if (!Notice_Slot_Used(s.current)) return Notice_Show_Next();
    return Notice_Show(s.slots[s.current]);
}

i32 Notice_Show_Next() {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    NoticeStore& s = Notice_Store;
    if (s.count <= 0) {
        Notice_Show("");
        return 0;
    }
    // From slot 9 the search starts at (9 + 1) % 10 = 0. The current slot is tried last, so a
    // single notice repeats.
    const i32 start = Notice_Slot_Valid(s.current) ? (s.current + 1) % NOTICE_SLOTS : 0;
    for (i32 k = 0; k < NOTICE_SLOTS; ++k) {
        const i32 slot = (start + k) % NOTICE_SLOTS;
        if (!Notice_Slot_Used(slot)) continue;
        s.current = slot;
        Notice_Show(s.slots[slot]);
        return 1;
    }
    return 0;
}

i32 Notice_Show(const char* text) {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    Control* board = Lobby_Chat_Board();
    if (board == nullptr) return 1;
    Control* ticker = FindCtrl(board, ID_LOBBY_TICKER);
    Control* line = Notice_Line(ticker);
    if (line == nullptr) return 0;
    auto* shown = static_cast<TextPicture*>(line->picture);
    shown->SetText(text ? text : "");
    // The line is as wide as its text and starts just right of the ticker,
    // so that it scrolls in from the right.
    const i32 width = Font_StringWidth(shown->font, shown->text);
    // Resize gets the difference from the present width, edges included: a line from 100 to 149 is
    // 50 wide, so an 80 pixel text passes 30.
    line->Resize(width - (line->Right() - line->Left() + 1), 0);
    line->MoveTo(Pack_Point(ticker->Right() + 1, line->Top()));
    if (ticker->type == CT_CONTAINER)
        static_cast<Container*>(ticker)->scrollStep = NOTICE_SCROLL_PIXELS;
    ticker->Invalidate();
    return 1;
}

i32 Notice_Clear_All() {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    Lobby_Inbox_Drop_Notices();
    Notice_Store = NoticeStore{};
    Notice_Stepped = false;
    return 1;
}

i32 Notice_Ticker_Callback(const InputEvent*, Control* control, i32) {
    if (control == nullptr || control->type != CT_CONTAINER) return 0;
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    if (Notice_Store.count <= 0) return 0;
    const u32 now = timeGetTime();
    // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFFB to 5 is 10 ms, enough for a
    // step.
    if (Notice_Stepped && now - Notice_Last_Step < NOTICE_STEP_MS) return 0;
    Notice_Stepped = true;
    Notice_Last_Step = now;
    control->Invalidate();
    const i32 step = control->ScrollLeft(0);
    if (step == 2) {
        Notice_Show_Next();
    } else if (step != 1) {
        return 0;
    }
    control->Refresh();
    return 1;
}
