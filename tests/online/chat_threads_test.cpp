// The receive thread's chat lines and notices against the main thread's
// ignore toggles, ticker steps, chat lines and board steps, for the thread
// sanitizer: the receive thread leaves them in the inbox, and the main
// thread alone shows them.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "tests/online/chat_fixture.h"
#include "tests/support/state_wait.h"

using namespace chattest;

namespace {

class ChatThreads : public ChatLobbyTest {};

bool Chat_Threads_Notice_Is(i32 slot, const char* text) {
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    return std::string(Notice_Store.slots[slot]) == text;
}

TEST_F(ChatThreads, ReceivedLinesAndNoticesMeetTheMainThreadsChanges) {
    OpenAndLogIn("alice", "wonder1");
    // The main thread walks the board under the lock the receive thread
    // fills its chat box under.
    Control* ticker = nullptr;
    EditControl* entry = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
        ticker = FindCtrl(Main_Board(), ID_LOBBY_TICKER);
        entry = ChatScreen::Entry(ID_LOBBY_CHAT_PANE);
    }
    const char* names[] = {"bob", "carol", "dave", "erin", "fred", "gina", "hank"};
    constexpr i32 ROUNDS = 120;
    for (i32 k = 0; k < ROUNDS; ++k) {
        lobby.PushChat(static_cast<u8>(k % 2), names[k % 7], "line " + std::to_string(k));
        lobby.PushNotice(k % 3 == 2 ? NOTICE_OP_REMOVE : NOTICE_OP_SET, k % 10,
                         "notice " + std::to_string(k));
        Toggle_Ignored_User(Main_Board(), 1000 + k % 7, names[(k * 3) % 7]);
        Platform_Clock_Advance(NOTICE_STEP_MS);
        Lobby_Inbox_Take();
        Notice_Ticker_Callback(nullptr, ticker, CODE_PASS);
        if (k % 10 == 0) {
            Platform_Clock_Advance(1000);
            Lobby_Chat_Line(entry, "from the main thread");
        }
    }
    Clear_Ignore_List();
    lobby.PushNotice(NOTICE_OP_SET, 9, "the last notice");
    lobby.PushChat(0, "zed", "the last line");
    EXPECT_TRUE(Shown_Within("zed> the last line"));
    Eventually([] {
        Lobby_Inbox_Take();
        return Chat_Threads_Notice_Is(9, "the last notice");
    });
    EXPECT_TRUE(Chat_Threads_Notice_Is(9, "the last notice"));
    std::lock_guard<std::recursive_mutex> hold(Net_Setup_Lock);
    EXPECT_LT(ChatScreen::Chat_List()->ChildCount(), LOBBY_CHAT_LINES_MAX + 2);
    EXPECT_GE(Notice_Store.count, 1);
    EXPECT_LE(Notice_Store.count, NOTICE_SLOTS);
}

}  // namespace
