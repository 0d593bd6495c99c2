/*
 * Connects the edit boxes to the two shared input-method windows and to the input context of the
 * main window. The calls that clear or show do nothing to a window that does not exist, and each
 * context obtained is released before returning.
 */
#include "ui/edit/ime_link.h"

#include "engine/display/display_state.h"
#include "platform/imm.h"
#include "platform/message.h"
#include "ui/edit/ime_windows.h"

void Ime_Windows_Open() {
    if (Ime_Composition_Window == nullptr) Ime_Composition_Window = new ImeCompositionWindow;
    if (Ime_Candidate_Window == nullptr) Ime_Candidate_Window = new ImeCandidateWindow;
}

void Ime_Windows_Close() {
    delete Ime_Candidate_Window;
    Ime_Candidate_Window = nullptr;
    delete Ime_Composition_Window;
    Ime_Composition_Window = nullptr;
}

void Ime_Candidates_Close() {
    if (Ime_Candidate_Window) Ime_Candidate_Window->CloseAll();
    Ime_Composition_Clear();
}

void Ime_Clear_Composition() {
    const HWND window = Get_Main_Window();
    HIMC context = ImmGetContext(window);
    if (context == nullptr) return;
    ImmSetCompositionStringA(context, SCS_SETSTR, "", 0, "", 0);
    ImmReleaseContext(window, context);
}

void Ime_Composition_Clear() {
    if (Ime_Composition_Window) Ime_Composition_Window->Clear();
}

void Ime_Composition_Show(i32 x, i32 y) {
    if (Ime_Composition_Window == nullptr) return;
    const HWND window = Get_Main_Window();
    HIMC context = ImmGetContext(window);
    if (context == nullptr) return;
    // The spare zeroed byte ends the string, since the input method returns the bytes without a
    // terminator.
    char text[COMPOSITION_TEXT_SIZE + 1] = {};
    const i32 n = ImmGetCompositionStringA(context, GCS_COMPSTR, nullptr, 0);
    // The first call returned the length in bytes, or a negative error; outside 1 to 256 the
    // window keeps what it had.
    if (n > 0 && n <= COMPOSITION_TEXT_SIZE) {
        ImmGetCompositionStringA(context, GCS_COMPSTR, text, COMPOSITION_TEXT_SIZE);
        Ime_Composition_Window->SetString(x, y, n, text);
    }
    ImmReleaseContext(window, context);
}

void Ime_Drop_Queued_Language_Key() {
    MSG msg{};
    // Peeking first keeps GetMessageA from waiting on an empty queue; just the first waiting
    // key-down is looked at.
    if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) && msg.wParam == VK_HANGUL)
        GetMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN);
}
