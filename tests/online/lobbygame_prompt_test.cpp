// The password prompts of a protected game (83) and channel (84) on the
// demo's menu art: what the prompt holds, where each answer leads, and the
// joins the right password makes.
#include "control/text/text_tables.h"
#include "platform/tcp_socket.h"
#include "tests/online/lobbygame_fixture.h"

namespace lobbygametest {

namespace {

// Takes the password prompt from its opening to the screen that follows. Open, or a join of a
// protected game and a Turn, puts the prompt up; Type with Click or Key answers it, which closes
// the board, and the next Turn acts on the result. The typed text travels in SharedEntryText and
// is compared with the password stored in the selection that SetUp makes. Only a match goes on to
// the lobby or the host, so the tests look at the lobby's messages as well as at the screen.
constexpr i16 PROMPT_ESCAPE = 1;
constexpr char GAME_PASSWORD[] = "Secret7";
// The test lobby's "Locked Room".
constexpr i32 LOCKED_CHANNEL = 3;
constexpr char CHANNEL_PASSWORD[] = "door";

}  // namespace

// Starts each test with both a protected game and a protected channel selected, so a test only
// chooses which prompt to open.
class LobbyPromptTest : public LobbyGameTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so that nothing it resets can undo the selection made below.
        LobbyGameTest::SetUp();
        Select_Game(LISTED_GAME, GAME_PASSWORD);
        Lobby_View.selectedId = LOCKED_CHANNEL;
        Setup_Copy(Lobby_View.selectedChannelPassword, LOGIN_PASSWORD_SIZE - 1, CHANNEL_PASSWORD);
    }
    // OK with the text typed, as the player's click on the button.
    void Answer(const std::string& typed) {
        Type(ID_PROMPT_ENTRY, typed);
        Click(Find(ID_PROMPT_OK));
        // A failed ASSERT leaves only this helper, not the test that called it; the checks after
        // the call still run.
        ASSERT_TRUE(Board_Closed());
        Turn();
    }
};

TEST_F(LobbyPromptTest, ThePromptHoldsAMaskedFieldAndForgetsTheLastEntry) {
    // Text is put there beforehand, since an empty buffer would prove nothing about the clearing.
    std::snprintf(SharedEntryText, sizeof SharedEntryText, "%s", "left over");
    Open(SCREEN_CONFIRM_JOIN_GAME);

    EXPECT_EQ(SharedEntryText[0], 0);
    EXPECT_EQ(Main_Board()->id, ID_PROMPT_PANEL);
    EXPECT_EQ(Main_Board()->Left(), 234);
    EXPECT_EQ(Main_Board()->Top(), 225);
    Control* field = Find(ID_PROMPT_ENTRY);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->type, CT_EDIT);
    EXPECT_EQ(static_cast<TextPicture*>(field->picture)->textFlags, TEXT_PASSWORD);
    for (u16 id : {ID_PROMPT_CLOSE, ID_PROMPT_CANCEL, ID_PROMPT_OK}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Find(id), nullptr);
        EXPECT_EQ(Find(id)->type, CT_PUSH_BUTTON);
    }
}

TEST_F(LobbyPromptTest, OkCopiesTheTypedPasswordIntoTheEnteredText) {
    Open(SCREEN_CONFIRM_JOIN_GAME);
    Type(ID_PROMPT_ENTRY, "Typed");
    Click(Find(ID_PROMPT_OK));
    ASSERT_TRUE(Board_Closed());
    EXPECT_STREQ(SharedEntryText, "Typed");
    // The panel is closed directly instead of through Turn, which shows that the text was copied
    // by the click and that the close hands back the button's id.
    EXPECT_EQ(Close_LobbyConfirm_Panel(), ID_PROMPT_OK);
}

// Nothing but the stored password, exactly as stored, gets past the prompt;
// no answer shows a message.
TEST_F(LobbyPromptTest, WrongOrEmptyPasswordsAskAgainAndLeavingReturnsToTheLobby) {
    enum Action { OK, ESCAPE, CANCEL, CLOSE };
    struct Case {
        i32 screen;
        const char* typed;
        Action action;
        i32 next;
    };
    // The entries differ from "Secret7" in case alone or run on after it, so neither a comparison
    // that ignores case nor one of the first seven letters would pass. The rows that escape,
    // cancel or close type the right password, which shows that only OK submits it.
    const Case cases[] = {
        {SCREEN_CONFIRM_JOIN_GAME, "", OK, SCREEN_CONFIRM_JOIN_GAME},
        {SCREEN_CONFIRM_JOIN_GAME, "Wrong", OK, SCREEN_CONFIRM_JOIN_GAME},
        {SCREEN_CONFIRM_JOIN_GAME, "secret7", OK, SCREEN_CONFIRM_JOIN_GAME},
        {SCREEN_CONFIRM_JOIN_GAME, "SECRET7", OK, SCREEN_CONFIRM_JOIN_GAME},
        {SCREEN_CONFIRM_JOIN_GAME, "Secret7xxxxx", OK, SCREEN_CONFIRM_JOIN_GAME},
        {SCREEN_CONFIRM_JOIN_GAME, GAME_PASSWORD, ESCAPE, SCREEN_LOBBY_MAIN},
        {SCREEN_CONFIRM_JOIN_GAME, GAME_PASSWORD, CANCEL, SCREEN_LOBBY_MAIN},
        {SCREEN_CONFIRM_JOIN_GAME, GAME_PASSWORD, CLOSE, SCREEN_LOBBY_MAIN},
        {SCREEN_CONFIRM_ENTER_CHANNEL, "", OK, SCREEN_CONFIRM_ENTER_CHANNEL},
        {SCREEN_CONFIRM_ENTER_CHANNEL, "Door", OK, SCREEN_CONFIRM_ENTER_CHANNEL},
        {SCREEN_CONFIRM_ENTER_CHANNEL, CHANNEL_PASSWORD, ESCAPE, SCREEN_LOBBY_MAIN},
        {SCREEN_CONFIRM_ENTER_CHANNEL, CHANNEL_PASSWORD, CANCEL, SCREEN_LOBBY_MAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " \"" + c.typed + "\" action " +
                     std::to_string(c.action));
        Open(c.screen);
        Type(ID_PROMPT_ENTRY, c.typed);
        switch (c.action) {
            case OK:
                Click(Find(ID_PROMPT_OK));
                break;
            case ESCAPE:
                Key(PROMPT_ESCAPE);
                break;
            case CANCEL:
                Click(Find(ID_PROMPT_CANCEL));
                break;
            case CLOSE:
                Click(Find(ID_PROMPT_CLOSE));
                break;
        }
        ASSERT_TRUE(Board_Closed());
        Turn();
        EXPECT_EQ(Showing(), c.next);
        EXPECT_TRUE(popups.empty()) << popups.front().text;
        // The count covers the whole test, so a join sent by an earlier case would show here as
        // well.
        EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_JOIN_GAME), 0);
        // Whatever screen this case led to is taken down, so that the next Open starts with no
        // main panel.
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = nullptr;
    }
}

TEST_F(LobbyPromptTest, TheRightGamePasswordJoinsAtTheLinksDefaultPort) {
    FakeHost host;
    // The listed port is not where a protected game's link is joined.
    ASSERT_TRUE(host.Start(Address(2), TCP_LINK_PORT, FakeHost::Admission(2)));
    // The game is listed at 4993 while the host listens at TCP_LINK_PORT, so a join at the listed
    // port would find nobody.
    List_Game(LISTED_GAME, Address(2), 4993, GAME_PASSWORD);

    Lobby_Join_Selected_Game();
    EXPECT_EQ(Requested().first, SCREEN_CONFIRM_JOIN_GAME);
    // The lobby hears nothing of the join until the password has been given.
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_JOIN_GAME), 0);
    Turn();
    ASSERT_EQ(Showing(), SCREEN_CONFIRM_JOIN_GAME);
    Answer(GAME_PASSWORD);

    EXPECT_EQ(Showing(), SCREEN_LOBBY_GAME_ROOM);
    EXPECT_EQ(PanelManager.currentArgument, SCREEN_LOBBY_MAIN);
    EXPECT_FALSE(host.Request().empty());
    EXPECT_EQ(TcpLink_Mode(), LINK_JOINED);
    EXPECT_TRUE(popups.empty()) << popups.front().text;
    // The typed password is not left behind in the shared text.
    EXPECT_EQ(SharedEntryText[0], 0);
}

TEST_F(LobbyPromptTest, TheRightChannelPasswordEntersTheChannel) {
    Open(SCREEN_CONFIRM_ENTER_CHANNEL);
    Answer(CHANNEL_PASSWORD);

    EXPECT_EQ(Showing(), SCREEN_LOBBY_MAIN);
    EXPECT_EQ(Online_Records.currentChannel.channelId, LOCKED_CHANNEL);
    EXPECT_STREQ(Online_Records.currentChannel.name, "Locked Room");
    EXPECT_TRUE(popups.empty()) << popups.front().text;
}

TEST_F(LobbyPromptTest, AChannelTheLobbyRefusesShowsTheMessage) {
    // Replaces the channel chosen in SetUp but keeps its password, so the prompt is passed and the
    // refusal comes from the lobby.
    Lobby_View.selectedId = 77;
    Open(SCREEN_CONFIRM_ENTER_CHANNEL);
    Answer(CHANNEL_PASSWORD);

    EXPECT_EQ(Showing(), SCREEN_LOBBY_MESSAGE);
    EXPECT_EQ(PanelManager.currentArgument, SCREEN_LOBBY_MAIN);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].text, GetErrorMsg(TEXT_CHANNEL_JOIN_REFUSED));
    EXPECT_NE(Online_Records.currentChannel.channelId, 77);
}

}  // namespace lobbygametest
