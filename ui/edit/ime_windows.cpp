/*
 * Keeps copies of the input method's composition string and candidate lists and draws them as
 * boxes on a display page. Ime_Notify passes candidate notifications to the candidate window,
 * which fetches the lists, sizes its box in Layout and queues it for refresh; Draw_Ime_Windows
 * later paints both windows from the stored copies. Both share Ime_Font, so each draw sets its
 * cursor, clip and colour afresh.
 */
#include "ui/edit/ime_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/shell/game_wndproc.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "ui/edit/edit_box.h"
#include "ui/pictures/picture.h"
#include "ui/ui_hooks.h"

ImeCompositionWindow* Ime_Composition_Window = nullptr;
ImeCandidateWindow* Ime_Candidate_Window = nullptr;

namespace {

constexpr u8 IME_FONT_FLAG = 1;
constexpr i32 DEFAULT_PAGE_SIZE = 5;
constexpr i32 CANDIDATE_ORIGIN = 100;

// The IME font's text height h and gap d; false without a font record.
bool Ime_Metrics(i32* h, i32* d) {
    const Font* f = Font_Record(Ime_Font);
    if (f == nullptr) return false;
    *h = f->kind == FONT_PROPORTIONAL ? f->boxHeight : f->cellHeight;
    *d = f->kind == FONT_PROPORTIONAL ? 4 : 5;
    return true;
}

u16 Driver_Colour(i32 r, i32 g, i32 b) {
    return static_cast<u16>(UI_Color(r, g, b));
}

}  // namespace

ImeWindowFrame::ImeWindowFrame()
    : border(Driver_Colour(101, 127, 207)), fill(Driver_Colour(71, 70, 127)) {}

void ImeWindowFrame::AddToRefresh() const {
    UI_AddRefreshRect(Pack_Point(left, top), Pack_Point(right, bottom));
}

void ImeWindowFrame::DrawBox() const {
    // Edges are inclusive, hence the + 1: left 100 and right 149 fill 50 columns.
    if (Driver_Table.Drv_Fill_Rect_Half && right >= left && bottom >= top)
        Driver_Table.Drv_Fill_Rect_Half(page, static_cast<i16>(left), static_cast<i16>(top), fill,
                                        static_cast<u16>(right - left + 1),
                                        static_cast<u16>(bottom - top + 1));
    if (Driver_Table.Drv_Fill_Rect_Half)
        Draw_Rect_Outline_Half(page, static_cast<i16>(left), static_cast<i16>(top),
                               static_cast<i16>(right), static_cast<i16>(bottom), border);
}

ImeCompositionWindow::~ImeCompositionWindow() {
    Clear();
}

i32 ImeCompositionWindow::SetString(i32 x, i32 y, i32 length, const char* string) {
    // A rejected string leaves the one already shown in place.
    if (string == nullptr || string[0] == 0 || length > COMPOSITION_TEXT_SIZE) return 0;
    i32 h = 0, d = 0;
    if (!Ime_Metrics(&h, &d)) return 0;
    const i32 n = std::max(length, 0);
    std::memcpy(text, string, static_cast<size_t>(n));
    // text has one byte more than the longest accepted string, so index 256 is still inside.
    text[n] = 0;
    left = x;
    right = x + Get_Text_Width(Ime_Font, text) - 1;
    // Leaves the caret's own line free: with y 10, h 16 and d 4 the box runs from 30 to 46.
    top = y + h + d;
    bottom = y + 2 * h + d;
    AddToRefresh();
    return 1;
}

i32 ImeCompositionWindow::Clear() {
    if (text[0] == 0) return 0;
    text[0] = 0;
    // The refresh needs the old rectangle, so it comes before the edges are zeroed.
    AddToRefresh();
    left = top = right = bottom = 0;
    return 1;
}

i32 ImeCompositionWindow::Draw() {
    if (text[0] == 0 || Font_Record(Ime_Font) == nullptr) return 0;
    Set_Font_Flags(Ime_Font, IME_FONT_FLAG);
    Set_Font_Clip(Ime_Font, left, top, right, bottom);
    Set_Font_Cursor(Ime_Font, left, top);
    Font_Record(Ime_Font)->textColor = textColor;
    // The box goes first, as its fill would cover the text.
    DrawBox();
    Draw_Text(Ime_Font, text);
    return 1;
}

CandidatePage Candidate_Page_Of(const CANDIDATELIST* list) {
    const i32 size = list->dwPageSize == 0 ? DEFAULT_PAGE_SIZE : static_cast<i32>(list->dwPageSize);
    // A start past the end gives an empty page. With 12 candidates, start 9 and page size 9, first
    // is 9, last is 12 and the size stays 9.
    const i32 first = static_cast<i32>(std::min<DWORD>(list->dwPageStart, list->dwCount));
    return {first, std::min(first + size, static_cast<i32>(list->dwCount)), size};
}

void Candidate_Line(const CANDIDATELIST* list, i32 i, i32 n, char* out, size_t size) {
    const char* block = reinterpret_cast<const char*>(list);
    const DWORD offset = list->dwOffset[i];
    // An offset outside the block yields an empty candidate; otherwise room stops strnlen at the
    // block's end, even if the text has no terminator.
    const char* candidate = offset < list->dwSize ? block + offset : "";
    const size_t room = offset < list->dwSize ? list->dwSize - offset : 0;
    std::snprintf(out, size, "%d :%.*s", n + 1, static_cast<int>(strnlen(candidate, room)),
                  candidate);
}

// In a code list with a single entry, dwOffset[0] holds a character value instead of an offset, so
// Candidate_Line must not read it. Null counts as not shown.
bool Candidate_List_Shown(const CANDIDATELIST* list) {
    return list && !(list->dwStyle == IME_CAND_CODE && list->dwCount < 2);
}

ImeCandidateWindow::~ImeCandidateWindow() {
    CloseAll();
    for (int i = 0; i < CANDIDATE_LISTS; ++i) FreeList(i);
}

// Clearing the pointer makes a repeated call harmless and lets DrawList skip the slot.
void ImeCandidateWindow::FreeList(int i) {
    std::free(lists[i]);
    lists[i] = nullptr;
}

// Callers set context and free slot i first: a new block overwrites lists[i] without freeing it,
// and on failure the slot stays as it was.
bool ImeCandidateWindow::FetchList(int i) {
    const DWORD size = ImmGetCandidateListA(context, static_cast<DWORD>(i), nullptr, 0);
    if (size < sizeof(CANDIDATELIST)) return false;
    auto* block = static_cast<CANDIDATELIST*>(std::calloc(1, size));
    if (block == nullptr) return false;
    ImmGetCandidateListA(context, static_cast<DWORD>(i), block, size);
    // A block whose count does not fit its size is not believed.
    const size_t heads =
        offsetof(CANDIDATELIST, dwOffset) + 4 * static_cast<size_t>(block->dwCount);
    // Candidate_Line indexes dwOffset by candidate, so the whole offset table must lie in the
    // block: 9 candidates need 24 + 36 = 60 bytes.
    if (block->dwSize != size || heads > size) {
        std::free(block);
        return false;
    }
    lists[i] = block;
    return true;
}

i32 ImeCandidateWindow::OnOpenCandidate(u32 mask) {
    window = Get_Main_Window();
    // The context is usable until the release below; FetchList reads it from the member.
    context = ImmGetContext(window);
    if (context == nullptr) return 0;
    property = ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY);
    for (int i = 0; i < CANDIDATE_LISTS; ++i) {
        if (!(mask & (1u << i))) continue;
        // A list already held is freed before the new one replaces it.
        FreeList(i);
        // A failed fetch ends the loop, keeping the lists fetched before it.
        if (!FetchList(i)) break;
        if (Candidate_List_Shown(lists[i])) {
            openMask |= 1u << i;
            Layout(CANDIDATE_ORIGIN, CANDIDATE_ORIGIN, lists[i]);
        }
    }
    ImmReleaseContext(window, context);
    return 1;
}

i32 ImeCandidateWindow::OnCloseCandidate(u32 mask) {
    AddToRefresh();
    for (int i = 0; i < CANDIDATE_LISTS; ++i) {
        if (!(mask & (1u << i)) || lists[i] == nullptr) continue;
        openMask &= ~(1u << i);
        FreeList(i);
    }
    return 1;
}

i32 ImeCandidateWindow::OnChangeCandidate(u32 mask) {
    window = Get_Main_Window();
    context = ImmGetContext(window);
    if (context == nullptr) return 0;
    for (int i = 0; i < CANDIDATE_LISTS; ++i) {
        if (!(mask & (1u << i))) continue;
        // When the input method has no list to give, the copy already held stays. openMask is not
        // touched here, so a list must have been opened before to be drawn.
        if (ImmGetCandidateListA(context, static_cast<DWORD>(i), nullptr, 0) != 0) {
            FreeList(i);
            if (FetchList(i) && Candidate_List_Shown(lists[i])) {
                AddToRefresh();
                Layout(CANDIDATE_ORIGIN, CANDIDATE_ORIGIN, lists[i]);
            }
        }
        // One notification updates just the lowest list in the mask.
        break;
    }
    ImmReleaseContext(window, context);
    return 1;
}

i32 ImeCandidateWindow::CheckOpenStatus() {
    window = Get_Main_Window();
    context = ImmGetContext(window);
    if (context == nullptr) return 0;
    if (!ImmGetOpenStatus(context)) {
        // Every list goes, shown or not, so that none outlives the input
        // method.
        openMask = 0;
        for (int i = 0; i < CANDIDATE_LISTS; ++i) FreeList(i);
    }
    ImmReleaseContext(window, context);
    return 1;
}

void ImeCandidateWindow::CloseAll() {
    AddToRefresh();
    // Tested before openMask is cleared, so the input method is asked to close its lists just when
    // one was marked open.
    if (openMask) Close_IME_Candidates();
    openMask = 0;
    for (int i = 0; i < CANDIDATE_LISTS; ++i) FreeList(i);
}

i32 ImeCandidateWindow::Layout(i32 x, i32 y, const CANDIDATELIST* list) {
    i32 h = 0, d = 0;
    if (list == nullptr || !Ime_Metrics(&h, &d)) return 0;
    if (!Candidate_List_Shown(list)) return 1;
    const CandidatePage p = Candidate_Page_Of(list);
    i32 widest = 0;
    char line[300];
    for (i32 i = p.first, n = 0; i < p.last; ++i, ++n) {
        Candidate_Line(list, i, n, line, sizeof line);
        widest = std::max(widest, Get_Text_Width(Ime_Font, line));
    }
    // Each edge merges with the one already held, so the box never shrinks here. Its height
    // follows the page size, not the rows present: 9 lines of 16 + 4 reach 180 below top, and a
    // short last page keeps that height.
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, left + widest - 1);
    bottom = std::max(bottom, top + p.pageSize * (h + d));
    AddToRefresh();
    return 1;
}

void ImeCandidateWindow::Draw() {
    for (int i = 0; i < CANDIDATE_LISTS; ++i)
        if (openMask & (1u << i)) DrawList(lists[i]);
}

i32 ImeCandidateWindow::DrawList(const CANDIDATELIST* list) {
    i32 h = 0, d = 0;
    if (list == nullptr || !Ime_Metrics(&h, &d)) return 0;
    if (!Candidate_List_Shown(list)) return 1;
    const CandidatePage p = Candidate_Page_Of(list);
    Set_Font_Flags(Ime_Font, IME_FONT_FLAG);
    DrawBox();
    char line[300];
    for (i32 i = p.first, n = 0; i < p.last; ++i, ++n) {
        Set_Font_Clip(Ime_Font, left, top, right, bottom);
        // The step of h + d matches the one in Layout, so the rows fit the height measured there.
        Set_Font_Cursor(Ime_Font, left, top + n * (h + d));
        Font_Record(Ime_Font)->textColor = textColor;
        Candidate_Line(list, i, n, line, sizeof line);
        Draw_Text(Ime_Font, line);
    }
    return 1;
}

void Ime_Notify(WPARAM notification, LPARAM lParam) {
    if (Ime_Candidate_Window == nullptr) return;
    const u32 mask = static_cast<u32>(lParam);
    switch (notification) {
        case IMN_OPENCANDIDATE:
            Ime_Candidate_Window->OnOpenCandidate(mask);
            break;
        case IMN_CLOSECANDIDATE:
            Ime_Candidate_Window->OnCloseCandidate(mask);
            break;
        case IMN_CHANGECANDIDATE:
            Ime_Candidate_Window->OnChangeCandidate(mask);
            break;
        case IMN_OPENSTATUSWINDOW:
            Ime_Candidate_Window->CheckOpenStatus();
            break;
        default:
            break;
    }
}

i32 Draw_Ime_Windows() {
    // Without a focused box nothing is drawn, though the windows keep their content.
    if (Focused_Edit_Box == nullptr) return 1;
    if (Ime_Composition_Window) Ime_Composition_Window->Draw();
    // Drawn last, so the candidates lie over the composition where the two overlap.
    if (Ime_Candidate_Window) Ime_Candidate_Window->Draw();
    return 1;
}
