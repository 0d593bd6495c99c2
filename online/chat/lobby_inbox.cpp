#include "online/chat/lobby_inbox.h"

#include <cstring>
#include <mutex>

#include "online/chat/lobby_chat.h"
#include "online/chat/notice_ticker.h"
#include "online/protocol/lobby_answers.h"
#include "online/requests/online_requests.h"

namespace {

struct InboxLine {
    i32 kind;
    char sender[sizeof(ChatLineIn::senderId) + 1];
    char text[sizeof(ChatLineIn::text)];
};

struct InboxNotice {
    bool set;
    char text[NOTICE_TEXT_SIZE];
};

// A ring of the newest lines; the notice changes by slot, with the order in
// which the slots last changed.
struct LobbyInboxState {
    std::mutex lock;
    InboxLine lines[LOBBY_CHAT_LINES_MAX];
    i32 firstLine = 0;
    i32 lineCount = 0;
    InboxNotice notices[NOTICE_SLOTS];
    i32 order[NOTICE_SLOTS];
    i32 noticeCount = 0;
};

LobbyInboxState Lobby_Inbox;

void Inbox_Copy(char* to, size_t size, const char* from) {
    std::strncpy(to, from ? from : "", size - 1);
    to[size - 1] = 0;
}

// Under the lock: the slot leaves the order of waiting changes.
void Inbox_Unlist_Notice(LobbyInboxState& in, i32 slot) {
    for (i32 k = 0; k < in.noticeCount; ++k) {
        if (in.order[k] != slot) continue;
        std::memmove(in.order + k, in.order + k + 1,
                     sizeof in.order[0] * static_cast<size_t>(in.noticeCount - k - 1));
        --in.noticeCount;
        return;
    }
}

void Inbox_Put_Notice(i32 slot, bool set, const char* text) {
    if (slot < 0 || slot >= NOTICE_SLOTS) return;
    std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
    LobbyInboxState& in = Lobby_Inbox;
    // A later change of a slot stands for the earlier ones.
    Inbox_Unlist_Notice(in, slot);
    in.order[in.noticeCount++] = slot;
    in.notices[slot].set = set;
    Inbox_Copy(in.notices[slot].text, sizeof in.notices[slot].text, text);
}

}  // namespace

void Lobby_Inbox_Chat(i32 kind, const char* text, const char* sender) {
    if (text == nullptr || sender == nullptr) return;
    std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
    LobbyInboxState& in = Lobby_Inbox;
    // The chat box keeps no more lines than these: an older one would only
    // be pushed out again.
    if (in.lineCount == LOBBY_CHAT_LINES_MAX) {
        in.firstLine = (in.firstLine + 1) % LOBBY_CHAT_LINES_MAX;
        --in.lineCount;
    }
    InboxLine& line = in.lines[(in.firstLine + in.lineCount++) % LOBBY_CHAT_LINES_MAX];
    line.kind = kind;
    Inbox_Copy(line.sender, sizeof line.sender, sender);
    Inbox_Copy(line.text, sizeof line.text, text);
}

void Lobby_Inbox_Notice_Set(i32 slot, const char* text) {
    Inbox_Put_Notice(slot, true, text);
}

void Lobby_Inbox_Notice_Remove(i32 slot) {
    Inbox_Put_Notice(slot, false, nullptr);
}

void Lobby_Inbox_Take() {
    // Each is taken under the inbox's lock and shown outside it, so the
    // receive thread never waits while a line is drawn into the board.
    for (;;) {
        InboxNotice notice{};
        i32 slot = -1;
        {
            std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
            LobbyInboxState& in = Lobby_Inbox;
            if (in.noticeCount == 0) break;
            slot = in.order[0];
            Inbox_Unlist_Notice(in, slot);
            notice = in.notices[slot];
        }
        if (notice.set)
            Notice_Set(slot, notice.text);
        else
            Notice_Remove(slot);
    }
    for (;;) {
        InboxLine line;
        {
            std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
            LobbyInboxState& in = Lobby_Inbox;
            if (in.lineCount == 0) break;
            line = in.lines[in.firstLine];
            in.firstLine = (in.firstLine + 1) % LOBBY_CHAT_LINES_MAX;
            --in.lineCount;
        }
        FormatChatLine(line.kind, line.text, line.sender);
    }
}

void Lobby_Inbox_Drop_Lines() {
    std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
    Lobby_Inbox.firstLine = 0;
    Lobby_Inbox.lineCount = 0;
}

void Lobby_Inbox_Drop_Notices() {
    std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
    Lobby_Inbox.noticeCount = 0;
}

i32 Lobby_Inbox_Waiting() {
    std::lock_guard<std::mutex> hold(Lobby_Inbox.lock);
    return Lobby_Inbox.lineCount + Lobby_Inbox.noticeCount;
}
