#include <strings.h>

#include <cstdio>
#include <cstring>

#include "control/text/text_tables.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_chat.h"
#include "online/lobby/lobby_window.h"
#include "online/lobby/lobby_window_hooks.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "platform/clock.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 LOBBY_TEXT_MUTED = 28210;
constexpr i32 LOBBY_TEXT_MUTE_TIME = 28211;
constexpr i32 LOBBY_TEXT_FLOOD = 28212;
constexpr i32 LOBBY_TEXT_WHISPER_SELF = 28115;
// The third flood and the eleventh filtered line mute.
constexpr u8 LOBBY_FLOODS_TO_MUTE = 3;
constexpr u8 LOBBY_FILTERED_TO_MUTE = 11;
constexpr char LOBBY_NAME_MARK[] = "> ";
constexpr i32 LOBBY_CHAT_TEXT_SIZE = CHAT_LINE_MAX + 1;

bool Lobby_Muted(u32 now) {
    return static_cast<i32>(ChatMuteUntil - now) > 0;
}

void Lobby_Mute(u32 now) {
    ChatMuteUntil = now + ROOM_CHAT_MUTE_MS;
    // A zero deadline would read as "never muted".
    if (ChatMuteUntil == 0) ChatMuteUntil = 1;
}

void Lobby_Show(const char* text, i32 colour) {
    if (Lobby_Window_Hooks.addChatLine) Lobby_Window_Hooks.addChatLine(text, colour);
}

void Lobby_Show_Muted_For_Good() {
    char text[LOBBY_CHAT_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s %s", GetErrorMsg(LOBBY_TEXT_MUTED),
                  GetErrorMsg(LOBBY_TEXT_MUTE_TIME));
    Lobby_Show(text, 1);
}

// One warning more; at the limit the count starts again and the chat is
// muted: true.
bool Lobby_Warn(EditControl* edit, u8 limit, u32 now) {
    if (++edit->warnings < limit) return false;
    edit->warnings = 0;
    Lobby_Mute(now);
    Lobby_Show_Muted_For_Good();
    return true;
}

// The prefix of the echo: "[to: name] " for a whisper, "player> " else;
// false when the whisper would go to the player himself.
bool Lobby_Prefix(char* prefix, i32 size, i32* whisper) {
    *whisper = 0;
    char name[LOBBY_TEXT_SIZE] = {};
    const LobbyWindowHooks& h = Lobby_Window_Hooks;
    if (WhisperTarget >= 0) {
        if (h.getOnlineUserName && h.getOnlineUserName(WhisperTarget, name, sizeof name)) {
            if (strcasecmp(name, LoginUserId) == 0) return false;
            std::snprintf(prefix, static_cast<size_t>(size), "[to: %s] ", name);
            *whisper = 1;
            return true;
        }
        WhisperTarget = -1;
    }
    std::snprintf(prefix, static_cast<size_t>(size), "%s%s", Setup_Buffers.playerName,
                  LOBBY_NAME_MARK);
    return true;
}

// A committed line: the mute, flood and filter rules, then the echo and the
// send. The line is cleared in every case.
void Lobby_Chat_Line(EditControl* edit, const char* line) {
    const u32 now = timeGetTime();
    edit->lastLineTime = now;
    if (Lobby_Muted(now)) {
        Lobby_Show(GetErrorMsg(LOBBY_TEXT_MUTED), 1);
        return;
    }
    if (edit->CheckFlood(now)) {
        if (!Lobby_Warn(edit, LOBBY_FLOODS_TO_MUTE, now))
            Lobby_Show(GetErrorMsg(LOBBY_TEXT_FLOOD), 1);
        return;
    }
    if (Lobby_Window_Hooks.chatWordFilter && Lobby_Window_Hooks.chatWordFilter(line)) {
        if (!Lobby_Warn(edit, LOBBY_FILTERED_TO_MUTE, now))
            Lobby_Show(GetErrorMsg(LOBBY_TEXT_MUTED), 1);
        return;
    }
    char prefix[LOBBY_CHAT_TEXT_SIZE];
    i32 whisper = 0;
    if (!Lobby_Prefix(prefix, sizeof prefix, &whisper)) {
        Lobby_Show(GetErrorMsg(LOBBY_TEXT_WHISPER_SELF), 1);
        return;
    }
    char echo[LOBBY_CHAT_TEXT_SIZE];
    std::snprintf(echo, sizeof echo, "%s%s", prefix, line);
    Truncate_DBCS_String(echo, sizeof echo);
    Lobby_Show(echo, whisper);
    char sent[LOBBY_CHAT_TEXT_SIZE];
    std::snprintf(sent, sizeof sent, "%s", line);
    Truncate_DBCS_String(sent, sizeof sent);
    if (Lobby_Window_Hooks.sendLobbyChat) Lobby_Window_Hooks.sendLobbyChat(sent);
}

}  // namespace

i32 Lobby_Chat_Line_Callback(const InputEvent* event, Control* control, i32 code) {
    if (control == nullptr || control->type != CT_EDIT || control->PictureType() != PT_TEXT)
        return 0;
    auto* edit = static_cast<EditControl*>(control);
    auto* shown = static_cast<TextPicture*>(edit->picture);
    const i32 result = LineEdit_OnEvent(event, control, code);
    // A line is committed by Enter; a click elsewhere only closes the box.
    if (result != FIELD_COMMITTED || event == nullptr || event->kind != IK_KEY) return 1;
    Control* board = control->GetRoot();
    Control* box = board ? FindCtrl(board, ID_LOBBY_CHAT_BOX) : nullptr;
    if (box == nullptr || box->type != CT_CONTAINER || shown->text[0] == 0) return 1;
    char line[ENTRY_TEXT_SIZE + 1] = {};
    std::memcpy(line, shown->text, ENTRY_TEXT_SIZE);
    Lobby_Chat_Line(edit, line);
    shown->SetText("");
    edit->Invalidate();
    return 1;
}
