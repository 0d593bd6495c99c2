// The input method's state drawn by the game itself (it runs full screen on
// its own pages): the string being composed one line below the caret, and
// the candidate lists, numbered so that the player picks with the input
// method's own keys. Both windows are shared by the edit boxes.
#pragma once

#include <cstddef>

#include "core/shell/game_fonts.h"
#include "engine/memory/heap.h"
#include "platform/imm.h"
#include "platform/types.h"

constexpr i32 COMPOSITION_TEXT_SIZE = 256;

// Both windows draw with Ime_Font, made at start-up (0: none, nothing is
// laid out or drawn).

struct ImeWindowFrame {
    i32 left = 0, top = 0, right = 0, bottom = 0;
    u16 border = 0, fill = 0;
    u16 page = 1;
    i32 textColor = -1;

    ImeWindowFrame();
    void AddToRefresh() const;
    void DrawBox() const;
};

class ImeCompositionWindow : public ImeWindowFrame {
  public:
    ~ImeCompositionWindow();
    i32 SetString(i32 x, i32 y, i32 length, const char* string);
    i32 Clear();
    i32 Draw();

    char text[COMPOSITION_TEXT_SIZE + 1] = {};
};

class ImeCandidateWindow : public ImeWindowFrame {
  public:
    ~ImeCandidateWindow();
    i32 OnOpenCandidate(u32 mask);
    i32 OnCloseCandidate(u32 mask);
    i32 OnChangeCandidate(u32 mask);
    i32 CheckOpenStatus();
    void CloseAll();
    i32 Layout(i32 x, i32 y, const CANDIDATELIST* list);
    void Draw();
    i32 DrawList(const CANDIDATELIST* list);

    u32 openMask = 0;
    u32 property = 0;
    CANDIDATELIST* lists[CANDIDATE_LISTS] = {};
    HWND window = nullptr;
    HIMC context = nullptr;

  private:
    void FreeList(int i);
    // Fetches list i into a fresh block; false when it has none.
    bool FetchList(int i);
};

// Whether a list is shown: a code list of fewer than two candidates is not.
bool Candidate_List_Shown(const CANDIDATELIST* list);

// The candidates first..last - 1 of a list's page, and the page's lines.
struct CandidatePage {
    i32 first, last, pageSize;
};
CandidatePage Candidate_Page_Of(const CANDIDATELIST* list);
// The line drawn for candidate i as line n of the page: "n + 1 :candidate".
void Candidate_Line(const CANDIDATELIST* list, i32 i, i32 n, char* out, size_t size);

extern ImeCompositionWindow* Ime_Composition_Window;
extern ImeCandidateWindow* Ime_Candidate_Window;

// The window procedure's notifications (only while the windows exist).
void Ime_Notify(WPARAM notification, LPARAM lParam);
// Draws both windows while a box has the focus; 1.
i32 Draw_Ime_Windows();
