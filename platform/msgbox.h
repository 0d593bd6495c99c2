// Message boxes. Every box is recorded and echoed to standard error as
// "MessageBox [caption]: text"; the backend then shows it: under sdl2 a real
// box that waits for its button, under headless none, returning at once as
// if its button had been pressed.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

struct MessageBoxRecord {
    bool owned;
    std::string text;
    std::string caption;
    UINT type;
};

// Every box shown so far in this process (headless backend).
std::vector<MessageBoxRecord> Platform_Message_Boxes();
void Platform_Clear_Message_Boxes();
