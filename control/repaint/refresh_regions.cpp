/*
 * Holds the two refresh lists and the pointers that say which one collects and which one is drawn.
 * Changes enter through AddRefreshRect(), which clips them and raises TicksSinceDraw to ask for a
 * frame; the repaint reads and swaps the lists. ResetRefreshRegions() must run before rectangles
 * are added, as the clip starts as a single point.
 */
#include "control/repaint/refresh_regions.h"

#include "core/shell/game_state.h"
#include "core/shell/graphics_mode.h"
#include "core/shell/startup.h"
#include "engine/display/display_state.h"

RefreshList RefreshLists[2];
i32 RefreshPage = 0;
RefreshList* AddList = &RefreshLists[0];
RefreshList* RepaintList = &RefreshLists[0];
u32 ScreenClipMin = 0;
u32 ScreenClipMax = 0;
i32 RepaintInProgress = 0;

i32 AddRefreshRect(u32 a, u32 b) {
    // On a 640 by 480 screen the corners (700,50) and (600,20) become (600,20)-(639,50).
    const i32 x0 = std::max(std::min(Point_X(a), Point_X(b)), Point_X(ScreenClipMin));
    const i32 y0 = std::max(std::min(Point_Y(a), Point_Y(b)), Point_Y(ScreenClipMin));
    const i32 x1 = std::min(std::max(Point_X(a), Point_X(b)), Point_X(ScreenClipMax));
    const i32 y1 = std::min(std::max(Point_Y(a), Point_Y(b)), Point_Y(ScreenClipMax));
    // Corners are inclusive, so equal ones still leave a pixel to repaint.
    if (x0 > x1 || y0 > y1) return 0;
    ++TicksSinceDraw;
    AddList->Add(Pack_Point(x0, y0), Pack_Point(x1, y1));
    return 1;
}

void ResetRefreshRegions() {
    RefreshLists[0].Empty();
    RefreshLists[1].Empty();
    ScreenClipMin = Pack_Point(0, 0);
    ScreenClipMax = Pack_Point(Screen_Width - 1, Screen_Height - 1);
    TicksSinceDraw = 0;
    RefreshPage = 0;
    AddList = &RefreshLists[0];
    // Without page flipping both pointers name list 0, so what was added is drawn directly.
    RepaintList = Game_3D_Active ? &RefreshLists[1] : &RefreshLists[0];
}

// The battle set-up calls this before the video mode changes to the game's,
// so the limits come from the battle's layout rather than the current mode.
void SetScreenLimits() {
    ViewRight = Layout_Width - 1;
    ViewBottom = Layout_Height - BATTLE_PANEL_HEIGHT + VIEW_ROWS_IN_PANEL;
}

void CountRefresh() {
    ++TicksSinceDraw;
}

const RefreshRect* GetRefreshRect(i32 i) {
    return &RepaintList->entries[i];
}

i32 GetRefreshRectCount() {
    return RepaintList->count;
}
