// The game window's procedure: typed text per input mode, compositions of
// the input method, Escape, the Hangul key, and the display lost with the
// focus and restored in a frame that draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/game_info.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/startup.h"
#include "engine/text/font.h"
#include "platform/imm.h"
#include "platform/message.h"
#include "tests/shell/shell_support.h"
#include "tests/shell/standin_players.h"
#include "tests/support/child_process.h"

namespace {

// Tests drive the window procedure with messages and read what it did from these variables, which
// the hooks installed in SetUp fill. Text from the platform helpers is queued and reaches the
// procedure only in Pump, while SendMessageA calls it directly. The hooks are plain functions
// without captures, so their state has to live at file level, and SetUp resets it for each test.
// The display test at the end uses none of this and runs the real start-up in a child.
std::vector<std::pair<u32, u32>> put;  // (character, flags)
i32 mode = 0, escapes = 0, toggles = 0;
bool candidates = false;

class WndProc : public ::testing::Test {
  protected:
    void SetUp() override {
        // A class name can be registered only once per process, while SetUp runs for each test.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = GameWndProc;
            wc.lpszClassName = "wndproc test";
            registered = RegisterClassA(&wc) != 0;
        }
        window = CreateWindowExA(0, "wndproc test", "t", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        Platform_Clear_Messages();
        // The double-byte values expected below hold only in code page 949.
        Set_Code_Page(949);
        Platform_Set_Text_Code_Page(949);
        put.clear();
        mode = escapes = toggles = 0;
        candidates = false;
        Window_Hooks = {};
        Window_Hooks.editBoxFocused = [] { return 1; };
        // Reads the variable at each call, so a test can switch modes without installing the hook
        // again.
        Window_Hooks.inputMode = [] { return mode; };
        Window_Hooks.putChar = [](u32 c, u32 flags) { put.push_back({c, flags}); };
        Window_Hooks.queueEscape = [] { ++escapes; };
        Window_Hooks.candidatesOpen = [] { return candidates ? 1 : 0; };
        Window_Hooks.toggleLanguage = [] { ++toggles; };
    }
    void TearDown() override {
        Window_Hooks = {};
        Platform_Clear_Messages();
        Set_Code_Page(437);
    }
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    // Keeps only the low byte of each character, so it suits single-byte text; double-byte results
    // are compared through put itself.
    std::string Put_Text() {
        std::string s;
        for (auto [c, flags] : put) s += static_cast<char>(c);
        return s;
    }
    HWND window = nullptr;
};

TEST_F(WndProc, TypedCharactersPerInputMode) {
    // Modes 0 and 3 drop the tab, 1 keeps decimal digits, 2 keeps hexadecimal digits of either
    // case, and 4 takes nothing.
    const struct {
        i32 mode;
        const char* typed;
        const char* given;
    } cases[] = {
        {0, "a\t7Z-", "a7Z-"}, {3, "x\ty", "xy"}, {1, "12ab9", "129"},
        {2, "0fFgG9", "0fF9"}, {4, "abc123", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        put.clear();
        mode = c.mode;
        Platform_Text_Typed(window, c.typed);
        Pump();
        EXPECT_EQ(Put_Text(), c.given);
        for (auto [ch, flags] : put) EXPECT_EQ(flags, GCS_RESULTSTR);
    }
    // Without a focused edit box nothing is given.
    Window_Hooks.editBoxFocused = nullptr;
    put.clear();
    mode = 0;
    Platform_Text_Typed(window, "abc");
    Pump();
    EXPECT_TRUE(put.empty());
}

TEST_F(WndProc, CompositionsGiveDoubleByteCharactersLeadByteLow) {
    // U+D55C U+AE00 ("한글") in code page 949: C7 D1 B1 DB.
    Platform_Text_Editing(window, "\xED\x95\x9C");
    Pump();
    Platform_Text_Typed(window, "\xED\x95\x9C\xEA\xB8\x80!");
    Pump();
    ASSERT_EQ(put.size(), 4u);
    // Bytes C7 D1 become C7 + (D1 << 8) = 0xD1C7. The unfinished composition comes first, flagged
    // GCS_COMPSTR; the finished text then gives the same character again as a result.
    EXPECT_EQ(put[0], (std::pair<u32, u32>{0xD1C7, GCS_COMPSTR}));
    EXPECT_EQ(put[1], (std::pair<u32, u32>{0xD1C7, GCS_RESULTSTR}));
    EXPECT_EQ(put[2], (std::pair<u32, u32>{0xDBB1, GCS_RESULTSTR}));
    EXPECT_EQ(put[3], (std::pair<u32, u32>{'!', GCS_RESULTSTR}));
    // A composition emptied while composing gives 0.
    put.clear();
    // The emptied composition needs one before it, so put[0] is this letter and put[1] the 0.
    Platform_Text_Editing(window, "a");
    Platform_Text_Editing(window, "");
    Pump();
    ASSERT_EQ(put.size(), 2u);
    EXPECT_EQ(put[1], (std::pair<u32, u32>{0, GCS_COMPSTR}));
    // A composition that does not fit 256 bytes with its terminator is ignored.
    put.clear();
    Platform_Text_Editing(window, std::string(256, 'a').c_str());
    Pump();
    EXPECT_TRUE(put.empty());
    // 255 bytes and the terminator fill the 256 exactly, and each byte arrives as a character of
    // its own.
    Platform_Text_Editing(window, std::string(255, 'a').c_str());
    Pump();
    EXPECT_EQ(put.size(), 255u);
    // Digits-only boxes take no Hangul.
    put.clear();
    mode = 1;
    // The literal is split because 5 is a hexadecimal digit and would otherwise be read as part of
    // the \x9C escape.
    Platform_Text_Typed(window,
                        "\xED\x95\x9C"
                        "5");
    Pump();
    EXPECT_EQ(Put_Text(), "5");
}

TEST_F(WndProc, EscapeHangulKeyAndSuppressedInput) {
    SendMessageA(window, WM_CHAR, 27, 1);
    EXPECT_EQ(escapes, 1);
    candidates = true;
    SendMessageA(window, WM_CHAR, 27, 1);
    EXPECT_EQ(escapes, 1);  // the open candidate list takes it
    EXPECT_TRUE(put.empty());
    Platform_Hangul_Key(window);
    Pump();
    EXPECT_EQ(toggles, 1);
    inputSuppressed = 1;
    SendMessageA(window, WM_CHAR, 'a', 1);
    // Cleared before the check, since the flag is global and would silence later tests.
    inputSuppressed = 0;
    EXPECT_TRUE(put.empty());
    // A result of 1 tells the system the cursor is handled, so it does not set its own.
    EXPECT_EQ(SendMessageA(window, WM_SETCURSOR, 0, 0), 1);
    // The system draws neither the composition nor the candidates.
    EXPECT_EQ(SendMessageA(window, WM_IME_STARTCOMPOSITION, 0, 0), 0);
    EXPECT_EQ(imeComposing, 1);
    SendMessageA(window, WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(imeComposing, 0);
}

// In a child: the real start of the system, the focus lost and regained,
// and the frames around the restore.
TEST(DisplayRestore, TheRestoringFrameDrawsNothing) {
    ChildResult r = Run_In_Child([] {
        setenv("TORV_BACKEND", "headless", 1);
        shelltest::Fresh_Child();
        if (!Init_System(nullptr, &Game_Window)) std::_Exit(9);
        CreateGameInfoManager();
        // Marked local and made the manager's local machine, so that the restore is counted on it.
        auto* local = new standin::TestMachine(0, 1);
        GetGameInfoManager()->AddMachine(local);
        GetGameInfoManager()->localMachine = local;
        std::printf("usable %d draw %d\n", displayUsable, Check_Display_Restore());
        SendMessageA(Game_Window, WM_KILLFOCUS, 0, 0);
        // The order in which the arguments are evaluated is unspecified, which does no harm here
        // because both calls return 0.
        std::printf("lost: usable %d draw %d draw %d\n", displayUsable, Check_Display_Restore(),
                    Check_Display_Restore());
        SendMessageA(Game_Window, WM_SETFOCUS, 0, 0);
        // Taken into variables one after the other because the two results differ: the restoring
        // frame gives 0 and the next one 1.
        const i32 first = Check_Display_Restore();
        const i32 second = Check_Display_Restore();
        std::printf("back: draw %d draw %d restores %d\n", first, second,
                    local->DisplayRestoredCount());
        // _Exit does not flush stdio buffers, so without this the parent could miss the output.
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(r.exited) << r.err;
    // One restore in total: neither the frames drawn while the focus was away nor the second frame
    // after its return add to the count.
    EXPECT_EQ(r.out,
              "usable 1 draw 1\nlost: usable 0 draw 0 draw 0\nback: draw 0 draw 1 restores 1\n")
        << r.err;
}

}  // namespace
