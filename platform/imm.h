// The input method: each window has one input context holding the current
// composition and result strings in the program's code page. The backend's
// text events become window messages: typed single-byte text WM_CHAR, text
// with double-byte characters a finished composition (WM_IME_COMPOSITION
// with the result string), text being edited the composition string, and
// the Hangul key WM_KEYDOWN 0x15. Tests inject the same events.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"

struct InputContext;
using HIMC = InputContext*;

constexpr DWORD GCS_COMPSTR = 0x0008;
constexpr DWORD GCS_RESULTSTR = 0x0800;
constexpr DWORD NI_CLOSECANDIDATE = 0x0011;
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_CANCEL = 0x0004;
constexpr WPARAM VK_HANGUL = 0x15;
constexpr DWORD SCS_SETSTR = 0x0009;
constexpr DWORD IGP_PROPERTY = 0x0004;
constexpr DWORD IME_CAND_CODE = 2;
// WM_IME_NOTIFY's notifications that reach the candidate window.
constexpr WPARAM IMN_OPENSTATUSWINDOW = 0x0002;
constexpr WPARAM IMN_CHANGECANDIDATE = 0x0003;
constexpr WPARAM IMN_CLOSECANDIDATE = 0x0004;
constexpr WPARAM IMN_OPENCANDIDATE = 0x0005;
constexpr int CANDIDATE_LISTS = 32;

// The head of a candidate list block; the candidate strings follow, each at
// its offset from the block's start and zero-terminated.
struct CANDIDATELIST {
    DWORD dwSize;
    DWORD dwStyle;
    DWORD dwCount;
    DWORD dwSelection;
    DWORD dwPageStart;
    DWORD dwPageSize;
    DWORD dwOffset[1];
};

// Null for a window without a context.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
// The string's length in bytes; with a buffer, up to size bytes of it are
// copied (no terminator). -1 for an unknown index.
i32 ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD size);
// Cancelling clears the composition; closing the candidates closes the list.
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);
bool Imm_Candidates_Open(HIMC context);
// Candidate list index of the context into list (size bytes): the block's
// size, 0 for no list; a buffer too small gets nothing.
DWORD ImmGetCandidateListA(HIMC context, DWORD index, CANDIDATELIST* list, DWORD size);
BOOL ImmGetOpenStatus(HIMC context);
// The input method's properties for a keyboard layout.
DWORD ImmGetProperty(void* layout, DWORD index);
void* GetKeyboardLayout(DWORD thread);
// SCS_SETSTR with empty strings throws the composition away.
BOOL ImmSetCompositionStringA(HIMC context, DWORD index, const void* composition,
                              DWORD compositionLength, const void* reading, DWORD readingLength);

// The code page typed text is converted to (the engine's).
void Platform_Set_Text_Code_Page(UINT codePage);
// Backend events (and tests): typed text, text being edited (UTF-8), and
// the Hangul key.
void Platform_Text_Typed(HWND window, const char* utf8);
void Platform_Text_Editing(HWND window, const char* utf8);
void Platform_Hangul_Key(HWND window);
// Opens or closes the candidate list of the window's context (tests).
void Platform_Set_Candidates(HWND window, bool open);
// Scripts candidate list index of the window's context (no candidates: the
// list goes), and whether the input method is on. The sdl2 backend never
// does: the desktop's input method shows its own lists.
void Platform_Set_Candidate_List(HWND window, int index, DWORD style, DWORD pageStart,
                                 DWORD pageSize, const std::vector<std::string>& candidates);
void Platform_Set_Open_Status(HWND window, bool open);
