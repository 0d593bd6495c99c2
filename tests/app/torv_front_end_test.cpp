// The game from its start on a copy of the demo installation, headless, with
// empty user folders: the intro plays at the first start only, the main
// menu's frame is on the screen where it belongs, Esc there ends the program
// and leaves the profile in the user's configuration folder and the
// installation as it was, and F1 opens the campaign window, whose lines are
// drawn in the menu fonts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "audio/movie/play_movie.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_hooks.h"
#include "core/shell/startup.h"
#include "platform/bink.h"
#include "platform/credential_store.h"
#include "platform/input_feed.h"
#include "platform/screen_capture.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/menu/main_menu.h"
#include "screens/profile/user_profile.h"
#include "tests/app/app_support.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_movie.h"
#include "tools/formats/profile_writer.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"

namespace {

namespace fs = std::filesystem;

// USB keyboard usages the backend reports.
constexpr i32 USB_ESC = 0x29;
constexpr i32 USB_F1 = 0x3A;
constexpr i32 USB_ENTER = 0x28;

i32 menuKey = USB_ESC;
bool menuSeen = false;
bool campaignSeen = false;
// Enter at the campaign window, on to the first mission's briefing.
bool toBriefing = false;
ShellHookFn realUpdate = nullptr;
i32 (*realHideMouse)() = nullptr;

// Whether a shown pixel has the colour, allowing for a 16-bit screen.
bool Near(u32 shown, u32 rgb) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((shown >> shift) & 255);
        const int b = static_cast<int>((rgb >> shift) & 255);
        if (std::abs(a - b) > 8) return false;
    }
    return true;
}

void Check_Frame_Pixels() {
    ScreenPicture page;
    if (!Platform_Screen_Capture(&page)) {
        std::printf("no screen\n");
        return;
    }
    const struct {
        const char* where;
        int x, y;
        u32 rgb;
    } probes[] = {
        {"top strip", 300, 10, 0xC6C3C6},
        {"menu bar", 400, 30, 0x9C9A9C},
        {"page", 600, 130, 0xFFFFFF},
    };
    for (const auto& p : probes) {
        const u32 shown = app_test::Pixel_At(page, p.x, p.y);
        std::printf("%s %s\n", p.where, Near(shown, p.rgb) ? "ok" : "wrong");
    }
    // The campaign button's picture, not the page under it.
    const u32 button = app_test::Pixel_At(page, 160, 180);
    std::printf("campaign button %s\n", Near(button, 0xFFFFFF) ? "missing" : "shown");
}

// Pixels of the colour inside the rectangle.
int Count_Pixels(const ScreenPicture& page, int x0, int y0, int w, int h, u32 rgb) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += Near(app_test::Pixel_At(page, x, y), rgb);
    return n;
}

// The campaign window's heading (black, the large menu font) and its list of
// campaigns (the menu font), where the side frame puts them.
void Check_Campaign_Text() {
    ScreenPicture page;
    if (!Platform_Screen_Capture(&page)) {
        std::printf("no screen\n");
        return;
    }
    std::printf("heading pixels %d\n", Count_Pixels(page, 588, 183, 150, 17, 0x000000));
    // Grey lines, the chosen one dark blue.
    std::printf("campaign line pixels %d\n", Count_Pixels(page, 613, 203, 150, 96, 0x757474) +
                                                 Count_Pixels(page, 613, 203, 150, 96, 0x013F94));
    // The mission list runs past the window's right edge: its rows are drawn
    // cut to the window, not left out.
    const Control* missions = FindCtrl(Main_Board(), ID_MISSION_LIST);
    const Control* window = missions ? missions->parent : nullptr;
    if (!window) return;
    const int w = window->Right() - missions->Left() + 1,
              h = missions->Bottom() - missions->Top() + 1;
    std::printf("mission line pixels %d\n",
                Count_Pixels(page, missions->Left(), missions->Top(), w, h, 0x757474) +
                    Count_Pixels(page, missions->Left(), missions->Top(), w, h, 0x013F94));
}

// The briefing's text (black, the menu font) in its list.
void Check_Briefing_Text() {
    ScreenPicture page;
    const Control* list = FindCtrl(Main_Board(), ID_BRIEFING_LIST);
    if (!list || !Platform_Screen_Capture(&page)) {
        std::printf("no briefing list\n");
        return;
    }
    std::printf("briefing line pixels %d\n",
                Count_Pixels(page, list->Left(), list->Top(), list->Right() - list->Left() + 1,
                             list->Bottom() - list->Top() + 1, 0x000000));
}

// Once the main menu is on the screen: look at it, then press the key; once
// the campaign window is: look at it, then quit.
i32 Watch_Menu_Update(i32 arg) {
    const i32 r = realUpdate ? realUpdate(arg) : 1;
    if (menuSeen && Main_Board() && PanelManager.currentId == SCREEN_CAMPAIGN && !campaignSeen) {
        campaignSeen = true;
        std::printf("campaign window\n");
        Check_Campaign_Text();
        if (toBriefing) {
            Input_Feed_Key(USB_ENTER, true);
            Input_Feed_Key(USB_ENTER, false);
        } else {
            GameLoopState = LOOP_QUIT;
        }
    }
    if (campaignSeen && Main_Board() && PanelManager.currentId == SCREEN_BRIEFING) {
        std::printf("briefing\n");
        Check_Briefing_Text();
        GameLoopState = LOOP_QUIT;
    }
    if (!menuSeen && Main_Board() && PanelManager.currentId == SCREEN_MAIN_MENU) {
        menuSeen = true;
        std::printf("main menu\n");
        Check_Frame_Pixels();
        Input_Feed_Key(USB_ESC, false);
        Input_Feed_Key(menuKey, true);
        Input_Feed_Key(menuKey, false);
    }
    return r;
}

void Fill_Watches() {
    realUpdate = Shell_Hooks.Update_Menu_Screen;
    Shell_Hooks.Update_Menu_Screen = Watch_Menu_Update;
    realHideMouse = Movie_Hooks.hideGameMouse;
    // Called as a movie starts to play; Esc held down stops it at once.
    Movie_Hooks.hideGameMouse = [] {
        std::printf("movie plays\n");
        Input_Feed_Key(USB_ESC, true);
        return realHideMouse ? realHideMouse() : 1;
    };
}

// Every file under dir with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        if (e.is_regular_file()) bytes << in.rdbuf();
        files[fs::relative(e.path(), dir).string()] = bytes.str();
    }
    return files;
}

int Count(const std::string& text, const std::string& line) {
    int n = 0;
    for (std::size_t at = text.find(line + "\n"); at != std::string::npos;
         at = text.find(line + "\n", at + 1))
        ++n;
    return n;
}

// The number printed after the label, -1 when the label is missing.
int Number_After(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label + " ");
    int n = -1;
    if (at != std::string::npos) std::sscanf(text.c_str() + at + label.size(), "%d", &n);
    return n;
}

class TorvFrontEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        Copy_Demo_Installation(install.path());
        fs::create_directories(config.path());
        setenv("TORV_BACKEND", "headless", 1);
        setenv("TORV_AUDIO", "null", 1);
        setenv("TORV_REGISTRY", runtime.file("registry").c_str(), 1);
        setenv("TORV_RUNTIME_DIR", runtime.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    void TearDown() override {
        for (const char* v : {"TORV_BACKEND", "TORV_AUDIO", "TORV_REGISTRY", "TORV_RUNTIME_DIR",
                              "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            unsetenv(v);
    }
    ChildResult Run(i32 key, bool briefing = false) {
        return Run_In_Child([&] {
            if (chdir(install.path().c_str()) != 0) std::_Exit(90);
            menuKey = key;
            toBriefing = briefing;
            Install_Torv_Hooks();
            Fill_Watches();
            char name[] = "torv";
            char* argv[] = {name, nullptr};
            const int code = WinMain(nullptr, nullptr, 1, argv, SW_SHOWNORMAL);
            std::printf("exit %d\n", code);
            std::fflush(nullptr);
            std::_Exit(code);
        });
    }

    TempDir install;
    TempDir config;
    TempDir data;
    TempDir runtime;
};

TEST_F(TorvFrontEnd, FirstStartPlaysTheIntroAndEscAtTheMenuQuits) {
    if (!fs::exists(install.file(DEMO_INTRO_MOVIE))) GTEST_SKIP() << "this build writes no movies";
    const auto before = Snapshot(install.path());

    const ChildResult first = Run(USB_ESC);
    ASSERT_TRUE(first.exited) << first.err;
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(Count(first.out, "movie plays"), 1) << first.out;
    EXPECT_EQ(Count(first.out, "main menu"), 1) << first.out;
    EXPECT_EQ(Count(first.out, "exit 0"), 1) << first.out;
    // The frame lies where it belongs.
    for (const char* line : {"top strip ok", "menu bar ok", "page ok", "campaign button shown"})
        EXPECT_EQ(Count(first.out, line), 1) << line << "\n" << first.out;

    const std::string profile = config.file("torv/TORV.usr");
    ASSERT_TRUE(fs::exists(profile)) << first.out;
    EXPECT_EQ(fs::file_size(profile), 10240u);
    MemoryCredentialStore store;
    Set_Credential_Store(&store);
    UserProfile saved;
    saved.Init();
    EXPECT_EQ(saved.Load(config.file("torv/TORV").c_str()), 1);
    EXPECT_EQ(saved.Option(OPTION_INTRO_SEEN), 1);
    Set_Credential_Store(nullptr);

    const ChildResult second = Run(USB_ESC);
    ASSERT_TRUE(second.exited) << second.err;
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    EXPECT_EQ(Count(second.out, "movie plays"), 0) << second.out;
    EXPECT_EQ(Count(second.out, "main menu"), 1) << second.out;

    EXPECT_EQ(Snapshot(install.path()), before) << "the installation is left as it was";
}

TEST_F(TorvFrontEnd, F1AtTheMenuOpensTheCampaignWindowWithItsTextDrawn) {
    // A player who has seen the intro.
    ProfileFile seen;
    seen.options[OPTION_INTRO_SEEN] = 1;
    fs::create_directories(config.file("torv"));
    ASSERT_TRUE(Save_Profile(seen, config.file("torv/TORV.usr")));
    const ChildResult r = Run(USB_F1);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Count(r.out, "campaign window"), 1) << r.out;
    EXPECT_EQ(Count(r.out, "movie plays"), 0) << r.out;
    const std::size_t at = r.out.find("heading pixels");
    ASSERT_NE(at, std::string::npos) << r.out;
    int heading = 0, lines = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "heading pixels %d\ncampaign line pixels %d",
                          &heading, &lines),
              2)
        << r.out;
    // "Campaign" and at least the first campaign's name: tens of pixels each.
    EXPECT_GT(heading, 30) << r.out;
    EXPECT_GT(lines, 30) << r.out;
    EXPECT_GT(Number_After(r.out, "mission line pixels"), 30) << r.out;
}

TEST_F(TorvFrontEnd, EnterAtTheCampaignWindowShowsTheBriefingWithItsTextDrawn) {
    ProfileFile seen;
    seen.options[OPTION_INTRO_SEEN] = 1;
    fs::create_directories(config.file("torv"));
    ASSERT_TRUE(Save_Profile(seen, config.file("torv/TORV.usr")));
    const ChildResult r = Run(USB_F1, true);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Count(r.out, "briefing"), 1) << r.out;
    EXPECT_GT(Number_After(r.out, "briefing line pixels"), 30) << r.out;
}

}  // namespace
