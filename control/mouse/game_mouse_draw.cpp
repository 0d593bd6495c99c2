// The cursor as a sprite and around page flips.
#include <cstdint>

#include "control/mouse/game_mouse.h"
#include "control/repaint/refresh_regions.h"
#include "core/shape/shape.h"
#include "core/shell/game_wndproc.h"
#include "core/shell/startup.h"
#include "effects/shapes/load_shape.h"
#include "effects/shapes/scene_tables.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/input/mouse_api.h"
#include "engine/input/mouse_status.h"

namespace {

GameMouse& GM = Game_Mouse;

i32 Clamp_To(i32 v, i32 low, i32 high) {
    return v < low ? low : v > high ? high : v;
}

// The shape's box at the pointer, cut to the screen; false when nothing of
// it is on the screen.
bool Cursor_Box(const Shape* shape, i32 x, i32 y, u32* min, u32* max) {
    const i32 x0 = Clamp_To(x + shape->boxLeft, 0, Screen_Width - 1);
    const i32 y0 = Clamp_To(y + shape->boxTop, 0, Screen_Height - 1);
    const i32 x1 = Clamp_To(x + shape->boxRight, 0, Screen_Width - 1);
    const i32 y1 = Clamp_To(y + shape->boxBottom, 0, Screen_Height - 1);
    // Tested on the uncut box, because the cut corners always lie on the screen: a box from x 810
    // to 830 on a screen 800 wide would be cut to 799 and look visible.
    if (x + shape->boxRight < 0 || y + shape->boxBottom < 0 || x + shape->boxLeft >= Screen_Width ||
        y + shape->boxTop >= Screen_Height)
        return false;
    *min = Pack_Point(x0, y0);
    *max = Pack_Point(x1, y1);
    return true;
}

// Outside a flip the sprite goes straight onto the shown page: presenting
// would bring up the back page, which lacks the last frame's changes.
void Draw_Scene_Sprite(Shape* shape, i32 x, i32 y) {
    const DriverTable& d = Driver_Table;
    // A repaint in progress is taken to have its scene open already, so a scene is begun and ended
    // here only outside one.
    const bool ownScene = !RepaintInProgress;
    if (ownScene && d.Drv_Begin_Scene) d.Drv_Begin_Scene();
    if (d.Drv_Set_Viewport) d.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    shape->DrawClipped(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1), x, y);
    if (d.Drv_Bind_Texture) d.Drv_Bind_Texture(nullptr);
    if (ownScene && d.Drv_End_Scene) d.Drv_End_Scene();
}

}  // namespace

void GameMouse_DrawSprite(i32, i32 x, i32 y, i32, void* user, i32 frame) {
    if (windowInactive) return;
    const auto slot = static_cast<i32>(reinterpret_cast<std::intptr_t>(user));
    if (slot < GAME_MOUSE_FIRST_SLOT || slot > GAME_MOUSE_LAST_SLOT) return;
    const GameMouseSlot& s = GM.slots[slot];
    // The second copy is used only during a flip and where one was loaded; otherwise the slot's
    // first shape serves.
    Shape* shape = GM.inFlip && s.flipShape ? s.flipShape : s.shape;
    if (!shape) return;
    const u16 savedPage = Shape_Draw_Page;
    SetDrawPage(Mouse_Get_Page());
    const i32 frames = shape->GetFrameCount();
    // The frame counter may run past the shape's own frames: frame 7 of a shape with 3 shows frame
    // 1. The test avoids dividing by zero.
    shape->SetFrame(frames > 0 ? frame % frames : 0);
    // Set at every draw because slots with different colours may share this shape.
    shape->SetColor(s.r, s.g, s.b);
    // Both corners at 0 mark a cursor with nothing on the screen; Dirty_Mouse_Rect then requests
    // no refresh.
    if (!Cursor_Box(shape, x, y, &GM.rectMin, &GM.rectMax)) GM.rectMin = GM.rectMax = 0;
    if (Game_3D_Active)
        Draw_Scene_Sprite(shape, x, y);
    else
        shape->DrawClipped(Pack_Point(0, 0), Pack_Point(Screen_Width - 1, Screen_Height - 1), x, y);
    SetDrawPage(savedPage);
}

void GameMouse_PreFlip() {
    // The page and inFlip are set before the drawing, since GameMouse_DrawSprite reads both.
    Mouse_Set_Page(1);
    GM.inFlip = 1;
    if (!GM.setUp) return;
    if (Game_3D_Active) {
        GameMouse_DrawSprite(1, MouseStatus.x, MouseStatus.y, GM.current - 1,
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(GM.current)),
                             Mouse_Get_Anim_Frame());
    } else if (MouseStatus.shown) {
        // The other record is used because the current one still holds the background under the
        // cursor on the page being shown.
        Mouse_Draw_Cursor(&GM.saves[GM.saveIndex ^ 1]);
    }
}

void GameMouse_PostFlip() {
    if (Game_3D_Active) {
        Mouse_Set_Page(0);
        GM.inFlip = 0;
        return;
    }
    const bool shown = MouseStatus.shown != 0;
    // Must run while the mouse page is still 1: after the flip that is the page shown before,
    // whose cursor background is in this record. With saveIndex 0, record 1 was filled before the
    // flip, record 0 is used up here, and the index then moves to 1 for the page now shown.
    if (GM.setUp) Mouse_Erase_Cursor(&GM.saves[GM.saveIndex]);
    Mouse_Set_Page(0);
    GM.inFlip = 0;
    if (!GM.setUp) return;
    if (shown)
        GM.saveIndex ^= 1;
    else
        Mouse_Draw_Cursor(&GM.saves[GM.saveIndex]);
}

void Dirty_Mouse_Rect() {
    if (!Game_3D_Active && !Battle_View_Active()) return;
    if (GM.rectMin == 0 && GM.rectMax == 0) return;
    AddRefreshRect(GM.rectMin, GM.rectMax);
}

void GetCursorRect(u32* min, u32* max) {
    *min = GM.rectMin;
    *max = GM.rectMax;
}
