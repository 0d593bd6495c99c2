// The chat box (line limit, wrapping, colours, scrolling, closed windows and
// the game room's lobby pane), the chat entry's key holders and the clipboard
// paste, and the notice ticker, on the lobby's chat board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netgame/room/net_room_rows.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "tests/online/chat_fixture.h"

using namespace chattest;

namespace {

// Adds nothing to ChatBoardTest but a suite name. Each test starts on a newly built board with the
// lobby open, the chat pane active and the chat list empty.
class ChatBox : public ChatBoardTest {};

// The cast is unchecked, so the row must carry a TextPicture, as the chat list's rows do.
u32 Chat_Box_Colour(Control* row) {
    return static_cast<TextPicture*>(row->picture)->colours[0];
}

TEST_F(ChatBox, FortyNineLinesAndATwoRowLineMakeFiftyOneRowsTheNextTrimsFirst) {
    for (i32 k = 0; k < 49; ++k) Add_Chat_Line(("line " + std::to_string(k)).c_str(), 0);
    ASSERT_EQ(ChatScreen::Rows().size(), 49u);
    // The limit is tested before a line is added and not after it wraps, so 49 rows plus a two-row
    // line may stand at 51.
    ASSERT_EQ(Add_Chat_Line(std::string(130, 'x').c_str(), 0), 1);
    std::vector<std::string> rows = ChatScreen::Rows();
    ASSERT_EQ(rows.size(), 51u) << "the long line wraps into two rows";
    // The two rows are joined before comparing, so the test does not depend on where the break
    // falls, only on no character being lost or added there.
    EXPECT_EQ(rows[49] + rows[50], std::string(130, 'x'));
    Add_Chat_Line("next", 0);
    rows = ChatScreen::Rows();
    // 51 rows: the two oldest go, then the line is added.
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows.front(), "line 2");
    EXPECT_EQ(rows.back(), "next");
}

TEST_F(ChatBox, LinesAlternateTwoColoursAndHighlightedLinesTakeTheirOwn) {
    Add_Chat_Line("first", 0);
    Add_Chat_Line("second", 0);
    Add_Chat_Line("third", 0);
    Add_Chat_Line("notice", 1);
    Control* row = ChatScreen::Chat_List()->FirstChild();
    const u32 first = Chat_Box_Colour(row), second = Chat_Box_Colour(row->next);
    EXPECT_NE(first, second);
    EXPECT_EQ(Chat_Box_Colour(row->next->next), first);
    // By plain alternation the fourth row would take the second row's colour, so differing from
    // both shows that the flag chose it.
    const u32 highlight = Chat_Box_Colour(row->next->next->next);
    EXPECT_NE(highlight, first);
    EXPECT_NE(highlight, second);
}

TEST_F(ChatBox, TheNewestLineIsScrolledIntoViewUnlessThePlayerHoldsTheBar) {
    Control* list = ChatScreen::Chat_List();
    for (i32 k = 0; k < 40; ++k) Add_Chat_Line(("row " + std::to_string(k)).c_str(), 0);
    // Rows hang in the list oldest first, so the newest is found at the end of the sibling chain.
    Control* last = list->FirstChild();
    while (last->next) last = last->next;
    EXPECT_LE(last->Bottom(), list->Bottom());
    EXPECT_GE(last->Top(), list->Top());
    // Holding the bar keeps the place the player dragged to.
    auto* bar = reinterpret_cast<Control*>(list->value);
    // With a null bar, Set_Sub_Panel below would hold nothing, and the held case would not be
    // tested at all.
    ASSERT_NE(bar, nullptr);
    // Scrolling moves the rows themselves, so an unchanged top of the first row means that the
    // list has not scrolled.
    const i32 top = list->FirstChild()->Top();
    Set_Sub_Panel(bar);
    Add_Chat_Line("while held", 0);
    EXPECT_EQ(list->FirstChild()->Top(), top);
    // The bar is let go before TearDown closes the board it belongs to.
    Set_Sub_Panel(nullptr);
}

TEST_F(ChatBox, NothingIsAddedWhileNeitherTheLobbyNorTheRoomShowsTheChat) {
    Lobby_Set_Open(0);
    EXPECT_EQ(Lobby_Chat_Shown(), 0);
    // The result is 1 even though the line is dropped, so callers can't learn from it whether a
    // row was added.
    EXPECT_EQ(Add_Chat_Line("lost", 0), 1);
    Lobby_Set_Open(1);
    // The lost line does not appear on reopening: chat lines are not stored for later, unlike the
    // notices set while the lobby is closed.
    EXPECT_TRUE(ChatScreen::Rows().empty());
    EXPECT_EQ(Add_Chat_Line(nullptr, 0), 1);
    EXPECT_TRUE(ChatScreen::Rows().empty());
}

TEST_F(ChatBox, TheGameRoomShowsTheLinesInItsLobbyPaneInLobbyChatMode) {
    // With the lobby closed, the room's pane is the only place left where a line could appear.
    Lobby_Set_Open(0);
    // The room's lobby pane: list 1204 in frame 1203.
    ControlDesc list = uitest::Desc(ID_ROOM_LOBBY_LIST, CT_CONTAINER, 31, 39, 497, 177);
    list.callback = nullptr;
    // The descriptions nest by pointer, list in frame in room, so the inner ones are filled in
    // first and must live until CreateControl has built the board.
    ControlDesc frame = uitest::Box_Of(ID_ROOM_LOBBY_CHAT_FRAME, 39, 200, 600, 222, &list, 1);
    frame.callback = nullptr;
    ControlDesc room = uitest::Box_Of(ID_ROOM_STARTED, 0, 0, 800, 600, &frame, 1);
    room.callback = nullptr;
    std::unique_ptr<Control> board(room.CreateControl(0));
    Set_Room_Board(board.get());
    RoomChatMode = ROOM_CHAT_ROOM;
    Add_Chat_Line("room mode", 0);
    Control* pane = FindCtrl(board.get(), ID_ROOM_LOBBY_LIST);
    // The pane exists and the room board is set, yet the line is not added: the chat mode decides,
    // not the presence of the pane.
    EXPECT_EQ(pane->ChildCount(), 0);
    RoomChatMode = ROOM_CHAT_LOBBY;
    EXPECT_EQ(Lobby_Chat_Shown(), 1);
    Add_Chat_Line("lobby mode", 0);
    ASSERT_EQ(pane->ChildCount(), 1);
    EXPECT_STREQ(static_cast<TextPicture*>(pane->FirstChild()->picture)->text, "lobby mode");
    // The local board is destroyed when the test ends, so the global pointer to it has to be
    // cleared first.
    Set_Room_Board(nullptr);
}

class ChatKeys : public ChatBoardTest {
  protected:
    void SetUp() override {
        ChatBoardTest::SetUp();
        // Init_Menu_Board opened the first entry; the keys start from none.
        Close_Entries();
    }
    void TearDown() override {
        Platform_Headless_Set_Clipboard(nullptr);
        ChatBoardTest::TearDown();
    }
    // Closes whichever entries are open by sending each a left click at (1, 1), which lies outside
    // both. The event goes straight to the entry, and the final check makes sure that no active
    // edit is left on the board.
    static void Close_Entries() {
        for (const u16 pane : {ID_LOBBY_CHAT_PANE, ID_LOBBY_SECOND_PANE}) {
            EditControl* e = ChatScreen::Entry(pane);
            // An entry has an edit box only while it is open, so closed ones are skipped.
            if (e->editBox) {
                const InputEvent away = uitest::Event(IK_LEFT_DOWN, 1, 1);
                e->HandleEvent(&away, CODE_PASS);
            }
        }
        ASSERT_EQ(Find_Active_Edit(Main_Board()), nullptr);
    }
    // Calls a key holder directly, with no control. The result must be 1 even when the key changes
    // nothing, such as Ctrl+A or Up in the second pane, so the tests judge the effect from the
    // board.
    static void Press(ControlCallback callback, i16 key, i16 modifiers = 0) {
        const InputEvent e = Key_Event(key, modifiers);
        EXPECT_EQ(callback(&e, nullptr, CODE_ACTIVATED), 1);
    }
    // Reads the text drawn for the entry, which can be read whether or not its edit box is open.
    static std::string Entry_Text(u16 pane) {
        return static_cast<TextPicture*>(ChatScreen::Entry(pane)->picture)->text;
    }
};

TEST_F(ChatKeys, AnyPlainKeyOpensTheActivePanesEntry) {
    Press(Focus_Chat_Edit, SCAN_A, MODIFIER_LEFT_CTRL);
    EXPECT_EQ(Find_Active_Edit(Main_Board()), nullptr) << "a key with Ctrl is a hot key";
    Press(Focus_Chat_Edit, SCAN_A);
    EXPECT_EQ(Find_Active_Edit(Main_Board()), ChatScreen::Entry(ID_LOBBY_CHAT_PANE));
    // An open entry keeps the focus.
    Close_Entries();
    // The board opens with pane 0 active and the second pane hidden, so the switch takes the
    // active index and both shown flags.
    Lobby_View.activePane = 1;
    FindCtrl(Main_Board(), ID_LOBBY_SECOND_PANE)->shown = 1;
    FindCtrl(Main_Board(), ID_LOBBY_CHAT_PANE)->shown = 0;
    Press(Focus_Chat_Edit, SCAN_A);
    EXPECT_EQ(Find_Active_Edit(Main_Board()), ChatScreen::Entry(ID_LOBBY_SECOND_PANE));
}

TEST_F(ChatKeys, TheLobbyGivesItsChatEntryTheFocus) {
    // Both entries share one control id, so ChatScreen::Entry looks for each inside its own pane.
    Lobby_Focus_Input();
    EXPECT_NE(ChatScreen::Entry(ID_LOBBY_CHAT_PANE)->editBox, nullptr);
    EXPECT_EQ(ChatScreen::Entry(ID_LOBBY_SECOND_PANE)->editBox, nullptr);
}

TEST_F(ChatKeys, UpAndDownMoveTheChatBoxOneLineInTheChatPaneOnly) {
    for (i32 k = 0; k < 40; ++k) Add_Chat_Line(("row " + std::to_string(k)).c_str(), 0);
    Control* list = ChatScreen::Chat_List();
    // Forty rows overfill the list, so it rests at its end, with the first row's top at its
    // highest place above the view.
    const i32 bottom = list->FirstChild()->Top();
    Press(On_List_Key_UpDown, SCAN_UP);
    const i32 up = list->FirstChild()->Top();
    // Older lines come into view as the rows move down, which makes the first row's top grow.
    EXPECT_GT(up, bottom) << "Up shows older lines";
    Press(On_List_Key_UpDown, SCAN_UP);
    const i32 pitch = list->FirstChild()->Top() - up;
    // The two steps are compared with each other, so no row height is written into the test.
    EXPECT_EQ(pitch, up - bottom) << "one line per key";
    Press(On_List_Key_UpDown, SCAN_DOWN);
    EXPECT_EQ(list->FirstChild()->Top(), up);
    Lobby_View.activePane = 1;
    Press(On_List_Key_UpDown, SCAN_UP);
    // In the second pane the key is still answered with 1, but the chat list stays where Down left
    // it.
    EXPECT_EQ(list->FirstChild()->Top(), up);
}

TEST_F(ChatKeys, PasteFillsTheSecondPanesEntryWithTheClipboardsText) {
    Lobby_View.activePane = 1;
    struct Case {
        const char* clipboard;
        std::string shown;
    } cases[] = {
        {nullptr, ""},
        {"", ""},
        {"hello there", "hello there"},
        // Hangul in UTF-8 arrives in the code page's bytes.
        {"\xED\x95\x9C", "\xC7\xD1"},
    };
    // ChatScreen::SetUp sets code page 949, which is why the three bytes of the last case come out
    // as two.
    for (const Case& c : cases) {
        Close_Entries();
        // Without this, the text pasted by one case could still stand in the entry when the next
        // is checked.
        static_cast<TextPicture*>(ChatScreen::Entry(ID_LOBBY_SECOND_PANE)->picture)->SetText("");
        Platform_Headless_Set_Clipboard(c.clipboard);
        // The event and control may be null here: the paste works from the lobby's state and the
        // clipboard.
        Paste_Clipboard_To_Chat(nullptr, nullptr, CODE_ACTIVATED);
        EXPECT_EQ(Entry_Text(ID_LOBBY_SECOND_PANE), c.shown) << (c.clipboard ? c.clipboard : "-");
        if (!c.shown.empty()) {
            EditControl* entry = ChatScreen::Entry(ID_LOBBY_SECOND_PANE);
            ASSERT_NE(entry->editBox, nullptr) << "the entry takes the focus";
            char typed[300] = {};
            // The pasted text must be in the open edit box as well as in the drawn picture, or
            // typing would go on from a different text.
            entry->editBox->GetText(typed, sizeof typed);
            EXPECT_EQ(std::string(typed), c.shown);
        }
        // The clipboard was closed on every path.
        ASSERT_EQ(OpenClipboard(nullptr), 1);
        // The check's own opening has to be undone, since a second open is refused and the next
        // case's paste would find the clipboard taken.
        CloseClipboard();
    }
}

TEST_F(ChatKeys, PasteRefusesLongTextsAndActsOnlyInTheSecondPaneOfAnOpenLobby) {
    Lobby_View.activePane = 1;
    Platform_Headless_Set_Clipboard(std::string(257, 'p').c_str());
    Paste_Clipboard_To_Chat(nullptr, nullptr, CODE_ACTIVATED);
    // A text of 257 characters, one over the limit, is refused whole and not cut to 256.
    EXPECT_EQ(Entry_Text(ID_LOBBY_SECOND_PANE), "");
    // 256 characters are taken; the search line's box keeps what fits.
    Platform_Headless_Set_Clipboard(std::string(256, 'p').c_str());
    Paste_Clipboard_To_Chat(nullptr, nullptr, CODE_ACTIVATED);
    Close_Entries();
    const std::string pasted = Entry_Text(ID_LOBBY_SECOND_PANE);
    ASSERT_FALSE(pasted.empty());
    // How many characters fit is left open: what was kept must only be a non-empty run of the
    // pasted letter.
    EXPECT_EQ(pasted, std::string(pasted.size(), 'p'));

    Platform_Headless_Set_Clipboard("chat pane");
    Lobby_View.activePane = 0;
    Paste_Clipboard_To_Chat(nullptr, nullptr, CODE_ACTIVATED);
    // In the chat pane the paste is ignored altogether and does not go to that pane's entry
    // instead.
    EXPECT_EQ(Entry_Text(ID_LOBBY_CHAT_PANE), "");
    Lobby_View.activePane = 1;
    Lobby_Set_Open(0);
    Paste_Clipboard_To_Chat(nullptr, nullptr, CODE_ACTIVATED);
    Lobby_Set_Open(1);
    // Had the closed lobby taken the paste, "chat pane" would show here in place of the earlier
    // text.
    EXPECT_EQ(Entry_Text(ID_LOBBY_SECOND_PANE), pasted);
    ASSERT_EQ(OpenClipboard(nullptr), 1);
    EXPECT_EQ(OpenClipboard(nullptr), 0) << "one reader at a time";
    CloseClipboard();
}

class ChatNotices : public ChatBoardTest {
  protected:
    // The clock is driven by hand from 5000 once the board stands, so time passes for the ticker
    // only through Platform_Clock_Advance.
    void SetUp() override {
        ChatBoardTest::SetUp();
        Platform_Clock_Drive(5000);
    }
    void TearDown() override {
        Platform_Clock_Release();
        ChatBoardTest::TearDown();
    }
    static Control* Ticker() { return FindCtrl(Main_Board(), ID_LOBBY_TICKER); }
    // Runs the ticker's idle steps until the shown text changes: the text
    // shown next (empty when nothing changed within the limit).
    static std::string Scroll_To_Next(i32 limit = 5000) {
        const std::string before = ChatScreen::Ticker_Text();
        for (i32 k = 0; k < limit; ++k) {
            // One full step interval passes before each call, so the ticker's time limit never
            // holds back a step. A change is seen only by its text, so notices in rotation must
            // differ.
            Platform_Clock_Advance(NOTICE_STEP_MS);
            Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS);
            if (ChatScreen::Ticker_Text() != before) return ChatScreen::Ticker_Text();
        }
        return "";
    }
};

TEST_F(ChatNotices, TwoSlotsRotateInTurn) {
    Notice_Set(3, "three");
    EXPECT_EQ(ChatScreen::Ticker_Text(), "three");
    Notice_Set(7, "seven");
    EXPECT_EQ(ChatScreen::Ticker_Text(), "three") << "another slot waits its turn";
    // The line enters from the ticker's right end.
    EXPECT_GT(Ticker()->FirstChild()->Left(), Ticker()->Right());
    EXPECT_EQ(Scroll_To_Next(), "seven");
    EXPECT_EQ(Scroll_To_Next(), "three");
    // After the higher slot the turn comes back to the lower one: 3, 7, 3, 7.
    EXPECT_EQ(Scroll_To_Next(), "seven");
}

TEST_F(ChatNotices, RemovingTheShownSlotMovesOnAndTheLastLeavesItsText) {
    Notice_Set(3, "three");
    Notice_Set(7, "seven");
    ASSERT_EQ(Scroll_To_Next(), "seven");
    Notice_Remove(7);
    // Removing the shown slot brings up the next one within the call itself, with no idle step in
    // between.
    EXPECT_EQ(ChatScreen::Ticker_Text(), "three");
    EXPECT_EQ(Notice_Store.count, 1);
    Notice_Remove(3);
    EXPECT_EQ(Notice_Store.count, 0);
    EXPECT_EQ(ChatScreen::Ticker_Text(), "three") << "kept until the next notice";
    const i32 left = Ticker()->FirstChild()->Left();
    EXPECT_EQ(Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS), 0);
    EXPECT_EQ(Ticker()->FirstChild()->Left(), left) << "no notices: the ticker stands";
    Notice_Remove(3);
    EXPECT_EQ(Notice_Store.count, 0) << "not below zero";
}

TEST_F(ChatNotices, SlotsOutsideTheTenAreIgnoredAndTheCurrentSlotChangesAtOnce) {
    // Valid slots are 0 to 9, so 10 is the first past the end. Refused calls return 1 as well, and
    // only the count and the text show that nothing was stored.
    EXPECT_EQ(Notice_Set(12, "twelve"), 1);
    EXPECT_EQ(Notice_Set(-1, "minus"), 1);
    EXPECT_EQ(Notice_Remove(10), 1);
    EXPECT_EQ(Notice_Store.count, 0);
    EXPECT_EQ(ChatScreen::Ticker_Text(), "");
    Notice_Set(5, "five");
    // The first notice put into an empty store makes its slot the current one.
    ASSERT_EQ(Notice_Store.current, 5);
    const i32 start = Ticker()->FirstChild()->Left();
    for (i32 k = 0; k < 50; ++k) {
        Platform_Clock_Advance(NOTICE_STEP_MS);
        Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS);
    }
    // The line must have moved first, or finding it at its start position later would prove
    // nothing.
    ASSERT_LT(Ticker()->FirstChild()->Left(), start);
    Notice_Set(5, "five again");
    EXPECT_EQ(ChatScreen::Ticker_Text(), "five again");
    EXPECT_EQ(Ticker()->FirstChild()->Left(), start) << "the new text starts over";
    // Setting a slot that is already filled replaces its text and does not count it twice.
    EXPECT_EQ(Notice_Store.count, 1);
}

TEST_F(ChatNotices, TheTickerStepsAtMostOnceInTenMilliseconds) {
    Notice_Set(0, "zero");
    const i32 start = Ticker()->FirstChild()->Left();
    Platform_Clock_Advance(NOTICE_STEP_MS);
    EXPECT_EQ(Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS), 1);
    // No time has passed since the step just taken, so this call returns 0 and moves nothing.
    EXPECT_EQ(Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS), 0);
    Platform_Clock_Advance(NOTICE_STEP_MS - 1);
    EXPECT_EQ(Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS), 0);
    // Three calls have moved the line by a single step, because the two that came too early left
    // it alone.
    EXPECT_EQ(Ticker()->FirstChild()->Left(), start - NOTICE_SCROLL_PIXELS);
    // This millisecond completes the interval counted from the last step taken; the refused calls
    // did not start it again.
    Platform_Clock_Advance(1);
    EXPECT_EQ(Notice_Ticker_Callback(nullptr, Ticker(), CODE_PASS), 1);
    EXPECT_EQ(Notice_Ticker_Callback(nullptr, Ticker()->FirstChild(), CODE_PASS), 0)
        << "only a container scrolls";
}

TEST_F(ChatNotices, NoticesKeptWhileTheLobbyIsClosedShowWhenItOpens) {
    Lobby_Set_Open(0);
    EXPECT_EQ(Notice_Set(2, "stored"), 1);
    // A text shown directly is not put into a slot, so with the lobby closed it is lost, while
    // "stored" waits in slot 2.
    EXPECT_EQ(Notice_Show("nowhere"), 1);
    Lobby_Set_Open(1);
    // Opening the lobby does not refresh the ticker by itself; Notice_Show_Current has to be
    // called afterwards.
    EXPECT_EQ(ChatScreen::Ticker_Text(), "");
    Notice_Show_Current();
    EXPECT_EQ(ChatScreen::Ticker_Text(), "stored");
    Notice_Clear_All();
    EXPECT_EQ(Notice_Store.count, 0);
    // Clearing empties the slot's text too, not only the count.
    EXPECT_EQ(Notice_Store.slots[2][0], 0);
}

}  // namespace
