// The remembered password: kept only in the profile's protected secret,
// shown hidden with the box checked when the login screen opens again, and
// forgotten when the box is clear.
#include <gtest/gtest.h>

#include "screens/lists/setup_lists.h"
#include "tests/online/login_screens_fixture.h"

namespace {

using logintest::LoginScreensTest;

class LoginRemembered : public LoginScreensTest {
  protected:
    void SetUp() override {
        LoginScreensTest::SetUp();
        savedListHooks = Profile_List_Hooks;
        Install_SetupLists();
    }
    void TearDown() override {
        Profile_List_Hooks = savedListHooks;
        LoginScreensTest::TearDown();
    }
    // A login as quentin, the box checked or not, then the program's end
    // saves the profile and the next start loads it again.
    void Log_In_And_Restart(bool remember) {
        start = std::filesystem::file_time_type::clock::now();
        ASSERT_EQ(Load_User_Profile(0), 1);
        Open_Login_From_Menu();
        Type(ID_LOGIN_USER, "quentin");
        Type(ID_LOGIN_PASSWORD, PASSWORD);
        if (Remember_Checked() != remember) Click(Find(ID_LOGIN_REMEMBER));
        ASSERT_EQ(Remember_Checked(), remember);
        Enter_And_Turn();
        ASSERT_EQ(PanelManager.currentId, SCREEN_LOBBY_MAIN) << LastOnlineResult;
        ASSERT_EQ(Save_User_Profile(0), 1);
        SetupLists_Reset();
        ASSERT_EQ(Load_User_Profile(0), 1);
        Close_Panel(Main_Board());
        Open(SCREEN_ONLINE_LOGIN);
    }
    static constexpr char PASSWORD[] = "Qz7secret";
    ProfileListHooks savedListHooks;
    // Files written from here on are the game's.
    std::filesystem::file_time_type start;
};

TEST_F(LoginRemembered, CheckedBoxKeepsThePasswordOutOfEveryFile) {
    lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) {
        w.users.push_back(testlobby::User{});
        w.users.back().id = "quentin";
        w.users.back().password = PASSWORD;
        w.users.back().account = 3001;
    });
    Log_In_And_Restart(true);
    const std::string profile = Profile_File_Name(User_Profile_Name().c_str());
    ASSERT_TRUE(std::filesystem::exists(profile));
    EXPECT_GE(std::filesystem::last_write_time(profile), start) << "the scan sees the profile";
    EXPECT_FALSE(Any_File_Holds(dir.file("."), PASSWORD, start));
    std::string kept;
    EXPECT_TRUE(store.Lookup(Profile_File_Name(User_Profile_Name().c_str()), &kept));
    EXPECT_EQ(kept, PASSWORD);
    EXPECT_EQ(Text(ID_LOGIN_USER), "quentin");
    EXPECT_EQ(Text(ID_LOGIN_PASSWORD), PASSWORD);
    const Control* field = Find(ID_LOGIN_PASSWORD);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(static_cast<const TextPicture*>(field->picture)->textFlags, TEXT_PASSWORD)
        << "the password shows no text";
    EXPECT_TRUE(Remember_Checked());
}

TEST_F(LoginRemembered, ClearBoxForgetsThePassword) {
    lobby.Configure([](testlobby::World& w, testlobby::Behaviour&) {
        w.users.push_back(testlobby::User{});
        w.users.back().id = "quentin";
        w.users.back().password = PASSWORD;
        w.users.back().account = 3001;
    });
    // A password remembered before is forgotten by a login without the box.
    Set_Names({"Halvern", "quentin", PASSWORD});
    Log_In_And_Restart(false);
    EXPECT_FALSE(Any_File_Holds(dir.file("."), PASSWORD, start));
    EXPECT_EQ(Text(ID_LOGIN_USER), "quentin");
    EXPECT_EQ(Text(ID_LOGIN_PASSWORD), "");
    EXPECT_FALSE(Remember_Checked());
    ASSERT_GE(NameList_Count(), 3);
    EXPECT_STREQ(NameList_Get(2), "");
    std::string kept;
    EXPECT_FALSE(store.Lookup(Profile_File_Name(User_Profile_Name().c_str()), &kept));
}

}  // namespace
