/*
 * Stretches a frame from a stored press point to the pointer and hands its rectangle to the map
 * when the drag ends. DragSelect_CheckStart has to run before DragSelect_Begin, which takes the
 * frame's fixed corner from the press recorded there. Without a 3D driver the frame is written
 * straight onto the visible page and removed by copying its lines back from the work page. Under a
 * 3D driver the drag only asks for refreshes, and DragSelect_Redraw draws the frame into the work
 * page.
 */
#include "control/mouse/drag_select.h"

#include <algorithm>
#include <cstring>

#include "control/command/command_queue.h"
#include "control/mouse/game_mouse.h"
#include "control/orders/map_clicks.h"
#include "control/repaint/refresh_regions.h"
#include "core/shell/startup.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"
#include "world/map/map.h"
#include "world/map/map_draw_view.h"
#include "world/map/map_view_hooks.h"

DragSelectState Drag_Select;

namespace {

DragSelectState& D = Drag_Select;

constexpr i32 VISIBLE_PAGE = 0;
constexpr i32 WORK_PAGE = 1;

u32 Last_Pointer() {
    return Pack_Point(LastPointerX, LastPointerY);
}

struct Frame {
    i32 x0, y0, x1, y1;
};

// Sorts the corners on each axis, as the pointer may be left of or above the press: start (300,
// 200) and current (120, 260) give x 120 to 300, y 200 to 260.
Frame Normalised() {
    return {std::min(Point_X(D.start), Point_X(D.current)),
            std::min(Point_Y(D.start), Point_Y(D.current)),
            std::max(Point_X(D.start), Point_X(D.current)),
            std::max(Point_Y(D.start), Point_Y(D.current))};
}

void Whole_Screen_Range() {
    Mouse_Set_Range(0, 0, Screen_Width - 1, Screen_Height - 1);
}

// One line of frame pixels on the locked visible page, cut to the screen.
void Put_Line(u8* page, i32 pitch, i32 x0, i32 y0, i32 x1, i32 y1) {
    // Keeps the writes inside the page. A line wholly off the screen ends up with its limits
    // crossed, so the loops below do not run: x 810 to 810 on a screen 800 wide becomes 810 to
    // 799.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Screen_Width - 1);
    y1 = std::min(y1, Screen_Height - 1);
    const u16 pixel = DRAG_FRAME_PIXEL;
    for (i32 y = y0; y <= y1; ++y)
        for (i32 x = x0; x <= x1; ++x)
            std::memcpy(page + static_cast<std::ptrdiff_t>(y) * pitch + x * 2, &pixel, 2);
}

void DragSelect_Draw() {
    const Frame f = Normalised();
    if (Game_3D_Active) {
        Draw_Rect_Outline(WORK_PAGE, static_cast<i16>(f.x0), static_cast<i16>(f.y0),
                          static_cast<i16>(f.x1), static_cast<i16>(f.y1), 0xFFFFFFFFu);
        return;
    }
    const DriverTable& d = Driver_Table;
    if (!d.Drv_Lock_Page || !d.Drv_Unlock_Page) return;
    // The cursor must be off the page while the frame changes; otherwise its saved background
    // would go stale and put old pixels back when it is next erased.
    HideGameMouse();
    i32 pitch = 0;
    if (d.Drv_Lock_Page(VISIBLE_PAGE, &pitch)) {
        u8* page = Page_Table[VISIBLE_PAGE];
        if (page) {
            Put_Line(page, pitch, f.x0, f.y0, f.x1, f.y0);
            Put_Line(page, pitch, f.x0, f.y1, f.x1, f.y1);
            Put_Line(page, pitch, f.x0, f.y0, f.x0, f.y1);
            Put_Line(page, pitch, f.x1, f.y0, f.x1, f.y1);
        }
        d.Drv_Unlock_Page(VISIBLE_PAGE);
    }
    ShowGameMouse();
}

void Copy_Line(i32 x0, i32 y0, i32 x1, i32 y1) {
    Driver_Table.Drv_Copy_Rect(VISIBLE_PAGE, WORK_PAGE, static_cast<i16>(x0), static_cast<i16>(y0),
                               static_cast<i16>(x1), static_cast<i16>(y1));
}

void DragSelect_Erase() {
    if (!Driver_Table.Drv_Copy_Rect) return;
    const Frame f = Normalised();
    HideGameMouse();
    Copy_Line(f.x0, f.y0, f.x1, f.y0);
    Copy_Line(f.x0, f.y1, f.x1, f.y1);
    Copy_Line(f.x0, f.y0, f.x0, f.y1);
    Copy_Line(f.x1, f.y0, f.x1, f.y1);
    ShowGameMouse();
}

void Add_Frame_Rect() {
    const Frame f = Normalised();
    AddRefreshRect(Pack_Point(f.x0, f.y0), Pack_Point(f.x1, f.y1));
}

}  // namespace

// The first call only records the press and returns 0. Later calls compare the summed distance:
// from (100, 100), a pointer at (118, 112) gives 30 and is not enough, (119, 112) gives 31 and
// starts a frame.
i32 DragSelect_CheckStart() {
    if (!D.armed) {
        D.armed = 1;
        D.press = Last_Pointer();
        return 0;
    }
    const i32 dx = LastPointerX - Point_X(D.press);
    const i32 dy = LastPointerY - Point_Y(D.press);
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) > DRAG_THRESHOLD ? 1 : 0;
}

void DragSelect_Begin() {
    Mouse_Set_Range(0, 0, Screen_Width - 1,
                    Screen_Height - BATTLE_PANEL_HEIGHT + VIEW_ROWS_IN_PANEL);
    D.active = 1;
    if (Game_3D_Active) D.changed = 1;
    SetMouseShape(1);
    D.start = D.press;
    D.current = Last_Pointer();
    if (!Game_3D_Active) DragSelect_Draw();
}

void DragSelect_Drag() {
    if (Game_3D_Active) {
        CountRefresh();
        return;
    }
    // The erase works out its lines from D.current, so it must come before the new point is
    // stored.
    DragSelect_Erase();
    D.current = Pack_Point(MouseStatus.x, MouseStatus.y);
    DragSelect_Draw();
}

void DragSelect_End() {
    if (!D.active) return;
    if (!Game_3D_Active) DragSelect_Erase();
    Whole_Screen_Range();
    UpdateCommandCursor();
    // The selection uses the last stored D.current, not the pointer's position at the release.
    const Frame f = Normalised();
    if (CurrentMap) CurrentMap->CollectSelectable(Pack_Point(f.x0, f.y0), Pack_Point(f.x1, f.y1));
    D.active = 0;
    if (Game_3D_Active) {
        D.changed = 1;
        CountRefresh();
    }
}

// Neither DragSelect_End nor DragSelect_Abort clears armed, so until this runs
// DragSelect_CheckStart goes on measuring from the old press.
void DragSelect_Disarm() {
    D.armed = 0;
}

void DragSelect_Abort() {
    if (!D.active) return;
    Whole_Screen_Range();
    D.active = 0;
}

void DragSelect_Refresh() {
    if (!D.active && D.changed) {
        Add_Frame_Rect();
    } else if (D.active && !D.changed) {
        // Both the old and the new rectangle are requested, so that the old frame is painted over.
        // Under a 3D driver D.current follows the pointer here, as DragSelect_Drag leaves it
        // alone.
        Add_Frame_Rect();
        D.current = Last_Pointer();
        Add_Frame_Rect();
    } else {
        D.changed = 0;
    }
}

void DragSelect_Redraw() {
    if (D.active) DragSelect_Draw();
}

i32 DragSelect_Reset() {
    D.active = D.changed = D.armed = 0;
    return 0;
}

i32 DragSelect_Clear() {
    return DragSelect_Reset();
}
