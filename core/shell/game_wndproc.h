// The game window's procedure: focus loss and display restore, and text
// input for the edit boxes through the input method.
#pragma once

#include "platform/window.h"

extern i32 windowInactive;
extern i32 focusChangePending;
extern i32 appliedInactive;
extern i32 displayUsable;
extern i32 imeComposing;
extern i32 inputSuppressed;
// The wParam of the quit message that ended the program.
extern WPARAM Quit_Message_WParam;

constexpr u32 COMPOSITION_BUFFER_SIZE = 256;

// The edit boxes, their candidate window, the input devices and the CD
// player. Left empty, no edit box has the focus, nothing is open and the
// devices and the player have nothing to do.
struct WindowHooks {
    i32 (*editBoxFocused)() = nullptr;
    i32 (*inputMode)() = nullptr;
    void (*putChar)(u32 character, u32 flags) = nullptr;
    void (*toggleLanguage)() = nullptr;
    i32 (*candidatesOpen)() = nullptr;
    void (*candidateNotify)(WPARAM notification, LPARAM lParam) = nullptr;
    void (*queueEscape)() = nullptr;
    void (*activateInput)(i32 active) = nullptr;
    void (*cdAudioPoll)() = nullptr;
};
extern WindowHooks Window_Hooks;

LRESULT GameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

i32 Check_Display_Restore();
i32 Restore_Display();
i32 Apply_Focus_Change();

// Whether the input mode takes the character: 0 and 3 all but Tab, 1 digits,
// 2 hexadecimal digits, others none.
bool Input_Mode_Allows(i32 mode, u32 character);
void On_Char_Input(HWND window, u32 character, LPARAM repeat);
void On_IME_Composition(HWND window, WPARAM wParam, LPARAM flags);
void Cancel_IME_Composition();
void Close_IME_Candidates();
