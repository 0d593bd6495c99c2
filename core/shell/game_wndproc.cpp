/*
 * Turns window messages into state flags and calls through Window_Hooks. Focus messages set the
 * flags and switch the input devices at once, but driver work is left to Apply_Focus_Change and
 * Restore_Display, which Check_Display_Restore runs in that order. Typed characters and input
 * method strings both pass the edit box's mode filter before they reach the putChar hook. A hook
 * may be empty, so its pointer is tested before the call.
 */
#include "core/shell/game_wndproc.h"

#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/graphics_mode.h"
#include "core/shell/outer_loop.h"
#include "core/shell/shell_hooks.h"
#include "engine/display/display_state.h"
#include "engine/text/font.h"
#include "engine/textures/texture.h"
#include "platform/codepage.h"
#include "platform/imm.h"
#include "platform/message.h"

i32 windowInactive = 0;
i32 focusChangePending = 0;
// The windowInactive value that Apply_Focus_Change last acted on, so a change is handled once.
i32 appliedInactive = 0;
i32 displayUsable = 1;
i32 imeComposing = 0;
i32 inputSuppressed = 0;
WPARAM Quit_Message_WParam = 0;
WindowHooks Window_Hooks;

namespace {

bool Edit_Box_Focused() {
    return Window_Hooks.editBoxFocused && Window_Hooks.editBoxFocused();
}
i32 Input_Mode() {
    return Window_Hooks.inputMode ? Window_Hooks.inputMode() : 0;
}
void Put_Char(u32 character, u32 flags) {
    if (Window_Hooks.putChar) Window_Hooks.putChar(character, flags);
}
void Activate_Input(i32 on) {
    if (Window_Hooks.activateInput) Window_Hooks.activateInput(on);
}
void Mark_Whole_Screen() {
    Run_Hook(Shell_Hooks.Mark_Whole_Screen);
}
bool Lead_Byte(u32 c) {
    // The range test comes first because the cast keeps just the low byte: 0x8141 would be tested
    // as 0x41.
    return c < 256 && IsDBCSLeadByteEx(static_cast<UINT>(Get_Code_Page()), static_cast<u8>(c));
}

// Pumps every waiting message with the edit boxes deaf to them.
void Dispatch_Suppressed() {
    // Escape is still queued during the pump, as On_Char_Input handles it before looking at this
    // flag. The flag is no counter: an inner call would clear it for an outer one too.
    inputSuppressed = 1;
    Dispatch_Pending_Messages();
    inputSuppressed = 0;
}
}  // namespace

bool Input_Mode_Allows(i32 mode, u32 c) {
    switch (mode) {
        case 0:
        case 3:
            return c != '\t';
        case 1:
            return c >= '0' && c <= '9';
        case 2:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        default:
            return false;
    }
}

void On_Char_Input(HWND, u32 character, LPARAM) {
    if (!Edit_Box_Focused()) return;
    if (character == 27) {
        // While the candidate window is open, Escape is swallowed here and not queued for the
        // game.
        const bool candidates = Window_Hooks.candidatesOpen && Window_Hooks.candidatesOpen();
        if (!candidates && Window_Hooks.queueEscape) Window_Hooks.queueEscape();
        return;
    }
    if (inputSuppressed) return;
    // A lead byte arriving alone is half a character and is dropped; pairs are joined in
    // On_IME_Composition. GCS_RESULTSTR marks the character as finished text.
    if (Input_Mode_Allows(Input_Mode(), character) && !Lead_Byte(character))
        Put_Char(character, GCS_RESULTSTR);
}

void On_IME_Composition(HWND window, WPARAM, LPARAM flags) {
    if (!Edit_Box_Focused()) return;
    HIMC context = ImmGetContext(window);
    if (!context) return;
    // Finished text wins when both flags are set. With neither, n becomes -1 and the function
    // leaves below.
    const DWORD index = (flags & GCS_RESULTSTR) ? GCS_RESULTSTR
                        : (flags & GCS_COMPSTR) ? GCS_COMPSTR
                                                : 0;
    u8 text[COMPOSITION_BUFFER_SIZE];
    // Without a buffer the call returns the length in bytes, or a negative error. A length of 255
    // passes the check below, 256 does not.
    const i32 n = index ? ImmGetCompositionStringA(context, index, nullptr, 0) : -1;
    ImmReleaseContext(window, context);
    // The string must fit the buffer with its terminator.
    if (n < 0 || n >= static_cast<i32>(COMPOSITION_BUFFER_SIZE)) return;
    ImmGetCompositionStringA(context, index, text, sizeof text);
    if (inputSuppressed) return;
    const u32 putFlags = static_cast<u32>(flags);
    // An empty string is still passed on, as character 0 with the flags, so the edit box hears
    // that the composition is now empty.
    if (n == 0) {
        Put_Char(0, putFlags);
        return;
    }
    const i32 mode = Input_Mode();
    for (i32 i = 0; i < n; ++i) {
        // Lead 0xB0 with trail 0xA1 gives 0xA1B0, which modes 1 and 2 refuse as out of range. A
        // lead byte at the very end has no partner and is handled as a single byte.
        if (Lead_Byte(text[i]) && i + 1 < n) {
            // The edit box reads a double-byte character lead byte low.
            const u32 c = text[i] | (static_cast<u32>(text[i + 1]) << 8);
            if (Input_Mode_Allows(mode, c)) Put_Char(c, putFlags);
            ++i;
        } else if (Input_Mode_Allows(mode, text[i])) {
            Put_Char(text[i], putFlags);
        }
    }
}

void Cancel_IME_Composition() {
    HIMC context = ImmGetContext(Get_Main_Window());
    if (!context) return;
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    ImmReleaseContext(Get_Main_Window(), context);
    // Messages the cancel has queued are pumped now, while suppressed, so their text does not
    // reach the edit box.
    Dispatch_Suppressed();
}

void Close_IME_Candidates() {
    HIMC context = ImmGetContext(Get_Main_Window());
    if (!context) return;
    ImmNotifyIME(context, NI_CLOSECANDIDATE, 0, 0);
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    ImmReleaseContext(Get_Main_Window(), context);
    Dispatch_Suppressed();
}

// Returns 1 when the state differs from the one last applied. Focus lost and regained between two
// calls cancels out and returns 0.
i32 Apply_Focus_Change() {
    if (windowInactive == appliedInactive) return 0;
    appliedInactive = windowInactive;
    if (windowInactive) {
        // Textures and the mouse buffer are released while the driver is still running, before it
        // is suspended.
        Texture_Flush_Driver();
        Run_Hook(Shell_Hooks.FreeMouseBuffer);
        if (Driver_Table.Drv_Suspend) Driver_Table.Drv_Suspend();
    }
    Run_Hook(Shell_Hooks.DragSelect_Abort);
    u16 saved;
    Force_FPU_Single_Precision(&saved);
    return 1;
}

// Returns 1 once the display is usable. If the driver refuses, displayUsable stays 0 and a later
// call tries again.
i32 Restore_Display() {
    if (!Main_Window || Screen_Width == 0 || windowInactive) return 0;
    if (displayUsable) return 1;
    if (Driver_Table.Drv_Restore && !Driver_Table.Drv_Restore()) return 0;
    u16 saved;
    Force_FPU_Single_Precision(&saved);
    Run_Hook(Shell_Hooks.AllocMouseBuffer);
    displayUsable = 1;
    GameInfoManager* gim = GetGameInfoManager();
    if (gim && gim->localMachine) gim->localMachine->AddDisplayRestored();
    return 1;
}

// Returns 0 even when this call brings the display back; the caller gets 1 from the next call on.
i32 Check_Display_Restore() {
    if (displayUsable) return 1;
    // A pending loss must suspend the driver before any attempt to restore it.
    if (focusChangePending) {
        Apply_Focus_Change();
        focusChangePending = 0;
    }
    Restore_Display();
    return 0;
}

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Cases that return have consumed the message; those that break pass it on to the default
// procedure.
LRESULT GameWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            windowInactive = 1;
            Activate_Input(0);
            PostQuitMessage(0);
            GameLoopState = LOOP_QUIT;
            return 0;
        case WM_SETFOCUS:
            focusChangePending = 1;
            windowInactive = 0;
            Activate_Input(1);
            Mark_Whole_Screen();
            return 0;
        case WM_KILLFOCUS:
            focusChangePending = 1;
            windowInactive = 1;
            Activate_Input(0);
            if (Driver_Type == DRIVER_GLIDE && Main_Window) {
                ShowWindow(window, SW_MINIMIZE);
                UpdateWindow(window);
            }
            // Without a window and a video mode Restore_Display would refuse, so the display stays
            // marked usable.
            if (Main_Window && Screen_Width) displayUsable = 0;
            Mark_Whole_Screen();
            return 0;
        case WM_CLOSE:
            GameLoopState = LOOP_QUIT;
            // DestroyWindow sends WM_DESTROY before it returns, and that case posts the quit
            // message.
            DestroyWindow(window);
            return 0;
        case WM_SETCURSOR:
            // A nonzero result stops the system from setting its own cursor.
            return 1;
        case WM_KEYDOWN:
            if (wParam == VK_HANGUL && Window_Hooks.toggleLanguage) Window_Hooks.toggleLanguage();
            break;
        case WM_CHAR:
            On_Char_Input(window, static_cast<u32>(wParam), lParam);
            return 1;
        case WM_IME_STARTCOMPOSITION:
            imeComposing = 1;
            return 0;
        case WM_IME_ENDCOMPOSITION:
            imeComposing = 0;
            return 0;
        case WM_IME_COMPOSITION:
            On_IME_Composition(window, wParam, lParam);
            return 1;
        case WM_IME_SETCONTEXT:
            // Clears the bits for the composition window and the four candidate windows, so the
            // default procedure does not show the system's own.
            lParam &= ~static_cast<LPARAM>(0x8000000F);
            break;
        case WM_IME_NOTIFY:
            if (Window_Hooks.candidateNotify && wParam >= IMN_OPENSTATUSWINDOW &&
                wParam <= IMN_OPENCANDIDATE)
                Window_Hooks.candidateNotify(wParam, lParam);
            return 1;
        case WM_IME_COMPOSITIONFULL:
            return 0;
        case WM_TIMER:
            if (Window_Hooks.cdAudioPoll) Window_Hooks.cdAudioPoll();
            break;
        default:
            break;
    }
    return MainWndProc(window, message, wParam, lParam);
}
