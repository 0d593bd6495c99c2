// The profile over a whole run: made at start-up from empty user folders,
// its options applied, written back into the configuration folder at exit,
// and the intro played only for a profile that has not seen it.
#include "screens/profile/profile_install.h"

#include <cstdlib>
#include <filesystem>

#include "audio/movie/play_movie.h"
#include "control/command/user_cmd_hooks.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "engine/base/engine_clock.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/input/keyboard_api.h"
#include "platform/credential_store.h"
#include "platform/input_feed.h"
#include "platform/message.h"
#include "screens/options/option_records.h"
#include "tests/audio/sound_fixture.h"
#include "tools/formats/movie_writer.h"
#include "tools/formats/profile_writer.h"
#include "world/map/map.h"

namespace {

// Counts the frames shown. It lives outside the fixture because the display driver's entries are
// lambdas without captures, which can reach it only as a global.
i32 Intro_Presents = 0;

// Runs the profile hooks against two temporary folders: dir, from the base class, is the
// installation, and home holds what belongs to the user.
class ProfileRun : public SoundInstallTest {
  protected:
    void Before_Start() override {
        Options_Reset();
        // The installation is the test's folder; the user's folders lie
        // beside it.
        std::filesystem::create_directories(home.file("data"));
        // The variables and the credential store are in place before Install_Profile, so that
        // every later load or save resolves to home and not to the folders of whoever runs the
        // tests.
        setenv("XDG_CONFIG_HOME", home.file("config").c_str(), 1);
        setenv("XDG_DATA_HOME", home.file("data").c_str(), 1);
        setenv("TORV_REGISTRY", home.file("registry").c_str(), 1);
        Set_Credential_Store(&store);
        Install_Profile();
    }
    void TearDown() override {
        Shell_Hooks = ShellHooks{};
        Movie_Hooks = MovieHooks{};
        User_Cmd_Hooks = UserCmdHooks{};
        Set_Credential_Store(nullptr);
        // Saving leaves User_Profile null, and deleting null does nothing. This matters for a test
        // that stops between load and save.
        delete User_Profile;
        User_Profile = nullptr;
        Options_Reset();
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DATA_HOME");
        unsetenv("TORV_REGISTRY");
        SoundInstallTest::TearDown();
    }
    std::string Profile_File() const { return home.file("config/torv/TORV.usr"); }
    std::vector<std::string> Installation() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            names.push_back(e.path().string());
        // Directory iteration has no fixed order, so the names are sorted to let two listings be
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir home;
    MemoryCredentialStore store;
};

// Sets up a 640 by 480 display whose drawing calls do nothing and whose present call only counts,
// enough for a movie to play without a window.
void Install_Counting_Display() {
    Screen_Width = 640;
    Screen_Height = 480;
    Screen_Format = PIXEL_RGB565;
    displayUsable = 1;
    Driver_Table = DriverTable{};
    Driver_Table.Drv_Make_Color = [](i32, i32, i32) -> u32 { return 0; };
    Driver_Table.Drv_Fill_Rect = [](i32, i16, i16, u32, u16, u16) { return 1; };
    Driver_Table.Drv_Put_Image = [](i32, i16, i16, const u16*, u16, u16) {};
    Driver_Table.Drv_Present = [] {
        ++Intro_Presents;
        return 1;
    };
}

}  // namespace

TEST_F(ProfileRun, AFirstRunWritesTheProfileIntoTheConfigFolderOnly) {
    const auto installation = Installation();
    // The hook answers -1 while no profile is loaded, which keeps that state apart from 0, a
    // profile that has not seen the intro.
    EXPECT_EQ(Movie_Hooks.introSeen(), -1);
    ASSERT_EQ(Run_Hook(Shell_Hooks.Load_User_Profile), 1);
    ASSERT_NE(User_Profile, nullptr);
    EXPECT_EQ(Movie_Hooks.introSeen(), 0);
    EXPECT_EQ(User_Profile->Progress(0), -1);
    EXPECT_EQ(Remembered_Game_Speed, 168);
    // The stored volume runs to 255 and the effects volume to 126, so the default 255 arrives as
    // 126.
    EXPECT_EQ(Effects_Volume, 126);
    EXPECT_EQ(Map_GetScrollSpeed(), 170);
    User_Profile->SetIntroSeen(1);
    ASSERT_EQ(Run_Hook(Shell_Hooks.Save_User_Profile), 1);
    // The save hook also gives up the global profile, so the file is read back below through a
    // separate UserProfile.
    EXPECT_EQ(User_Profile, nullptr);

    ASSERT_TRUE(std::filesystem::exists(Profile_File()));
    EXPECT_EQ(std::filesystem::file_size(Profile_File()), 10240u);
    // The listing taken before the run must be unchanged: nothing may be written beside the game's
    // own files.
    EXPECT_EQ(Installation(), installation);
    auto back = std::make_unique<UserProfile>();
    back->Init();
    ASSERT_EQ(back->Load(Profile_File().c_str()), 1);
    EXPECT_EQ(back->Option(OPTION_INTRO_SEEN), 1);
    EXPECT_EQ(back->Option(OPTION_GAME_SPEED), 168);
    EXPECT_EQ(back->Option(OPTION_SOUND_VOLUME), 255);
    EXPECT_EQ(back->Option(OPTION_SOUND_PROVIDER), SOUND_OUTPUT_2D);
}

TEST_F(ProfileRun, TheProfilesOptionsAreAppliedAndWrittenBack) {
    ProfileFile f;
    f.names = {"Ann", "Bo"};
    f.progress = {2, -1, -1, -1, -1, -1};
    // Apart from the intro flag, the options checked below differ from their defaults, so a value
    // that was not applied shows up. The zeros for music and lighting are real settings and must
    // not be taken as unset.
    f.options = {1, 1039, 1102, 1042, 200, 60, 40, 170, 0, 0, 1};
    std::filesystem::create_directories(home.file("config/torv"));
    ASSERT_TRUE(Save_Profile(f, Profile_File()));
    ASSERT_EQ(Run_Hook(Shell_Hooks.Load_User_Profile), 1);
    EXPECT_EQ(Get_Selected_Name(), 1);
    EXPECT_EQ(Remembered_Game_Speed, 200);
    // 170 of 255 on the scale of 126 is 170 * 126 / 255 = 84.
    EXPECT_EQ(Effects_Volume, 84);
    EXPECT_EQ(Music_Volume, 0);
    EXPECT_EQ(Light_Flag_Shading, 0);
    EXPECT_EQ(Map_GetScrollSpeed(), 40);
    // The battle starts at the remembered speed: 200 is 30 frames a second.
    ASSERT_TRUE(CreateGameInfoManager());
    Run_Hook(Shell_Hooks.Options_SetGameSpeed, 0);
    EXPECT_EQ(Get_Frame_Rate(), 30u);
    DeleteGameInfoManager();
    ASSERT_EQ(Run_Hook(Shell_Hooks.Save_User_Profile), 1);

    auto back = std::make_unique<UserProfile>();
    back->Init();
    ASSERT_EQ(back->Load(Profile_File().c_str()), 1);
    EXPECT_EQ(back->Progress(0), 2);
    EXPECT_EQ(back->GetSelectedName(), 1);
    // The original option values must come back, not the scaled ones: the volume is saved as 170
    // again although 84 was in use.
    for (i32 i : {OPTION_GAME_SPEED, OPTION_SCROLL_SPEED, OPTION_SOUND_VOLUME, OPTION_MUSIC_VOLUME,
                  OPTION_LIGHTING, OPTION_INTRO_SEEN})
        EXPECT_EQ(back->Option(i), f.options[i]) << i;
}

TEST_F(ProfileRun, TheIntroPlaysOnceAProfile) {
    if (!Movie_Writer_Available()) GTEST_SKIP() << "built without FFmpeg";
    MovieSpec spec;
    // Four frames at 15 a second keep the movie to about a quarter of a second.
    spec.frames = 4;
    spec.rate = 15;
    ASSERT_TRUE(Write_Movie(dir.file("CINE.BIK"), spec));
    Movie_Sound_Handover();
    Install_Counting_Display();
    GameLoopState = LOOP_NEW_GAME;
    Intro_Presents = 0;

    ASSERT_EQ(Run_Hook(Shell_Hooks.Load_User_Profile), 1);
    Run_Hook(Shell_Hooks.Play_Intro_Movie);
    EXPECT_GT(Intro_Presents, 0);
    // Playing the movie sets the flag in the loaded profile, and the save that follows carries it
    // into the next run.
    EXPECT_EQ(User_Profile->Option(OPTION_INTRO_SEEN), 1);
    ASSERT_EQ(Run_Hook(Shell_Hooks.Save_User_Profile), 1);

    // The counter is not reset, so a second showing would raise it above this value.
    const i32 played = Intro_Presents;
    ASSERT_EQ(Run_Hook(Shell_Hooks.Load_User_Profile), 1);
    Run_Hook(Shell_Hooks.Play_Intro_Movie);
    EXPECT_EQ(Intro_Presents, played);

    // TearDown resets the hooks but not the input state, the driver table or the screen size, so
    // the test puts these back itself.
    Keyboard_Shutdown();
    Platform_Input_Reset();
    Platform_Clear_Messages();
    Driver_Table = DriverTable{};
    Screen_Width = Screen_Height = Screen_Format = 0;
    Movie_Sound_Takeback();
}
