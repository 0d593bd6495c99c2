// The chat bar over the battle: where it sits by screen mode, the open
// field that the message macros type into, Enter sending the typed line and
// Escape sending nothing; and where a chat line goes by the chat mode.
#include "screens/chat/chat_bar.h"

#include <string>
#include <vector>

#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "screens/frame/front_frame.h"
#include "screens/options/option_records.h"
#include "tests/ai/team_fixture.h"
#include "tests/screens/ingame_fixture.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"

using namespace ingametest;

namespace {

// Opens the chat bar over a battle, feeds it input events and records what it would send instead
// of using the network. The recorder replaces ChatBar_Send and writes into this one list, which
// outlives a test and so is cleared before its contents are checked. ChatBar tests go through the
// panel and its edit field, while the ChatModes test skips the panel and hands lines straight to
// ChatBar_Commit to see who receives them.
std::vector<std::string>& Chat_Sent() {
    static std::vector<std::string> sent;
    return sent;
}

// Packs a call into one string: "hello 10>12" is player 10 writing to player 12. A receiver of 0
// appears when the line goes to all.
i32 Record_Send(const char* text, i32 from, i32 to) {
    Chat_Sent().push_back(std::string(text) + " " + std::to_string(from) + ">" +
                          std::to_string(to));
    return 1;
}

class ChatBar : public IngamePanels {
  protected:
    void SetUp() override {
        IngamePanels::SetUp();
        ScreenTable[SCREEN_CHAT_BAR] = ScreenRow{};
        Install_Chat_Line();
        ChatBar_Send = Record_Send;
        Chat_Sent().clear();
        Set_Chat_Mode(CHAT_TO_ALL);
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        Net_Session.localPlayerId = 7;
        battleRunning = 1;
        savedMode = Current_Mode;
    }
    // Puts back the screen mode, the real sender and the player id, which are globals that would
    // otherwise leak into later tests.
    void TearDown() override {
        Current_Mode = savedMode;
        ChatBar_Send = NetSendChat;
        Net_Session.localPlayerId = 0;
        IngamePanels::TearDown();
    }
    // Gives null when there is no board or no bar on it, so callers can check before using the
    // field.
    static EditControl* Field() {
        Control* board = Main_Board();
        Control* bar = board ? board->FindChildById(ID_CHAT_BAR) : nullptr;
        return bar ? static_cast<EditControl*>(bar->FindChildById(ID_CHAT_FIELD)) : nullptr;
    }
    static void Push(i32 kind, i16 key = 0) {
        InputEvent e;
        e.kind = kind;
        e.key = key;
        frametest::pending.push_back(e);
        Run_Input();
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    static void Open_Bar() {
        SetNextPanel(SCREEN_CHAT_BAR, 0);
        ASSERT_EQ(PanelManagerStartPanel(), 1);
        ASSERT_NE(Field(), nullptr);
    }
    VideoMode savedMode = 0;
};

constexpr i16 CHAT_SCAN_ENTER = 28;

TEST_F(ChatBar, TheBarSitsByScreenModeWithItsFieldOpenForTheMacros) {
    struct Case {
        VideoMode mode;
        i32 x, y;
    };
    // Modes 5 and 11 share one place; modes 2 and 8 put the bar 80 further left and 100 higher.
    for (const Case& c :
         {Case{5, 173, 355}, Case{11, 173, 355}, Case{2, 93, 255}, Case{8, 93, 255}}) {
        SCOPED_TRACE(c.mode);
        Current_Mode = c.mode;
        // Text from an earlier entry must be gone once the bar is open.
        std::strcpy(SharedEntryText, "left over");
        Open_Bar();
        Control* bar = Main_Board()->FindChildById(ID_CHAT_BAR);
        EXPECT_EQ(bar->Left(), c.x);
        EXPECT_EQ(bar->Top(), c.y);
        // Right and Bottom are the last pixels inside the control, hence the + 1.
        EXPECT_EQ(bar->Right() - bar->Left() + 1, 444);
        EXPECT_EQ(bar->Bottom() - bar->Top() + 1, 22);
        EditControl* field = Field();
        EXPECT_EQ(field->Left() - bar->Left(), 9);
        EXPECT_EQ(field->Top() - bar->Top(), 4);
        EXPECT_NE(field->editBox, nullptr);
        EXPECT_EQ(MessageMacroTarget, field);
        EXPECT_EQ(MessageMacroEnabled, 1);
        EXPECT_STREQ(SharedEntryText, "");
        Push(IK_CLOSE);
        End();
        // The macros hold a plain pointer to the field, so closing the bar must drop it.
        EXPECT_EQ(MessageMacroTarget, nullptr);
        EXPECT_EQ(MessageMacroEnabled, 0);
    }
    EXPECT_TRUE(Chat_Sent().empty());
}

TEST_F(ChatBar, EnterSendsTheLineAMacroTypedAndEscapeSendsNothing) {
    Open_Bar();
    Push(IK_MACRO_0);
    // The macro's wording is not fixed here: the test reads what was typed and expects the same
    // text to be sent.
    std::vector<char> typed(ENTRY_TEXT_SIZE + 1);
    Field()->editBox->GetText(typed.data(), static_cast<i32>(typed.size()));
    EXPECT_STRNE(typed.data(), "");
    Push(IK_KEY, CHAT_SCAN_ENTER);
    End();
    ASSERT_EQ(Chat_Sent().size(), 1u);
    EXPECT_EQ(Chat_Sent()[0], std::string(typed.data()) + " 7>0");

    Open_Bar();
    Field()->editBox->SetText("never sent");
    Push(IK_CLOSE);
    End();
    // Still the one line from the first half.
    EXPECT_EQ(Chat_Sent().size(), 1u);
}

using ChatModes = team_test::TeamEnv;

TEST_F(ChatModes, ALineGoesToAllToAlliesOrToTheChosenRecipients) {
    using team_test::Slot;
    MakeTeamInfo slots[] = {Slot(0, 0, 0, 1), Slot(1), Slot(2), Slot(0)};
    // The players are 10 to 13, so a receiver in the record names its slot directly.
    for (i32 i = 0; i < 4; ++i) slots[i].playerId = 10 + i;
    Teams({slots[0], slots[1], slots[2], slots[3]});
    Team_At(0)->SetAlly(2, 0);
    Team_At(0)->SetAlly(3, 0);
    ChatBar_Send = Record_Send;
    Net_Session.localPlayerId = 10;
    // -1 marks an unused place. The two chosen players sit at 1 and 8, which shows that gaps in
    // the list are passed over.
    for (i32& r : Chat_Recipients) r = -1;
    Chat_Recipients[1] = 11;
    Chat_Recipients[8] = 13;
    struct Case {
        i32 mode;
        std::vector<std::string> sent;
    };
    // The sender's own id is not among the receivers in any list. 1056 is none of the three modes
    // above it and sends nothing.
    const Case cases[] = {{CHAT_TO_ALL, {"hello 10>0"}},
                          {CHAT_TO_ALLIES, {"hello 10>12", "hello 10>13"}},
                          {CHAT_TO_SELECTED, {"hello 10>11", "hello 10>13"}},
                          {1056, {}}};
    for (const Case& c : cases) {
        Chat_Sent().clear();
        Set_Chat_Mode(c.mode);
        ChatBar_Commit("hello");
        EXPECT_EQ(Chat_Sent(), c.sent) << c.mode;
    }
    // In a network game every line is chat, typed commands too.
    GetGameInfoManager()->gameType = GAME_NETWORK;
    Set_Chat_Mode(CHAT_TO_ALL);
    Chat_Sent().clear();
    ChatBar_Commit("NNEXT MISSION");
    // An empty line adds nothing, so one record is expected after two commits.
    ChatBar_Commit("");
    EXPECT_EQ(Chat_Sent(), std::vector<std::string>{"NNEXT MISSION 10>0"});
    // This fixture is not ChatBar, whose TearDown would do it, so the globals are put back by
    // hand.
    ChatBar_Send = NetSendChat;
    Net_Session.localPlayerId = 0;
    Options_Reset();
}

}  // namespace
