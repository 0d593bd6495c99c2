// The dialog layer under the headless backend: the layout from dialog
// units, the input a dialog's window gets from the backend (clicks, typed
// characters), progress bars, texts, the drawn picture and a dialog ended
// from another thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/dialog.h"

namespace {

constexpr int DLG_EDIT = 10;
constexpr int DLG_GO = 11;
constexpr int DLG_STOP = 12;
constexpr int DLG_BAR = 13;

// The order matters: the edit comes first and so gets the focus, and the cases pick Stop and the
// bar by index, 2 and 3. Positions and sizes are in dialog units, not pixels.
const DialogItem Dialog_Test_Items[] = {
    {DIALOG_EDIT, "start", WS_BORDER | ES_AUTOHSCROLL, 4, 4, 100, 14, DLG_EDIT},
    {DIALOG_BUTTON, "Go", BS_DEFPUSHBUTTON, 4, 24, 40, 14, DLG_GO},
    {DIALOG_BUTTON, "Stop", BS_PUSHBUTTON, 60, 24, 40, 14, DLG_STOP},
    {PROGRESS_CLASS, "", WS_BORDER, 4, 44, 100, 10, DLG_BAR},
};
// The closing 4 is the number of items above and must change along with them.
const DialogTemplate Dialog_Test_Template{DS_CENTER, "Dialog test",     108, 60, "MS Sans Serif",
                                          8,         Dialog_Test_Items, 4};

std::vector<int> g_commands;
// Notes each command in order. Stop ends the dialog, and its 42 becomes the result of the modal
// call. Returning true for WM_INITDIALOG leaves the initial focus to the dialog layer.
INT_PTR Dialog_Test_Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND) {
        g_commands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == DLG_STOP) EndDialog(dialog, 42);
        return 1;
    }
    return message == WM_INITDIALOG;
}

// Posts what the sdl2 backend posts for a click at a control's centre.
void Click(HWND dialog, const RECT& r, bool releaseOutside = false) {
    const WORD x = static_cast<WORD>((r.left + r.right) / 2);
    const WORD y = static_cast<WORD>((r.top + r.bottom) / 2);
    PostMessageA(dialog, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    // Point (1, 1) lies outside every control, so a press let go there must not count as a click.
    // Both messages are posted and take effect only once the dialog's loop fetches them.
    PostMessageA(dialog, WM_LBUTTONUP, 0, releaseOutside ? MAKELPARAM(1, 1) : MAKELPARAM(x, y));
}

// A button's rectangle in pixels, from the template and the base units that
// the drawn picture's size gives.
RECT Item_Pixels(const DialogItem& item, const ScreenPicture& picture) {
    // Reverses pixels = units * base / 4 for x, and the same with 8 for y. A picture 162 wide
    // gives a base of 162 * 4 / 108 = 6, so Stop's x of 60 lands at 60 * 6 / 4 = 90.
    const int baseX = picture.width * 4 / Dialog_Test_Template.cx;
    const int baseY = picture.height * 8 / Dialog_Test_Template.cy;
    return RECT{item.x * baseX / 4, item.y * baseY / 8, (item.x + item.cx) * baseX / 4,
                (item.y + item.cy) * baseY / 8};
}

TEST(DialogLayer, ClicksAndTypingReachTheProcedure) {
    g_commands.clear();
    int step = 0;
    std::string typed;
    // The driver is called again while the dialog runs, and step counts the visits. Input posted
    // in one visit has been handled by the next, so the typed text is read in step 1.
    Platform_Set_Dialog_Driver([&](HWND dialog) {
        ScreenPicture picture;
        ASSERT_TRUE(Platform_Dialog_Picture(dialog, &picture));
        switch (step++) {
            case 0:
                EXPECT_EQ(Platform_Dialog_Caption(dialog), "Dialog test");
                // The edit has the focus first: typing goes to its end.
                for (char c : std::string("ab")) PostMessageA(dialog, WM_CHAR, c, 1);
                // "start" plus "ab" less one character gives the "starta" expected below.
                PostMessageA(dialog, WM_CHAR, CHAR_BACKSPACE, 1);
                PostMessageA(dialog, WM_CHAR, CHAR_RETURN, 1);  // the default button
                Click(dialog, Item_Pixels(Dialog_Test_Items[2], picture), true);  // let go outside
                break;
            case 1:
                typed = Platform_Dialog_Item_Text(dialog, DLG_EDIT);
                Click(dialog, Item_Pixels(Dialog_Test_Items[2], picture));
                break;
            default:
                break;
        }
    });
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, &Dialog_Test_Template, nullptr, Dialog_Test_Proc, 0);
    Platform_Set_Dialog_Driver(nullptr);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(typed, "starta");
    // Go comes from the Return key. Stop appears once, since the press let go outside gave no
    // command.
    EXPECT_EQ(g_commands, (std::vector<int>{DLG_GO, DLG_STOP}));
}

TEST(DialogLayer, ProgressBarTextsAndPicture) {
    HWND seen = nullptr;
    Platform_Set_Dialog_Driver([&](HWND dialog) {
        seen = dialog;
        HWND bar = GetDlgItem(dialog, DLG_BAR);
        // PBM_SETRANGE returns the old range, 0 to 100 by default, with the low end in the low
        // word. The position was 0 and is pulled up to the new minimum of 10.
        EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 20)), MAKELPARAM(0, 100));
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 10);  // held within the range
        // PBM_SETPOS returns the position before the change. The 99 that follows is cut to the
        // maximum of 20.
        EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 15, 0), 10);
        SendMessageA(bar, PBM_SETPOS, 99, 0);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 20);
        SendMessageA(bar, PBM_SETPOS, 15, 0);

        char small[4];
        SetDlgItemTextA(dialog, DLG_EDIT, "/a/long/path");
        // Four bytes hold three characters and the terminator; the count leaves the terminator
        // out. The control keeps all 12 characters.
        EXPECT_EQ(GetDlgItemTextA(dialog, DLG_EDIT, small, sizeof small), 3u);
        EXPECT_STREQ(small, "/a/");
        EXPECT_EQ(GetWindowTextLengthA(GetDlgItem(dialog, DLG_EDIT)), 12);
        EXPECT_EQ(GetDlgItem(dialog, 999), nullptr);
        EXPECT_EQ(GetDlgCtrlID(bar), DLG_BAR);
        Platform_Dialog_Press(dialog, DLG_STOP);
    });
    DialogBoxIndirectParamA(nullptr, &Dialog_Test_Template, nullptr, Dialog_Test_Proc, 0);
    Platform_Set_Dialog_Driver(nullptr);
    int low = 0, high = 0, position = 0;
    // The dialog has ended by now, but its last progress values and picture can still be read
    // through the old handle.
    ASSERT_TRUE(Platform_Dialog_Progress(seen, DLG_BAR, &low, &high, &position));
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
    EXPECT_EQ(position, 15);
    EXPECT_FALSE(Platform_Dialog_Running(seen));

    // Half the bar is filled: its blocks lie in the left half only.
    ScreenPicture picture;
    ASSERT_TRUE(Platform_Dialog_Picture(seen, &picture));
    const RECT bar = Item_Pixels(Dialog_Test_Items[3], picture);
    const int y = (bar.top + bar.bottom) / 2;
    // The picture has 3 bytes per pixel, row after row. A pixel counts as filled when its blue is
    // high and its red low.
    auto blue = [&](int x) {
        const u8* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
        return p[2] > 0x50 && p[0] < 0x40;
    };
    int left = 0, right = 0;
    for (int x = bar.left; x < bar.right; ++x)
        (x < (bar.left + bar.right) / 2 ? left : right) += blue(x);
    // Position 15 in 10 to 20 is half. The fill has gaps between its blocks, so only more than
    // half of the left half must be blue; up to 3 pixels may spill past the middle.
    EXPECT_GT(left, (bar.right - bar.left) / 4);
    EXPECT_LE(right, 3);
}

TEST(DialogLayerThreads, EndedFromAnotherThread) {
    std::thread ender;
    Platform_Set_Dialog_Driver([&](HWND dialog) {
        // The driver may run again before the end takes effect. Assigning to a thread that is
        // still joinable would terminate the process, hence the check. The handle is captured by
        // value because the parameter is gone once the driver returns.
        if (!ender.joinable()) ender = std::thread([dialog] { EndDialog(dialog, 7); });
    });
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, &Dialog_Test_Template, nullptr, Dialog_Test_Proc, 0),
              7);
    Platform_Set_Dialog_Driver(nullptr);
    ender.join();
}
}  // namespace
