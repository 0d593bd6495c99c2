// The whole program in child processes on a copy of the demo installation:
// one running copy, the installation values, start-up and shutdown in their
// order (a trace of the hooks), and the failures of missing packs.
#include "core/shell/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/shell/fatal_error.h"
#include "core/shell/game_state.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "platform/gdi_font.h"
#include "platform/instance_mutex.h"
#include "platform/message.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "render3d/math/matrix.h"
#include "render3d/math/view.h"
#include "tests/shell/shell_support.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"

namespace {

// The stand-in front end: its first step quits.
struct QuittingPanel : Panel {
    void Step() override {
        GameLoopState = LOOP_QUIT;
        state = PANEL_FINISHED;
    }
} quitter;

// Every hook prints its name (and argument when not 0) on a line of its own.
template <int K>
i32 Trace(i32 arg) {
    if (arg)
        std::printf("%s(%d)\n", Shell_Hook_Table[K].name, arg);
    else
        std::printf("%s\n", Shell_Hook_Table[K].name);
    return 1;
}
template <int... K>
void Fill_Trace(std::integer_sequence<int, K...>) {
    ((Shell_Hooks.*Shell_Hook_Table[K].member = Trace<K>), ...);
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        Copy_Demo_Installation(install.path());
        setenv("TORV_BACKEND", "headless", 1);
        setenv("TORV_REGISTRY", runtime.file("registry").c_str(), 1);
        setenv("TORV_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("TORV_REGISTRY");
        unsetenv("TORV_RUNTIME_DIR");
    }
    // Runs the program in the installation folder with every hook traced; the
    // front end closes the window as soon as it is asked for a screen.
    ChildResult Run() {
        return Run_In_Child([&] {
            if (chdir(install.path().c_str()) != 0) std::_Exit(90);
            shelltest::Fresh_Child();
            Install_Fatal_Report();
            Fill_Trace(std::make_integer_sequence<int, kHookCount>());
            Shell_Hooks.PanelManagerStartPanel = [](i32 id) {
                std::printf("PanelManagerStartPanel(%d)\n", id);
                _mainPanel = &quitter;
                return 1;
            };
            Shell_Hooks.RunUserCommands = [](i32) { return 0; };  // nothing queued
            Shell_Hooks.PanelManagerEndPanel = [](i32) {
                std::printf("PanelManagerEndPanel\n");
                _mainPanel = nullptr;
                return 1;
            };
            const int code = WinMain(nullptr, nullptr, static_cast<int>(args.size()), args.data(),
                                     SW_SHOWNORMAL);
            // The lock is free again.
            HANDLE again = CreateMutexA(nullptr, 0, GAME_MUTEX_NAME);
            std::printf("exit %d, lock %s\n", code, again && GetLastError() == 0 ? "free" : "held");
            std::fflush(nullptr);
            std::_Exit(code);
        });
    }
    static constexpr int kHookCount = sizeof(ShellHooks) / sizeof(ShellHookFn);
    char name[5] = "torv";
    std::vector<char*> args{name};
    TempDir install;
    TempDir runtime;
};

// The lines of out from the first line equal to `from` up to and including
// the first line equal to `to`.
std::string Between(const std::string& out, const std::string& from, const std::string& to) {
    std::size_t a = out.find(from + "\n");
    std::size_t b = out.find(to + "\n", a);
    if (a == std::string::npos || b == std::string::npos) return "";
    return out.substr(a, b + to.size() + 1 - a);
}

TEST_F(Startup, StartAndQuitRunInOrderAndFreeTheLock) {
    ChildResult r = Run();
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(Between(r.out, "LoadScreen_Create", "LoadScreen_Stop"),
              "LoadScreen_Create\nScreen_Layout_Changed(2)"
              "\nRegisterKeyBindings\nInitGameMouse\nResetRefreshRegions\n"
              "LoadScreen_Show\nDraw_Progress\nDraw_Progress(10)\nSound_Init\nDraw_Progress(30)\n"
              "CreateSceneLights\nStartSFXTable\nDraw_Progress(40)\nDraw_Progress(50)\n"
              "Draw_Progress(80)\nInitButtonTextLengths\nSetGlobalResourceData\n"
              "Panel_LoadResources\nCreate_Shell_Locks\nDraw_Progress(90)\nTcpLink_InitLocks\n"
              "Fog_LoadShape\nMiniMap_LoadIndicator\nCreate_Batches\nLoad_Message_Labels\n"
              "Load_User_Profile\nOptions_InitDeviceFlags\nDraw_Progress(100)\nLoadScreen_Stop\n");
    EXPECT_NE(r.out.find("LoadScreen_Stop\nPlay_Intro_Movie\nNetReset\n"), std::string::npos)
        << r.out;
    EXPECT_NE(
        r.out.find(
            "Menu_Music_Start\nReset_Game_Menu_State\nPanelManagerStartPanel(1)\n"
            "Update_Menu_Screen\nPlay_Sound(10)\nBlink_Caret\nRefresh_Pending\nUpdate_Menu_Screen\n"
            "PanelManagerEndPanel\nClear_Ignore_List\nMusic_Stop\n"),
        std::string::npos)
        << r.out;
    EXPECT_EQ(Between(r.out, "Save_User_Profile", "LoadScreen_Destroy"),
              "Save_User_Profile\nCloseGameMouse\nMusic_Stop\nTcpLink_DeleteLocks\n"
              "Delete_Shell_Locks\nPanel_FreeResources\nFree_All_Motions\nFreeTileTable\n"
              "FreeSFXTable\nDeleteSceneLights\nMiniMap_FreeIndicator\nFog_FreeShape\n"
              "Free_Batches\nMotion3D_Free_All\nFree_Menu_Images\nSound_Shutdown\n"
              "CloseGameMouse\nLoadScreen_Destroy\n");
    EXPECT_NE(r.out.find("exit 0, lock free\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("MessageBox"), std::string::npos) << r.err;

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, INSTALL_KEY, 0, KEY_READ, &key), ERROR_SUCCESS);
    u32 installed = 0;
    char text[300];
    DWORD type = 0, size = 4;
    ASSERT_EQ(RegQueryValueExA(key, "Installed", nullptr, &type, reinterpret_cast<u8*>(&installed),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(installed, 1u);
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, "Execute", nullptr, &type, reinterpret_cast<u8*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_EXPAND_SZ);
    EXPECT_EQ(std::string(text), std::filesystem::read_symlink("/proc/self/exe").string());
    size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(key, "ExeDir", nullptr, &type, reinterpret_cast<u8*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(std::string(text), std::filesystem::canonical(install.path()).string());
    RegCloseKey(key);
}

TEST_F(Startup, ASecondCopyIsRefusedWithoutADisplay) {
    HANDLE first = CreateMutexA(nullptr, 0, GAME_MUTEX_NAME);
    ASSERT_EQ(GetLastError(), 0u);
    ChildResult r = Run();
    ReleaseMutex(first);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, START_FAILED);
    EXPECT_NE(r.err.find("MessageBox [TORV]: 이미 실행중입니다..\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("RegisterKeyBindings"), std::string::npos) << r.out;
}

TEST_F(Startup, MissingPacks) {
    const struct {
        const char* removed;
        int status;
        const char* text;
    } cases[] = {
        {"cursor.pak", START_FAILED,
         "MessageBox [TORV Error]: Error in open pack file (cursor.pak)\n"},
        {"res3.pak", static_cast<int>(FATAL_EXIT_CODE), "Error# 34726212"},
        // Data that is only missing ends the program without a box.
        {"res2.pak", START_FAILED, nullptr},
        {"Palette2.pak", START_FAILED, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        Copy_Demo_Installation(install.path());
        std::filesystem::remove(install.file(c.removed));
        ChildResult r = Run();
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.text)
            EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err.find("MessageBox"), std::string::npos) << r.err;
    }
}

// A command-line host that cannot start its game ends the program with a
// failure status and says why: the hosting's own reason, or a reason of
// ours when it gave none.
TEST_F(Startup, AHostingThatFailsEndsWithItsMessageAndAFailureStatus) {
    char host[] = "-tcpiphost", id[] = "Player", map[] = "DEMO.MAP";
    args = {name, host, id, map};
    const struct {
        i32 (*hosting)(const char*, const char*);
        const char* box;
    } cases[] = {
        {nullptr, "MessageBox [TORV]: Error in Menu( TCPIP Game )\n"},
        {[](const char*, const char*) {
             std::snprintf(SystemErrorText, sizeof SystemErrorText, "no network here");
             return 0;
         },
         "MessageBox [TORV]: no network here\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Front_End_Hooks.hostTcpipGame = c.hosting;
        ChildResult r = Run();
        ASSERT_TRUE(r.exited) << r.err;
        EXPECT_EQ(r.status, START_FAILED) << r.out << r.err;
        EXPECT_NE(r.err.find(c.box), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("lock free\n"), std::string::npos) << r.out;
    }
    Front_End_Hooks.hostTcpipGame = nullptr;
}

// The game's data sets the view that models are drawn with: 30 degrees
// above the ground, about the screen's x axis.
TEST_F(Startup, GameDataTiltsTheViewThirtyDegrees) {
    ChildResult r = Run_In_Child([&] {
        if (chdir(install.path().c_str()) != 0) std::_Exit(90);
        shelltest::Fresh_Child();
        SetViewAngles(0, 0, 0);
        if (!Init_System(nullptr, &Game_Window) || !InitGameData()) std::_Exit(91);
        Matrix34 view;
        GetViewMatrix(&view);
        for (float v : view.m) std::printf("%.6f\n", v);
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited && r.status == 0) << r.out << r.err;
    Matrix34 tilt;
    Matrix_From_Rotate_X(&tilt, -0.5235987f);
    std::string expected;
    for (float v : tilt.m) {
        char line[32];
        std::snprintf(line, sizeof line, "%.6f\n", v);
        expected += line;
    }
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(expected.find("0.866025"), std::string::npos);
}

// Without screens the front end chooses no map: one pass through the data
// failure exit ends the program with a failure status.
// A front end that closes without a choice.
struct ClosingPanel : Panel {
    void Step() override { state = PANEL_FINISHED; }
} closer;

TEST_F(Startup, WithoutAChosenMapTheRunEndsThroughTheDataFailureExit) {
    ChildResult r = Run_In_Child([&] {
        if (chdir(install.path().c_str()) != 0) std::_Exit(90);
        shelltest::Fresh_Child();
        Shell_Hooks.PanelManagerStartPanel = [](i32) {
            _mainPanel = &closer;
            return 1;
        };
        Shell_Hooks.PanelManagerEndPanel = [](i32) {
            _mainPanel = nullptr;
            return 1;
        };
        std::_Exit(WinMain(nullptr, nullptr, 1, args.data(), SW_SHOWNORMAL));
    });
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, START_FAILED) << r.err;
}

}  // namespace
