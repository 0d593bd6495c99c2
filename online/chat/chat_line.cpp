/*
 * Takes a line committed in the lobby's chat entry through the mute, flood and word checks, then
 * echoes it and sends it. Lobby_Chat_Line_Callback extracts the text, Lobby_Chat_Line stops at the
 * first check that refuses it, and Send_Lobby_Chat picks channel or whisper from WhisperTarget.
 * The mute deadline and the whisper target are shared globals, while the warning count sits on the
 * entry control.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/text/text_tables.h"
#include "engine/text/font.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/net_room.h"
#include "online/chat/lobby_chat.h"
#include "online/chat/word_filter.h"
#include "online/client/lobby_client.h"
#include "online/lists/list_snapshots.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/pictures/picture.h"

LobbyChatHooks Lobby_Chat_Hooks;

namespace {

char Chat_Line_Name[LOBBY_USER_ID_FIELD];

bool Chat_Line_Muted(u32 now) {
    // The signed difference keeps a running mute in force when the millisecond clock wraps: a
    // deadline of 100 with now at 4294967196 still leaves 200 ms.
    return static_cast<i32>(ChatMuteUntil - now) > 0;
}

void Chat_Line_Mute(u32 now) {
    ChatMuteUntil = now + LOBBY_CHAT_MUTE_MS;
    // A zero deadline would read as "never muted".
    if (ChatMuteUntil == 0) ChatMuteUntil = 1;
}

void Chat_Line_Muted_For_Good() {
    char text[LOBBY_CHAT_LINE_CUT + 1];
    std::snprintf(text, sizeof text, "%s %s", GetErrorMsg(TEXT_LOBBY_CHAT_MUTED),
                  GetErrorMsg(TEXT_LOBBY_CHAT_MUTE_TIME));
    Add_Chat_Line(text, 1);
}

// A warning counted on the entry: at limit the player is muted.
void Chat_Line_Warning(EditControl* field, i32 limit, i32 belowText, u32 now) {
    // Floods and filtered lines raise the same counter but bring different limits, 3 and 11. A
    // count of 2 from filtered lines therefore turns into a mute at the next flood.
    if (++field->warnings >= limit) {
        field->warnings = 0;
        Chat_Line_Mute(now);
        Chat_Line_Muted_For_Good();
    } else {
        Add_Chat_Line(GetErrorMsg(belowText), 1);
    }
}

// The text cut to at most LOBBY_CHAT_LINE_CUT bytes, never inside a
// double-byte character.
std::string Chat_Line_Cut(const std::string& text) {
    if (text.size() <= static_cast<size_t>(LOBBY_CHAT_LINE_CUT)) return text;
    const UINT codePage = static_cast<UINT>(Get_Code_Page());
    size_t end = 0;
    // Walks from the start because a trail byte cannot be told from a single-byte character by
    // itself. With 354 bytes accepted, a double-byte character would reach 356, so the cut falls
    // at 354.
    while (end < text.size()) {
        const size_t step = IsDBCSLeadByteEx(codePage, static_cast<u8>(text[end])) ? 2 : 1;
        if (end + step > static_cast<size_t>(LOBBY_CHAT_LINE_CUT)) break;
        end += step;
    }
    return text.substr(0, end);
}

}  // namespace

const char* Lobby_Chat_User_Name(i32 account) {
    // A hook that is set has the last word: its null is returned without a look at the snapshot.
    if (Lobby_Chat_Hooks.onlineUserName) return Lobby_Chat_Hooks.onlineUserName(account);
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    for (i32 k = 0; users && k < count; ++k) {
        if (users[k].account != account) continue;
        // The copy keeps the result independent of the snapshot, but the next lookup through this
        // path overwrites it.
        std::memcpy(Chat_Line_Name, users[k].userId, sizeof Chat_Line_Name);
        Chat_Line_Name[sizeof Chat_Line_Name - 1] = 0;
        return Chat_Line_Name;
    }
    return nullptr;
}

i32 Send_Lobby_Chat(i32, const char* text) {
    if (text == nullptr) return 0;
    // Account 0 counts as a whisper target; only a negative value means the channel.
    const bool whisper = WhisperTarget >= 0;
    return Lobby_SendChat(Lobby_GetState(), text, whisper ? 1 : 0, whisper ? WhisperTarget : 0);
}

void Lobby_Chat_Line(EditControl* field, const char* line) {
    if (field == nullptr || line == nullptr || line[0] == 0) return;
    const u32 now = timeGetTime();
    field->lastLineTime = now;
    // A line entered while muted ends here, so it neither adds a warning nor extends the mute.
    if (Chat_Line_Muted(now)) {
        Add_Chat_Line(GetErrorMsg(TEXT_LOBBY_CHAT_MUTED), 1);
        return;
    }
    if (field->CheckFlood(now)) {
        Chat_Line_Warning(field, LOBBY_CHAT_FLOODS_TO_MUTE, TEXT_LOBBY_CHAT_FLOOD, now);
        return;
    }
    if (Chat_Word_Filter(line)) {
        Chat_Line_Warning(field, LOBBY_CHAT_FILTERED_TO_MUTE, TEXT_LOBBY_CHAT_MUTED, now);
        return;
    }
    std::string prefix;
    if (WhisperTarget >= 0) {
        if (const char* name = Lobby_Chat_User_Name(WhisperTarget)) {
            if (strcasecmp(name, LoginUserId) == 0) {
                Add_Chat_Line(GetErrorMsg(TEXT_LOBBY_WHISPER_SELF), 1);
                return;
            }
            prefix = std::string("[to: ") + name + "] ";
        } else {
            WhisperTarget = -1;
        }
    }
    if (WhisperTarget < 0) prefix = std::string(Setup_Buffers.playerName) + "> ";
    // The echo is cut together with its prefix, the sent text without it: a 355-byte line goes out
    // whole while its echo loses its tail.
    Add_Chat_Line(Chat_Line_Cut(prefix + line).c_str(), WhisperTarget >= 0 ? 1 : 0);
    Send_Lobby_Chat(0, Chat_Line_Cut(line).c_str());
}

i32 Lobby_Chat_Line_Callback(const InputEvent* event, Control* control, i32 code) {
    if (control == nullptr || control->type != CT_EDIT || control->PictureType() != PT_TEXT)
        return 0;
    const i32 result = LineEdit_OnEvent(event, control, code);
    // A line is committed by Enter; a click elsewhere only closes the box.
    if (result != FIELD_COMMITTED || event == nullptr || event->kind != IK_KEY) return 1;
    auto* field = static_cast<EditControl*>(control);
    // An entry without a linked container sends nothing and keeps its text.
    if (field->link == nullptr || field->link->type != CT_CONTAINER) return 1;
    auto* shown = static_cast<TextPicture*>(field->picture);
    char line[ENTRY_TEXT_SIZE + 1] = {};
    // A text of ENTRY_TEXT_SIZE bytes is copied without a NUL; the extra zeroed byte ends it.
    std::strncpy(line, shown->text, ENTRY_TEXT_SIZE);
    if (line[0] == 0) return 1;
    Lobby_Chat_Line(field, line);
    // The entry is emptied even when the line was refused.
    shown->SetText("");
    field->Invalidate();
    return 1;
}
