// The lobby chat against the test lobby with bare clients beside the game:
// lines and whispers both ways, a whisper to oneself, the flood and word
// rules on the driven clock (nothing refused reaches the lobby), ignored
// senders, and a line typed into the chat entry.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "netgame/room/net_room.h"
#include "netgame/room/net_room_chat.h"
#include "netgame/room/net_room_rows.h"
#include "tests/online/chat_fixture.h"
#include "tests/support/state_wait.h"
#include "ui/panel/menu_board.h"

using namespace chattest;

namespace {

// Two bare clients sit in the channel beside the game, which is logged in as alice. The tests
// address alice as account 1001 and bob as 1002.
class ChatLobby : public ChatLobbyTest {
  protected:
    void SetUp() override {
        ChatLobbyTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before anyone logs in.
        if (HasFatalFailure()) return;
        bob = Log_In_Bare("bob", "builder2");
        carol = Log_In_Bare("carol", "singer3");
        OpenAndLogIn("alice", "wonder1");
    }
    // The bare clients go first, while the base fixture is still up.
    void TearDown() override {
        bob.reset();
        carol.reset();
        ChatLobbyTest::TearDown();
    }
    static EditControl* Entry() { return ChatScreen::Entry(ID_LOBBY_CHAT_PANE); }
    // Hands the line straight to the chat, past the edit box and the Enter key; the last test of
    // the file goes through those.
    void Say(const char* line) { Lobby_Chat_Line(Entry(), line); }
    // A line from a bare client: to the channel, or whispered to an account.
    void Bare_Says(LobbyWireClient& c, const char* sender, const char* text, i32 whisperTo = 0) {
        // The kind follows from the target: 1 for a whisper when an account is given, 0 for the
        // channel otherwise. Account 0 can therefore not be whispered to from here.
        c.Send(testlobby::Chat_Request_Bytes(Lobby_GetState(), whisperTo ? 1 : 0, sender, whisperTo,
                                             text));
    }
    std::unique_ptr<LobbyWireClient> bob, carol;
};

TEST_F(ChatLobby, ALineShowsAtTheOthersAsNameAndText) {
    Say("hello all");
    EXPECT_EQ(ChatScreen::Last_Row(), "alice> hello all");
    const Heard b = Hear(*bob), c = Hear(*carol);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.sender, "alice");
    EXPECT_EQ(b.text, "hello all");
    EXPECT_EQ(c.text, "hello all");

    Bare_Says(*bob, "bob", "hi alice");
    EXPECT_TRUE(Shown_Within("bob> hi alice"));
}

TEST_F(ChatLobby, AWhisperReachesOnlyItsTargetAndIsEchoed) {
    // The target has to be known before the line is said. A whisper to an unknown account is
    // turned into a line for everyone, as the next test shows with 4242.
    ASSERT_TRUE(User_Known(1002));
    WhisperTarget = 1002;
    Say("psst");
    EXPECT_EQ(ChatScreen::Last_Row(), "[to: bob] psst");
    const Heard b = Hear(*bob);
    EXPECT_EQ(b.kind, 1);
    EXPECT_EQ(b.sender, "alice");
    EXPECT_EQ(b.text, "psst");
    // Kind -1 means nothing was heard in the time given.
    EXPECT_EQ(Hear(*carol, 300).kind, -1) << "carol hears no whisper to bob";

    Bare_Says(*bob, "bob", "back at you", 1001);
    EXPECT_TRUE(Shown_Within("[from: bob] back at you"));
    EXPECT_EQ(Hear(*carol, 300).kind, -1);
}

TEST_F(ChatLobby, AWhisperToOneselfIsRefusedAndNothingIsSent) {
    ASSERT_TRUE(User_Known(1001));
    WhisperTarget = 1001;
    Say("to me");
    EXPECT_EQ(ChatScreen::Last_Row(), TEXT_SELF);
    // A target that left the channel is dropped: the line goes to everyone.
    Platform_Clock_Advance(1000);
    // 4242 belongs to nobody in the channel. Saying a line resets the target to -1, so later lines
    // go to the channel too. The clock was moved on so that the flood rule plays no part.
    WhisperTarget = 4242;
    Say("after");
    EXPECT_EQ(WhisperTarget, -1);
    EXPECT_EQ(ChatScreen::Last_Row(), "alice> after");
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS));
    // One line in all: the refused whisper was not sent, and bob's first line is "after".
    EXPECT_EQ(Sent_Lines(), 1);
    EXPECT_EQ(Hear(*bob).text, "after");
}

TEST_F(ChatLobby, TheThirdFloodMutesForExactlyFiveMinutes) {
    // The clock stands still between these lines. "one" goes out, "two" is the first flood,
    // "three" the second and "four" the third, which starts the mute. That also makes the time
    // read just before "four" the very time the mute counts from.
    Say("one");
    Say("two");
    EXPECT_EQ(ChatScreen::Last_Row(), TEXT_FLOOD);
    Say("three");
    EXPECT_EQ(ChatScreen::Last_Row(), TEXT_FLOOD);
    EXPECT_EQ(ChatMuteUntil, 0u);
    const u32 muted = timeGetTime();
    Say("four");
    EXPECT_EQ(ChatScreen::Last_Row(), std::string(TEXT_MUTED) + " " + TEXT_MUTE_TIME);
    EXPECT_EQ(ChatMuteUntil, muted + LOBBY_CHAT_MUTE_MS);
    // One millisecond before the end is still muted, the end itself is free. The row for a line
    // refused during the mute lacks the time text that the starting row has.
    Platform_Clock_Set(muted + LOBBY_CHAT_MUTE_MS - 1);
    Say("still muted");
    EXPECT_EQ(ChatScreen::Last_Row(), TEXT_MUTED);
    Platform_Clock_Set(muted + LOBBY_CHAT_MUTE_MS);
    Say("free again");
    EXPECT_EQ(ChatScreen::Last_Row(), "alice> free again");
    // The last argument is the number of chat messages to wait for. Bob hears the two sent lines
    // back to back, so none of the four refused ones slipped in between.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS, nullptr, 2));
    EXPECT_EQ(Hear(*bob).text, "one");
    EXPECT_EQ(Hear(*bob).text, "free again");
    EXPECT_EQ(Sent_Lines(), 2);
}

// The table's words are in upper case; the filter raises the line's letters before it compares, so
// "badword" is found too.
const char Chat_Lobby_Words[][CHAT_FILTER_WORD_SIZE] = {"BADWORD"};

TEST_F(ChatLobby, TheEleventhFilteredLineMutesOnKoreanSystems) {
    Chat_Word_Table_Install(Chat_Lobby_Words, 1);
    for (i32 k = 0; k < 10; ++k) {
        // Two seconds between lines keep the flood rule from muting first, so only the filter's
        // own count is at work.
        Platform_Clock_Advance(2000);
        Say("you badword");
        EXPECT_EQ(ChatScreen::Last_Row(), TEXT_MUTED) << k;
        EXPECT_EQ(ChatMuteUntil, 0u) << k;
    }
    Platform_Clock_Advance(2000);
    const u32 muted = timeGetTime();
    // The loop made ten filtered lines, each refused without a mute. This one is the eleventh and
    // sets the end time.
    Say("you BADWORD");
    EXPECT_EQ(ChatScreen::Last_Row(), std::string(TEXT_MUTED) + " " + TEXT_MUTE_TIME);
    EXPECT_EQ(ChatMuteUntil, muted + LOBBY_CHAT_MUTE_MS);
    Platform_Clock_Advance(2000);
    Say("a clean line, but muted");
    Platform_Clock_Set(muted + LOBBY_CHAT_MUTE_MS);
    Say("clean");
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS));
    EXPECT_EQ(Hear(*bob).text, "clean") << "no refused line came first";
    EXPECT_EQ(Sent_Lines(), 1);
}

TEST_F(ChatLobby, CodePage437FiltersNothing) {
    Chat_Word_Table_Install(Chat_Lobby_Words, 1);
    // The same table as in the test before: the code page alone lets the word through.
    Set_Code_Page(437);
    Say("badword");
    EXPECT_EQ(ChatScreen::Last_Row(), "alice> badword");
    EXPECT_EQ(Hear(*bob).text, "badword");
}

TEST_F(ChatLobby, AnIgnoredSendersLinesAreDropped) {
    // Account -1 ignores the name under any account, here in another letter case than the
    // sender's.
    ASSERT_EQ(Ignore_List.Add(-1, "BOB", nullptr, nullptr), 1);
    Bare_Says(*bob, "bob", "can you hear me");
    // A line that is dropped cannot be waited for. So the lobby must first have bob's line, and
    // then carol sends one: once hers shows, bob's would have shown before it. The whisper below
    // is checked the same way, as the third chat message.
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS));
    Bare_Says(*carol, "carol", "visible");
    ASSERT_TRUE(Shown_Within("carol> visible"));
    EXPECT_FALSE(Shown("bob> can you hear me"));
    Bare_Says(*bob, "bob", "whispered", 1001);
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS, nullptr, 3));
    Bare_Says(*carol, "carol", "still visible");
    ASSERT_TRUE(Shown_Within("carol> still visible"));
    EXPECT_FALSE(Shown("[from: bob] whispered"));
}

TEST_F(ChatLobby, TheGameRoomsLobbyChatSharesTheMuteAndSendsThroughTheLobby) {
    RoomChatMode = ROOM_CHAT_LOBBY;
    Room_Chat_Line(nullptr, "from the room");
    EXPECT_EQ(ChatScreen::Last_Row(), "alice> from the room");
    EXPECT_EQ(Hear(*bob).text, "from the room");
    // Muted in the lobby, muted in the room.
    Platform_Clock_Advance(1000);
    // Four lines at one clock reading: "a" is sent, "b" and "c" are floods, "d" starts the mute.
    Say("a");
    Say("b");
    Say("c");
    Say("d");
    ASSERT_NE(ChatMuteUntil, 0u);
    Room_Chat_Line(nullptr, "muted in the room");
    EXPECT_EQ(ChatScreen::Last_Row(), TEXT_MUTED);
    Platform_Clock_Set(ChatMuteUntil);
    Room_Chat_Line(nullptr, "free in the room");
    ASSERT_TRUE(lobby.WaitReceived(LOBBY_MSG_CHAT, STATE_WAIT_MS, nullptr, 3));
    EXPECT_EQ(Hear(*bob).text, "a");
    EXPECT_EQ(Hear(*bob).text, "free in the room");
    // "from the room", "a" and "free in the room"; the four refused lines are not among them.
    EXPECT_EQ(Sent_Lines(), 3);
}

// The room's lobby pane: list 1204 in frame 1203.
struct RoomLobbyPane {
    // The frame is built with the address of the list and the room with that of the frame, so the
    // three are members that live as long as the pane. The board is declared last and is thus
    // destroyed before them.
    ControlDesc list = uitest::Desc(ID_ROOM_LOBBY_LIST, CT_CONTAINER, 31, 39, 497, 177);
    ControlDesc frame;
    ControlDesc room;
    std::unique_ptr<Control> board;
    RoomLobbyPane() {
        list.callback = nullptr;
        frame = uitest::Box_Of(ID_ROOM_LOBBY_CHAT_FRAME, 39, 200, 600, 222, &list, 1);
        frame.callback = nullptr;
        room = uitest::Box_Of(ID_ROOM_STARTED, 0, 0, 800, 600, &frame, 1);
        room.callback = nullptr;
        board.reset(room.CreateControl(0));
        Set_Room_Board(board.get());
    }
    // This body runs before the members are destroyed, so the room lets go of the board before it
    // is freed.
    ~RoomLobbyPane() { Set_Room_Board(nullptr); }
    // Compares whole rows, not parts of them. The cast needs each child of the list to have a text
    // picture.
    bool Holds(const std::string& text) const {
        for (Control* c = FindCtrl(board.get(), ID_ROOM_LOBBY_LIST)->FirstChild(); c; c = c->next)
            if (static_cast<TextPicture*>(c->picture)->text == text) return true;
        return false;
    }
};

// Runs the room's steps until the pane holds the line, for minutes at most.
bool Room_Steps_Until_Shown(const RoomLobbyPane& pane, const std::string& line) {
    // The room's step is what moves lines from the inbox to the pane, so each try must run one;
    // waiting alone would show nothing.
    return Eventually([&] {
        Room_Input_Callback();
        return pane.Holds(line);
    });
}

TEST_F(ChatLobby, TheRoomsStepShowsTheServicesLinesInItsLobbyChatOnly) {
    Lobby_Set_Open(0);
    RoomLobbyPane pane;
    RoomChatMode = ROOM_CHAT_LOBBY;
    Bare_Says(*bob, "bob", "to the room");
    EXPECT_TRUE(Room_Steps_Until_Shown(pane, "bob> to the room"));

    // With the room's own chat up, the lobby's lines are taken and dropped.
    RoomChatMode = ROOM_CHAT_ROOM;
    Bare_Says(*bob, "bob", "not shown");
    // The line has to be in the inbox before the step runs. Otherwise the step would find nothing,
    // and the line would be taken after the mode is back to the lobby chat and shown.
    ASSERT_TRUE(Eventually([] { return Lobby_Inbox_Waiting() > 0; }));
    Room_Input_Callback();
    EXPECT_EQ(Lobby_Inbox_Waiting(), 0);
    RoomChatMode = ROOM_CHAT_LOBBY;
    Bare_Says(*bob, "bob", "shown again");
    EXPECT_TRUE(Room_Steps_Until_Shown(pane, "bob> shown again"));
    EXPECT_FALSE(pane.Holds("bob> not shown"));
}

// The input hook's lambda captures nothing, so its queue is a variable outside the test.
std::deque<InputEvent> Chat_Lobby_Input;

TEST_F(ChatLobby, ALineTypedIntoTheEntryIsSentOnEnterAndTheEntryEmptied) {
    // Returns 1 with the next event, or 0 when none is left.
    Ui_Hooks.popInput = [](InputEvent* e) {
        if (Chat_Lobby_Input.empty()) return 0;
        *e = Chat_Lobby_Input.front();
        Chat_Lobby_Input.pop_front();
        return 1;
    };
    ASSERT_NE(Entry()->editBox, nullptr) << "the board opened its chat entry";
    // The text is set directly and only Enter comes as input. The loop below steps the menu until
    // that key has been taken.
    Entry()->editBox->SetText("typed here");
    Chat_Lobby_Input.push_back(Key_Event(SCAN_ENTER));
    while (!Chat_Lobby_Input.empty()) Menu_Input_Callback();
    EXPECT_EQ(ChatScreen::Last_Row(), "alice> typed here");
    EXPECT_EQ(Hear(*bob).text, "typed here");
    EXPECT_STREQ(static_cast<TextPicture*>(Entry()->picture)->text, "");
}

}  // namespace
