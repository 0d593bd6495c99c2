/*
 * Takes a line typed into the chat input, decides whether it may be said, and passes it to the
 * lobby or the room. Room_Chat_Input_Callback picks up a line committed by key and gives it to
 * Room_Chat_Line, which tests for a mute, a flood and filtered words in that order. RoomChatMode
 * then selects the destination. Room_Chat_Append is the separate end that puts text into the
 * visible list. The mute deadline and the counters are globals, so they last from one line to the
 * next.
 */
#include "netgame/room/net_room_chat.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "control/text/text_tables.h"
#include "engine/base/game_services.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_board.h"
#include "netgame/room/net_room_lock.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_lock.h"
#include "platform/clock.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

i32 RoomChatMode = ROOM_CHAT_ROOM;
u32 ChatMuteUntil = 0;
NetRoomChatState Net_Room_Chat;

namespace {

constexpr i32 TEXT_CHAT_MUTED = 28210;
constexpr i32 TEXT_CHAT_MUTE_TIME = 28211;
constexpr i32 TEXT_CHAT_FLOOD = 28212;
constexpr i32 FATAL_CHAT_TOO_LONG = 343869;
constexpr size_t CHAT_TEXT_MAX = 356;
constexpr char CHAT_NAME_MARK[] = "> ";

// The signed difference keeps this right when the millisecond clock wraps: a deadline of 5 seen at
// 0xFFFFFFF0 gives 21, which is still in the future.
bool Muted(u32 now) {
    return static_cast<i32>(ChatMuteUntil - now) > 0;
}

void Mute(u32 now) {
    ChatMuteUntil = now + ROOM_CHAT_MUTE_MS;
    // A zero deadline would read as "never muted".
    if (ChatMuteUntil == 0) ChatMuteUntil = 1;
}

// Warnings go to the chat that is shown.
void Warn(const char* text) {
    if (RoomChatMode == ROOM_CHAT_LOBBY) {
        if (Room_Front_Hooks.addChatLine) Room_Front_Hooks.addChatLine(text);
    } else {
        Add_Room_Chat_Text(text, 1);
    }
}

// "muted" and "for how long", joined.
std::string Muted_For_Good() {
    char text[512];
    std::snprintf(text, sizeof text, "%s %s", GetErrorMsg(TEXT_CHAT_MUTED),
                  GetErrorMsg(TEXT_CHAT_MUTE_TIME));
    return text;
}

void Lobby_Line(const char* text) {
    if (Room_Front_Hooks.addChatLine) Room_Front_Hooks.addChatLine(text);
}

void Filtered_Line(u32 now) {
    ++Net_Room_Chat.filtered;
    // The counter is raised first, so ten filtered lines bring just the warning and the eleventh
    // mutes and starts the count again.
    if (Net_Room_Chat.filtered > ROOM_CHAT_FILTER_LIMIT || Muted(now)) {
        Mute(now);
        Net_Room_Chat.filtered = 0;
        Lobby_Line(Muted_For_Good().c_str());
    } else {
        Lobby_Line(GetErrorMsg(TEXT_CHAT_MUTED));
    }
}

// Gives null when there is no board or the id does not lead to a container; callers must test for
// it.
Control* Chat_List() {
    Control* list = Room_Board() ? FindCtrl(Room_Board(), ID_ROOM_LIST) : nullptr;
    return list && list->type == CT_CONTAINER ? list : nullptr;
}

// The list owns its lines: removing one deletes it.
void Remove_Oldest(Control* list) {
    list->RemoveChild(list->FirstChild());
}

// The local player's lines: the oldest go two at a time while the list
// holds 30 or more.
void Trim_Chat_List() {
    // A list of 30 lines is cut to 28 in one pass. The inner test stops the pair early should the
    // list run empty.
    Control* list = Chat_List();
    while (list && list->ChildCount() >= ROOM_CHAT_LINES_MAX)
        for (i32 k = 0; k < 2 && list->FirstChild(); ++k) Remove_Oldest(list);
}

}  // namespace

void Room_Chat_Append(const char* text, i32 system) {
    Control* list = Chat_List();
    if (list == nullptr || text == nullptr) return;
    while (list->ChildCount() >= ROOM_CHAT_LINES_MAX) Remove_Oldest(list);
    const u32* colours = Room_System_Colours;
    // System lines leave the alternation alone, so two player lines with a system line between
    // them still get different colours.
    if (!system) {
        colours = Room_Chat_Colours[Net_Room_Chat.colour];
        Net_Room_Chat.colour ^= 1;
    }
    List_AddWrappedText(list, text, MenuFont, colours, nullptr, nullptr, ROOM_CHAT_MARGIN,
                        ROOM_CHAT_WRAP_SIZE);
    // Scrolling comes after the insertion so that the end includes the new line, even when it
    // wrapped into several.
    List_Scroll_To_End(list);
    list->Invalidate();
}

void Room_Chat_Line(EditControl* field, const char* line) {
    const u32 now = timeGetTime();
    if (Muted(now)) {
        Warn(GetErrorMsg(TEXT_CHAT_MUTED));
        return;
    }
    if (field && field->CheckFlood(now)) {
        // The first two floods warn and the third mutes. In each case the line is dropped.
        if (++Net_Room_Chat.floods < ROOM_CHAT_FLOODS_TO_MUTE) {
            Warn(GetErrorMsg(TEXT_CHAT_FLOOD));
        } else {
            Mute(now);
            Net_Room_Chat.floods = 0;
            Warn(Muted_For_Good().c_str());
        }
        return;
    }
    if (Room_Front_Hooks.wordFilter && Room_Front_Hooks.wordFilter(line)) {
        Filtered_Line(now);
        return;
    }
    const char* name = Setup_Buffers.playerName;
    // The 3 covers the two characters of the mark and the terminator. A name of 10 with a line of
    // 343 gives 356 and just passes.
    if (std::strlen(line) + std::strlen(name) + 3 > CHAT_TEXT_MAX)
        Report_System_Error(FATAL_CHAT_TOO_LONG, "Chat line too long\n");
    char text[CHAT_TEXT_MAX + 1];
    std::snprintf(text, sizeof text, "%s%s%s", name, CHAT_NAME_MARK, line);
    if (RoomChatMode == ROOM_CHAT_LOBBY) {
        // The lobby hook gets the bare line, while the local echo and the room message carry the
        // name in front.
        if (Room_Front_Hooks.sendLobbyChat) Room_Front_Hooks.sendLobbyChat(line);
        Lobby_Line(text);
        return;
    }
    Trim_Chat_List();
    Add_Room_Chat_Text(text, 0);
    Send_Room_Chat(0, text);
}

i32 Room_Chat_Input_Callback(const InputEvent* event, Control* control, i32 code) {
    const i32 result = LineEdit_OnEvent(event, control, code);
    // A line is committed by Enter; a click elsewhere only closes the box.
    if (result != FIELD_COMMITTED || event == nullptr || event->kind != IK_KEY) return result;
    auto* field = static_cast<EditControl*>(control);
    auto* shown = static_cast<TextPicture*>(field->picture);
    // The array is zeroed and one longer than the copy limit, so the text ends in a zero even when
    // strncpy fills its whole limit.
    char line[ENTRY_TEXT_SIZE + 1] = {};
    std::strncpy(line, shown->text, ENTRY_TEXT_SIZE);
    if (line[0] == 0) return result;
    {
        // The inner block ends the lock before the field is cleared. The field is cleared for
        // refused lines as well.
        RoomPumpLock lock;
        Room_Chat_Line(field, line);
    }
    shown->SetText("");
    field->Invalidate();
    return result;
}
