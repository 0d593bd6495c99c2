// Modal dialogs built from templates: a captioned window laid out in dialog
// units of its font, with edit fields, static texts, push buttons and
// progress bars, run by a dialog procedure. Under sdl2 each dialog is a
// window of its own, drawn by this layer and driven by mouse and keyboard;
// under headless nothing is shown and tests drive the dialogs through the
// functions at the end of this header.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/screen_capture.h"
#include "platform/window.h"

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_SETTEXT = 0x00C;
constexpr UINT WM_GETTEXT = 0x00D;
constexpr UINT WM_GETTEXTLENGTH = 0x00E;
constexpr UINT WM_INITDIALOG = 0x110;
constexpr UINT WM_COMMAND = 0x111;
constexpr UINT WM_LBUTTONDOWN = 0x201;
constexpr UINT WM_LBUTTONUP = 0x202;
// wParam's high word: the wheel's turn, 120 a notch, away from the user > 0.
constexpr UINT WM_MOUSEWHEEL = 0x20A;
constexpr int WHEEL_DELTA = 120;

// Progress bar messages.
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_GETPOS = WM_USER + 8;

constexpr WORD BN_CLICKED = 0;

// List box messages and its notification.
constexpr UINT LB_ADDSTRING = 0x180;
constexpr UINT LB_RESETCONTENT = 0x184;
constexpr UINT LB_SETCURSEL = 0x186;
constexpr UINT LB_GETCURSEL = 0x188;
constexpr UINT LB_GETTEXT = 0x189;
constexpr UINT LB_GETTEXTLEN = 0x18A;
constexpr UINT LB_GETCOUNT = 0x18B;
constexpr LRESULT LB_ERR = -1;
constexpr WORD LBN_SELCHANGE = 1;

// Characters of WM_CHAR that a dialog acts on.
constexpr WPARAM CHAR_BACKSPACE = 0x08;
constexpr WPARAM CHAR_RETURN = 0x0D;
constexpr WPARAM CHAR_ESCAPE = 0x1B;

// Control styles.
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
// Dialog styles.
constexpr DWORD DS_CENTER = 0x0800;

constexpr const char DIALOG_EDIT[] = "Edit";
constexpr const char DIALOG_STATIC[] = "Static";
constexpr const char DIALOG_BUTTON[] = "Button";
constexpr const char DIALOG_LISTBOX[] = "ListBox";
constexpr const char PROGRESS_CLASS[] = "msctls_progress32";

constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<u32>(low) | static_cast<u32>(high) << 16);
}
constexpr WORD LOWORD(std::uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<u32>(low) | static_cast<u32>(high) << 16);
}

// One control of a template, in dialog units.
struct DialogItem {
    const char* className;
    const char* text;
    DWORD style;
    i16 x, y, cx, cy;
    u16 id;
};

// A dialog: caption, size in dialog units, font, controls.
struct DialogTemplate {
    DWORD style;
    const char* caption;
    i16 cx, cy;
    const char* fontName;
    u16 pointSize;
    const DialogItem* items;
    int itemCount;
};

// Runs the dialog until EndDialog; the value given to EndDialog, or -1 when
// the dialog could not be made.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogTemplate* dialogTemplate,
                                HWND owner, DLGPROC proc, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetWindowTextA(HWND window, const char* text);
// Copies at most size - 1 bytes and a terminator; the length copied.
int GetWindowTextA(HWND window, char* text, int size);
int GetWindowTextLengthA(HWND window);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
UINT GetDlgItemTextA(HWND dialog, int id, char* text, int size);

// Tests and the headless backend. The driver, when set, is called on the
// dialog's thread once the dialog is initialised and then on every pass of
// its loop, with the dialog; it may call the functions of this layer.
using DialogDriver = std::function<void(HWND dialog)>;
void Platform_Set_Dialog_Driver(DialogDriver driver);
// The dialog's caption (empty for no dialog).
std::string Platform_Dialog_Caption(HWND dialog);
// Whether a dialog is showing and being run.
bool Platform_Dialog_Running(HWND dialog);
// A click on a button of the dialog: posts its WM_COMMAND, as a click does.
void Platform_Dialog_Press(HWND dialog, int id);
// Text of a control; empty for no control.
std::string Platform_Dialog_Item_Text(HWND dialog, int id);
// A progress bar's range and position; false for no progress bar.
bool Platform_Dialog_Progress(HWND dialog, int id, int* low, int* high, int* position);
// A list box's items; empty for no list box.
std::vector<std::string> Platform_Dialog_List(HWND dialog, int id);
// A click on a list box's item: selects it and posts LBN_SELCHANGE.
void Platform_Dialog_Select(HWND dialog, int id, int index);
// The dialog's client area as last drawn; false when never drawn.
bool Platform_Dialog_Picture(HWND dialog, ScreenPicture* picture);
