// Saved games in the game, headless, on the demo: three games saved by
// torv-sim are listed by the main menu's load screen in the folder's order
// with the first chosen; Enter loads it and the battle goes on from its
// tick. During that battle the save screen, requested as the in-game menu
// will request it, saves under a listed game's name into the user's data
// folder, and the in-battle load screen loads that game back: the battle
// goes on from the tick it was saved at. It does so however soon the loop's
// first pass after a load comes: on a clock that each pass moves on by less
// than a tick, the saved tick does not run again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/game_save.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "core/shell/shell_hooks.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "screens/frame/front_frame.h"
#include "screens/install/torv_install.h"
#include "screens/saveload/saveload_screens.h"
#include "sim/play_script.h"
#include "tests/app/app_support.h"
#include "tests/app/torv_play_runs.h"
#include "tests/support/demo_install.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

namespace saveload_run {

namespace fs = std::filesystem;

// The ticks the three saved games were made at.
constexpr u32 SAVED_TICKS[] = {30, 45, 60};
const char* const SAVED_NAMES[] = {"A.SAV", "B.SAV", "C.SAV"};
// Ticks of each battle before the next request.
constexpr u32 TICKS_BEFORE_SAVE = 15;
constexpr u32 TICKS_BEFORE_LOAD = 30;
constexpr u32 TICKS_BEFORE_QUIT = 10;

std::string savedFrom;
ShellHookFn realStart = nullptr;
ShellHookFn realTick = nullptr;
u32 lastTick = 0;
u32 battleTicks = 0;
i32 battles = 0;
bool saveRequested = false;
bool loadRequested = false;
// 0: the real clock; else each pass of the game's loops moves the driven
// clock on by this many milliseconds.
u32 passMs = 0;
ShellHookFn realCommands = nullptr;

i32 Step_Clock(i32 arg) {
    if (!Platform_Clock_Is_Driven()) Platform_Clock_Drive(timeGetTime());
    Platform_Clock_Advance(passMs);
    return realCommands ? realCommands(arg) : 0;
}

const char* Line_Text(const Control* line) {
    return static_cast<const TextPicture*>(line->picture)->text;
}

i32 Watch_Start(i32 id) {
    const i32 r = realStart ? realStart(id) : 1;
    const i32 screen = PanelManager.currentId;
    std::printf("screen %d\n", screen);
    if (screen == SCREEN_LOAD_GAME || screen == SCREEN_LOAD_IN_GAME || screen == SCREEN_SAVE_GAME) {
        Control* list = FindCtrl(Main_Board(), ID_SAVELOAD_LIST);
        for (Control* c = list ? list->FirstChild() : nullptr; c; c = c->next)
            std::printf("line %s\n", Line_Text(c));
        const Control* chosen = list ? Find_Checked_Item(list) : nullptr;
        std::printf("chosen %s\n", chosen ? Line_Text(chosen) : "none");
        std::printf("window alone %d\n", Main_Board() && Main_Board()->id == ID_SAVELOAD_WINDOW);
    }
    if (battleRunning) std::printf("at tick %u\n", GameTick);
    return r;
}

// A tick that does not follow the last one starts a battle; each battle
// asks for its next screen after a few ticks.
i32 Watch_Tick(i32 arg) {
    const i32 r = realTick ? realTick(arg) : 1;
    if (battles == 0 || GameTick != lastTick + 1) {
        ++battles;
        battleTicks = 0;
        std::printf("battle from tick %u\n", GameTick);
    }
    lastTick = GameTick;
    ++battleTicks;
    if (battles == 1 && !saveRequested && battleTicks == TICKS_BEFORE_SAVE && !Panel_Open()) {
        saveRequested = true;
        SetNextPanel(SCREEN_SAVE_GAME, 0);
    } else if (battles == 1 && saveRequested && !loadRequested &&
               battleTicks >= TICKS_BEFORE_LOAD && !Panel_Open()) {
        loadRequested = true;
        SetNextPanel(SCREEN_LOAD_IN_GAME, 0);
    } else if (battles == 2 && battleTicks == TICKS_BEFORE_QUIT) {
        PostQuitMessage(0);
    }
    return r;
}

// The games saved before the run go into the user's SAVE folder.
void Set_Up() {
    const fs::path save = fs::path(std::getenv("XDG_DATA_HOME")) / "torv" / "SAVE";
    fs::create_directories(save);
    for (const char* name : SAVED_NAMES) fs::copy_file(fs::path(savedFrom) / name, save / name);
    Install_Torv_Hooks();
    realStart = Shell_Hooks.PanelManagerStartPanel;
    Shell_Hooks.PanelManagerStartPanel = Watch_Start;
    realTick = Shell_Hooks.Battle_Tick_Done;
    Shell_Hooks.Battle_Tick_Done = Watch_Tick;
    if (passMs) {
        realCommands = Shell_Hooks.RunUserCommands;
        Shell_Hooks.RunUserCommands = Step_Clock;
    }
    Play_Script_Begin({
        Script_Control(SCREEN_MAIN_MENU, CMD_LOAD_GAME, 0, 300),
        Script_Key(SCREEN_LOAD_GAME, app_test::USB_ENTER, 300),
        // The save screen: the first listed game's name, then Enter.
        Script_Control(SCREEN_SAVE_GAME, ID_SAVELOAD_LIST, 1, 200),
        Script_Key(SCREEN_SAVE_GAME, app_test::USB_ENTER, 200),
        Script_Key(SCREEN_LOAD_IN_GAME, app_test::USB_ENTER, 200),
    });
}

std::string Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

u32 Number_After(const std::string& out, const std::string& prefix, std::size_t from = 0) {
    const std::size_t at = out.find(prefix, from);
    if (at == std::string::npos) return 0;
    return static_cast<u32>(std::strtoul(out.c_str() + at + prefix.size(), nullptr, 10));
}

void Save_And_Load(u32 clockPassMs) {
    passMs = clockPassMs;
    TempDir work;
    const std::string demo = work.file("demo");
    Copy_Demo_Installation(demo);
    savedFrom = work.file("saved");
    fs::create_directories(savedFrom);
    for (std::size_t k = 0; k < std::size(SAVED_NAMES); ++k) {
        const std::string at = std::to_string(SAVED_TICKS[k]);
        const ChildResult sim =
            app_test::Run_Program("torv-sim",
                                  {"--data", demo, "--map", "DEMO.MAP", "--ticks", at, "--seed",
                                   "5", "--save-at", at, savedFrom + "/" + SAVED_NAMES[k]},
                                  {{"TORV_BACKEND", "headless"}});
        ASSERT_TRUE(sim.exited && sim.status == 0) << sim.err;
    }
    const std::string before = Read_File(savedFrom + "/A.SAV");

    app_test::TorvRuns runs;
    const ChildResult r = runs.Run_Inside("saveload", Set_Up);
    ASSERT_TRUE(r.exited) << r.out << r.err;
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string& out = r.out;

    // The load screen from the main menu: the folder's order, the first
    // chosen, in the shared frame.
    const std::size_t menu = out.find(
        "screen 3\nline A.SAV\nline B.SAV\nline C.SAV\n"
        "chosen A.SAV\nwindow alone 0\n");
    ASSERT_NE(menu, std::string::npos) << out;
    // Enter loaded it: the battle goes on from its tick.
    const std::size_t first = out.find("battle from tick ", menu);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(Number_After(out, "battle from tick ", menu), SAVED_TICKS[0] + 1) << out;

    // The save screen over the battle, then the load screen.
    const std::size_t saving = out.find(
        "screen 9\nline A.SAV\nline B.SAV\nline C.SAV\n"
        "chosen none\nwindow alone 1\n",
        first);
    ASSERT_NE(saving, std::string::npos) << out;
    const u32 savedAt = Number_After(out, "at tick ", saving);
    EXPECT_GE(savedAt, SAVED_TICKS[0] + TICKS_BEFORE_SAVE) << out;
    const std::size_t loading = out.find(
        "screen 82\nline A.SAV\nline B.SAV\nline C.SAV\nchosen A.SAV\nwindow alone 1\n", saving);
    ASSERT_NE(loading, std::string::npos) << out;
    const u32 loadAt = Number_After(out, "at tick ", loading);
    // The game saved there is the one loaded: the battle stood still under
    // the save screen and goes on from the tick after the save.
    const std::size_t second = out.find("battle from tick ", loading);
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_EQ(Number_After(out, "battle from tick ", loading), savedAt + 1) << out;
    EXPECT_LT(savedAt, loadAt) << out;
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;

    // The save went into the user's data folder, over the listed game.
    const std::string saved = runs.file("saveload/data/torv/SAVE/A.SAV");
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(Read_File(saved), before);
    const std::string installed = runs.file("saveload/install/SAVE");
    EXPECT_TRUE(!fs::exists(installed) || fs::is_empty(installed))
        << "nothing is saved into the installation";
}

TEST(TorvSaveLoad, GamesSavedByTheSimAreLoadedFromTheMenuSavedAndLoadedAgainInTheBattle) {
    Save_And_Load(0);
}

// A pass of 1 ms: the first pass after each load comes well within the
// tick period.
TEST(TorvSaveLoad, ALoadedGameGoesOnFromTheTickAfterItsSaveHoweverSoonTheLoopPasses) {
    Save_And_Load(1);
}

}  // namespace saveload_run
