// User ids and passwords as the login screens take them: which ids the
// service may be asked for, how long ids and passwords are cut, an
// unconfirmed password and the stored names a first start finds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "tests/online/login_screens_fixture.h"

namespace {

using logintest::LoginScreensTest;
using LoginNames = LoginScreensTest;

// Two bytes are too few and three are enough. A space, a bar, a double quote, a question mark or a
// backslash refuses the id, unless that byte is the second half of a double-byte character.
TEST(LoginUserId, RefusesShortTextsAndForbiddenCharactersOutsideTrailBytes) {
    const i32 saved = Get_Code_Page();
    struct Case {
        i32 codePage;
        const char* text;
        i32 valid;
    };
    for (const Case c : {
             Case{949, "ab", 0},
             Case{949, "a b", 0},
             Case{949, "a|b", 0},
             Case{949, "abc", 1},
             Case{949, "x\"y", 0},
             Case{949, "bad?", 0},
             Case{949, "back\\slash", 0},
             Case{949, "", 0},
             // A double-byte character whose trail byte is "|".
             Case{949, "ab\xB0|", 1},
             // Without double-byte characters the same byte is refused.
             Case{437, "ab\xB0|", 0},
             // Two bytes of one character are still too short.
             Case{949, "\xB0\xA1", 0},
         }) {
        // The check takes only the text and reads the code page from global state. The bytes of
        // "ab\xB0|" therefore pass under 949, where B0 takes the bar as its trail byte, and fail
        // under 437, where the bar stands alone.
        Set_Code_Page(c.codePage);
        EXPECT_EQ(Is_Valid_User_Id(c.text), c.valid) << c.codePage << " " << c.text;
    }
    EXPECT_EQ(Is_Valid_User_Id(nullptr), 0);
    // The code page is shared by the whole process. The checks above are EXPECT and not ASSERT, so
    // a failure still reaches this line and later tests keep their code page.
    Set_Code_Page(saved);
}

TEST(LoginUserId, AFinalLeadByteEndsTheText) {
    const i32 saved = Get_Code_Page();
    Set_Code_Page(949);
    // Exactly as long as the text: a read past its terminator is a fault
    // the address sanitizer reports.
    const char text[] = "ab\xB0";
    // The block holds exactly 4 bytes: a, b, B0 and the terminator. A check that skipped two bytes
    // at B0 would step over the terminator at index 3 and read index 4, outside the block.
    auto exact = std::make_unique<char[]>(sizeof text);
    std::memcpy(exact.get(), text, sizeof text);
    EXPECT_EQ(Is_Valid_User_Id(exact.get()), 1);
    Set_Code_Page(saved);
}

// The cut is followed through each place the text reaches: the login globals, the frame the lobby
// received and the stored name list.
TEST_F(LoginNames, LongIdAndPasswordAreCutBeforeTheyAreSent) {
    Open_Login_From_Menu();
    struct Case {
        const char* typed;
        const char* sent;
    };
    // 16 bytes: the 16th goes; a double-byte character on bytes 15 and 16
    // goes whole.
    for (const Case c : {Case{"abcdefghijklmnop", "abcdefghijklmno"},
                         Case{"abcdefghijklmn\xB0\xA1", "abcdefghijklmn"}}) {
        SCOPED_TRACE(c.sent);
        ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN);
        Type(ID_LOGIN_USER, c.typed);
        Type(ID_LOGIN_PASSWORD, "elevenbytes");
        // A refusal is chosen on purpose: it ends in the result box, from which the loop gets back
        // to the login screen for the second case.
        lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {1}; });
        Enter_And_Turn();
        EXPECT_STREQ(LoginUserId, c.sent);
        // The 11 typed bytes are cut to 10, which with a terminator fill the frame's 11-byte
        // password field checked below.
        EXPECT_STREQ(LoginPassword, "elevenbyte");
        const testlobby::Bytes login = Last_Frame(LOBBY_MSG_LOGIN);
        EXPECT_EQ(Frame_Field(login, 7, LOBBY_USER_ID_FIELD), c.sent);
        EXPECT_EQ(Frame_Field(login, 7 + LOBBY_USER_ID_FIELD, 11), "elevenbyte");
        // The name is stored although the service refused this login, so keeping it does not
        // depend on success.
        EXPECT_EQ(Names().at(LOGIN_NAME_ENTRY), c.sent) << "kept as the last online user id";
        ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_LOGIN_RESULT);
        Key(28);
        Turn();
    }
}

TEST_F(LoginNames, NewAccountTakesTheFirstTenBytesOfAConfirmedPassword) {
    Open_Login_From_Menu();
    // This way goes through the button; the login flow test reaches the same screen by its key.
    Click(Find(ID_LOGIN_NEW_ACCOUNT));
    Turn();
    ASSERT_EQ(PanelManager.currentId, SCREEN_ONLINE_NEW_ACCOUNT);
    Type(ID_ACCOUNT_USER, "newbie");
    Type(ID_ACCOUNT_PASSWORD, "elevenbytes");
    Type(ID_ACCOUNT_CONFIRM, "elevenbytes");
    Type(ID_ACCOUNT_CONTACT, "me@example.test");
    customtest::opened.clear();
    Enter_And_Turn();
    ASSERT_EQ(customtest::opened.size(), 1u);
    EXPECT_EQ(customtest::opened[0].screen, SCREEN_LOBBY_MAIN);
    const testlobby::Bytes account = Last_Frame(LOBBY_MSG_NEW_ACCOUNT);
    EXPECT_EQ(Frame_Field(account, 7, LOBBY_USER_ID_FIELD), "newbie");
    EXPECT_EQ(Frame_Field(account, 7 + LOBBY_USER_ID_FIELD, 11), "elevenbyte");
    // A new account logs the player in as well: its id becomes the player name, and the ignore
    // list is cleared as after a login.
    EXPECT_STREQ(Setup_Buffers.playerName, "newbie");
    EXPECT_EQ(logintest::ignoreListCleared, 1);
}

TEST_F(LoginNames, RefusedFormsShowTheirMessageAndSendNothing) {
    Open_Login_From_Menu();
    struct Case {
        const char* user;
        const char* password;
        const char* confirmation;
        // Two texts cover the five forms: 28084 when the passwords differ or are both empty, 28187
        // when the id is too short, holds a space or is empty.
        i32 message;
    };
    for (const Case c :
         {Case{"newbie", "secret1", "secret2", 28084}, Case{"newbie", "", "", 28084},
          Case{"ab", "secret1", "secret1", 28187}, Case{"new bie", "secret1", "secret1", 28187},
          Case{"", "secret1", "secret1", 28187}}) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.confirmation);
        // Every case gets a freshly opened form. The case before it ended in the message popup, so
        // that board is closed and the new account screen started in its place.
        SetNextPanel(SCREEN_ONLINE_NEW_ACCOUNT, 0);
        Close_Panel(Main_Board());
        ASSERT_EQ(PanelManagerStartPanel(), 1);
        Type(ID_ACCOUNT_USER, c.user);
        Type(ID_ACCOUNT_PASSWORD, c.password);
        Type(ID_ACCOUNT_CONFIRM, c.confirmation);
        customtest::opened.clear();
        Enter_And_Turn();
        ASSERT_EQ(customtest::opened.size(), 1u);
        EXPECT_EQ(customtest::opened[0].screen, SCREEN_LOGIN_MESSAGE);
        EXPECT_EQ(customtest::opened[0].argument, SCREEN_ONLINE_NEW_ACCOUNT);
        EXPECT_STREQ(Popup_Message, GetErrorMsg(c.message));
        EXPECT_STREQ(Popup_Button_Help, "OK");
        // Only the first case has two different passwords, so this check runs once; the other
        // forms agree in both fields.
        if (std::strcmp(c.password, c.confirmation) != 0)
            EXPECT_STREQ(LoginPassword, "") << "an unconfirmed password is not kept";
    }
    // Counted once after the loop, so a single request from any of the forms would show.
    EXPECT_EQ(lobby.ReceivedCount(LOBBY_MSG_NEW_ACCOUNT), 0);
}

TEST_F(LoginNames, RefusedAccountShowsTheServicesReason) {
    Open_Login_From_Menu();
    // May be set this early because no login is sent on the way to the form, which leaves the
    // status for the account request. There, 4 is a refusal with its own text, while a login takes
    // 4 as a request to wait.
    lobby.Configure([](testlobby::World&, testlobby::Behaviour& b) { b.loginStatuses = {4}; });
    Click(Find(ID_LOGIN_NEW_ACCOUNT));
    Turn();
    Type(ID_ACCOUNT_USER, "newbie");
    Type(ID_ACCOUNT_PASSWORD, "secret1");
    Type(ID_ACCOUNT_CONFIRM, "secret1");
    customtest::opened.clear();
    Enter_And_Turn();
    ASSERT_EQ(customtest::opened.size(), 1u);
    EXPECT_EQ(customtest::opened[0].screen, SCREEN_LOGIN_MESSAGE);
    EXPECT_EQ(LastOnlineResult, LOGIN_REFUSED_4);
    EXPECT_STREQ(Popup_Message, GetErrorMsg(28087));
}

// Opening the login screen fills the list up to two names with "Unknown". A filled-in second entry
// is not offered as a user id: the field stays empty in the first two cases and shows "carol" only
// when that name was stored.
TEST_F(LoginNames, FirstStartsFillTheStoredNames) {
    struct Case {
        std::vector<const char*> before;
        std::vector<std::string> after;
        const char* shown;
    };
    for (const Case& c :
         {Case{{}, {"Unknown", "Unknown"}, ""}, Case{{"Halvern"}, {"Halvern", "Unknown"}, ""},
          Case{{"Halvern", "carol"}, {"Halvern", "carol"}, "carol"}}) {
        SCOPED_TRACE(c.shown);
        while (NameList_Count() > 0) NameList_Delete(0);
        for (const char* name : c.before) NameList_Add(name);
        // The board left by SetUp or by the case before is closed, because the names are filled in
        // when the screen opens.
        Close_Panel(Main_Board());
        Open(SCREEN_ONLINE_LOGIN);
        EXPECT_EQ(Names(), c.after);
        EXPECT_EQ(Text(ID_LOGIN_USER), c.shown);
        // A remembered password would be the third entry of the list. With two names there is
        // none, so the field is empty and the box clear.
        EXPECT_EQ(Text(ID_LOGIN_PASSWORD), "");
        EXPECT_FALSE(Remember_Checked());
    }
}

}  // namespace
