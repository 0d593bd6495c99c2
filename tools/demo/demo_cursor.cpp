/*
 * Runs the demo's mouse with one custom cursor and shows page 1 on page 0 with that cursor in it.
 * The mouse calls the draw function registered at the start, and the presenter brackets its copies
 * between drawing and erasing the cursor. It remembers the last cursor box and animation frame to
 * decide what needs copying.
 */
#include "tools/demo/demo_cursor.h"

#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/input/mouse_api.h"
#include "engine/sprites/hmx_draw.h"
#include "tools/demo/demo_art.h"

namespace {

constexpr i32 kCursorPage = 1;

// The custom cursor's draw function: the set's frame with its tip at the
// pointer, blended by each pixel's opacity and cut to the screen.
void Draw_Demo_Cursor(i32, i32 x, i32 y, i32, void* user, i32 frame) {
    auto* set = static_cast<HMXSprite*>(user);
    // With the pointer at (100, 50) the picture's top left goes to (99, 49). The remainder keeps
    // the frame in range and needs a set with at least one frame.
    HMX_Draw_Blend_Clipped(set, kCursorPage, x - DEMO_CURSOR_HOT_X, y - DEMO_CURSOR_HOT_Y, 0, 0,
                           Screen_Width - 1, Screen_Height - 1, frame % set->frameCount, 255.0f,
                           255.0f, 255.0f);
}

}  // namespace

bool Demo_Mouse_Start(HMXSprite* cursorSet, HWND window) {
    if (!Mouse_Init(nullptr, window, 0, 0, Screen_Width - 1, Screen_Height - 1)) {
        Mouse_Shutdown();
        return false;
    }
    // The device shows its default arrow on creation; the demo draws its own.
    Mouse_Hide_Cursor();
    Mouse_Create_Cursors(1);
    // The box is relative to the pointer and inclusive: a set of 16 x 22 gives -1 to 14 across and
    // -1 to 20 down.
    Mouse_Register_Custom_Cursor(1, cursorSet, -DEMO_CURSOR_HOT_X, -DEMO_CURSOR_HOT_Y,
                                 cursorSet->width - 1 - DEMO_CURSOR_HOT_X,
                                 cursorSet->height - 1 - DEMO_CURSOR_HOT_Y, cursorSet->frameCount,
                                 Draw_Demo_Cursor);
    Mouse_Set_Cursor(1);
    Mouse_Set_Page(kCursorPage);
    return true;
}

void Demo_Mouse_Stop() {
    Mouse_Hide_Cursor();
    Mouse_Shutdown();
}

DemoPresenter::DemoPresenter(i32 cursorWidth, i32 cursorHeight) {
    if (Get_Driver_Type() == DRIVER_DIRECT3D) {
        surface_ = DD_Create_Surface(cursorWidth, cursorHeight);
        save_.buffer = surface_;
        return;
    }
    // The capacity counts 16-bit pixels, not bytes: a cursor of 16 x 22 needs 352.
    buffer_.resize(static_cast<size_t>(cursorWidth) * cursorHeight);
    save_.buffer = buffer_.data();
    save_.capacity = static_cast<i32>(buffer_.size());
}

DemoPresenter::~DemoPresenter() {
    if (surface_) DD_Release_Surface(surface_);
}

void DemoPresenter::Copy(const DemoBox& box) {
    if (box.x1 < box.x0 || box.y1 < box.y0) return;
    Driver_Table.Drv_Copy_Rect(0, 1, static_cast<i16>(box.x0), static_cast<i16>(box.y0),
                               static_cast<i16>(box.x1), static_cast<i16>(box.y1));
}

void DemoPresenter::Present(std::initializer_list<DemoBox> changed) {
    // Cleared first, so that a size left from the last present is not taken for a drawn cursor.
    save_.width = 0;
    save_.height = 0;
    Mouse_Draw_Cursor(&save_);
    DemoBox now{save_.x, save_.y, save_.x + save_.width - 1, save_.y + save_.height - 1};
    if (save_.width <= 0 || save_.height <= 0) now = DemoBox{0, 0, -1, -1};
    const i32 frame = Mouse_Get_Anim_Frame();
    // The frame counts too, since an animated cursor changes while the pointer rests.
    const bool cursorChanged = now.x0 != last_.x0 || now.y0 != last_.y0 || now.x1 != last_.x1 ||
                               now.y1 != last_.y1 || frame != lastFrame_;
    if (whole_) {
        Copy(DemoBox{0, 0, Screen_Width - 1, Screen_Height - 1});
    } else {
        for (const DemoBox& box : changed) Copy(box);
        if (cursorChanged) {
            // The old place wipes the cursor off the screen, as page 1 no longer has it there; the
            // new place shows it.
            Copy(last_);
            Copy(now);
        }
    }
    // Must follow the copies: changed boxes that overlap the cursor would otherwise reach the
    // screen without it.
    Mouse_Erase_Cursor(&save_);
    last_ = now;
    lastFrame_ = frame;
    whole_ = false;
}
