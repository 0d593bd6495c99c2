// Drawing the cursor on a page and putting back the picture under it: the
// mouse's own back image, and the save records of callers that flip pages.
#include <algorithm>

#include "engine/base/lib_error.h"
#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "engine/input/mouse.h"
#include "engine/input/mouse_status.h"
#include "engine/memory/heap.h"

namespace {

constexpr i32 LIBERR_NO_CURSOR = 2000100;

// An inclusive rectangle, wide enough that no cursor position or hot spot
// overflows it.
struct Box {
    i64 x0, y0, x1, y1;
    bool Empty() const { return x0 > x1 || y0 > y1; }
    Box Cut(const Box& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                std::min(y1, other.y1)};
    }
};

Box Screen() {
    return {0, 0, i64{Screen_Width} - 1, i64{Screen_Height} - 1};
}

bool Fits_16(i64 value) {
    return value >= -32768 && value <= 32767;
}

bool Direct3D_Save() {
    return Get_Driver_Type() == DRIVER_DIRECT3D;
}

}  // namespace

bool HVMouse::Cursor_Rect(i64 cx0, i64 cy0, i64 cx1, i64 cy1, i32* x, i32* y, i32* width,
                          i32* height) const {
    const CursorRecord* cursor = Cursor(current_);
    if (!cursor || cursor->width <= 0 || cursor->height <= 0) return false;
    i64 left = i64{x_} - cursor->hotX;
    i64 top = i64{y_} - cursor->hotY;
    Box cut = Box{left, top, left + cursor->width - 1, top + cursor->height - 1}.Cut(
        Box{cx0, cy0, cx1, cy1});
    if (cut.Empty()) return false;
    *x = static_cast<i32>(cut.x0);
    *y = static_cast<i32>(cut.y0);
    *width = static_cast<i32>(cut.x1 - cut.x0 + 1);
    *height = static_cast<i32>(cut.y1 - cut.y0 + 1);
    return true;
}

void HVMouse::Free_Back_Image() {
    if (back_) Free_Mem(back_);
    back_ = nullptr;
}

i32 HVMouse::Show_Cursor() {
    EnterCriticalSection(&Input_Lock);
    Hide_Cursor();
    SaveCursorBackImage();
    Draw_Cursor();
    MouseStatus.shown = 1;
    LeaveCriticalSection(&Input_Lock);
    return 1;
}

i32 HVMouse::Hide_Cursor() {
    if (back_) {
        if (Driver_Table.Drv_Put_Image)
            Driver_Table.Drv_Put_Image(page_, static_cast<i16>(backX_), static_cast<i16>(backY_),
                                       back_, static_cast<u16>(backWidth_),
                                       static_cast<u16>(backHeight_));
        Free_Back_Image();
    }
    MouseStatus.shown = 0;
    return 1;
}

i32 HVMouse::Draw_Cursor() {
    const CursorRecord* cursor = Cursor(current_);
    if (!cursor) {
        Input_Box("HVMouse::Draw_Cursor: no valid cursor is selected");
        Abort_With_Lib(LIBERR_NO_CURSOR);
    }
    if (cursor->draw) {
        cursor->draw(1, x_, y_, current_, cursor->user, frame_);
        return 1;
    }
    // A record never registered has no pixels; coordinates beyond 16 bits
    // cannot be put without wrapping onto the page.
    i64 left = i64{x_} - cursor->hotX;
    i64 top = i64{y_} - cursor->hotY;
    if (!cursor->frames || !Fits_16(left) || !Fits_16(top) || !Fits_16(x0_) || !Fits_16(y0_) ||
        !Fits_16(x1_) || !Fits_16(y1_))
        return 0;
    i32 frame = frame_ < cursor->frameCount ? frame_ : 0;
    const u16* pixels = cursor->frames + static_cast<size_t>(frame) *
                                             static_cast<size_t>(cursor->width) *
                                             static_cast<size_t>(cursor->height);
    return Put_Image_Clipped_Soft(
        page_, static_cast<i16>(x0_), static_cast<i16>(y0_), static_cast<i16>(x1_),
        static_cast<i16>(y1_), static_cast<i16>(left), static_cast<i16>(top), pixels,
        static_cast<u16>(cursor->width), static_cast<u16>(cursor->height));
}

// The back image is cut to the movement rectangle and to the screen, so it
// never reads outside the page.
i32 HVMouse::SaveCursorBackImage() {
    Free_Back_Image();
    i32 x, y, width, height;
    Box clip = Box{x0_, y0_, x1_, y1_}.Cut(Screen());
    if (!Driver_Table.Drv_Get_Image ||
        !Cursor_Rect(clip.x0, clip.y0, clip.x1, clip.y1, &x, &y, &width, &height))
        return 0;
    back_ = static_cast<u16*>(New_Mem(static_cast<u32>(width) * static_cast<u32>(height) * 2));
    if (!back_) {
        Input_Box("HVMouse::SaveCursorBackImage Invalid Allocation\n");
        return 0;
    }
    backX_ = x;
    backY_ = y;
    backWidth_ = width;
    backHeight_ = height;
    Driver_Table.Drv_Get_Image(page_, static_cast<i16>(x), static_cast<i16>(y), back_,
                               static_cast<u16>(width), static_cast<u16>(height));
    return 1;
}

// 1 when the record holds what is under the cursor (or nothing, when the
// cursor is off the screen); 0 when its buffer is too small, which leaves the
// record empty rather than writing beyond the buffer.
i32 HVMouse::Save_Under(CursorSaveRecord* save) {
    if (!save) return 0;
    save->width = 0;
    save->height = 0;
    i32 x, y, width, height;
    Box screen = Screen();
    if (!Cursor_Rect(screen.x0, screen.y0, screen.x1, screen.y1, &x, &y, &width, &height)) return 1;
    if (Direct3D_Save()) {
        auto* surface = static_cast<IDirectDrawSurface4*>(save->buffer);
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        if (!surface || surface->GetSurfaceDesc(&desc) != DD_OK ||
            desc.dwWidth < static_cast<DWORD>(width) || desc.dwHeight < static_cast<DWORD>(height))
            return 0;
        if (!DD_Save_Rect(surface, page_, x, y, width, height)) return 0;
    } else {
        if (!save->buffer || !Driver_Table.Drv_Get_Image ||
            i64{width} * height > i64{save->capacity})
            return 0;
        Driver_Table.Drv_Get_Image(page_, static_cast<i16>(x), static_cast<i16>(y),
                                   static_cast<u16*>(save->buffer), static_cast<u16>(width),
                                   static_cast<u16>(height));
    }
    save->x = x;
    save->y = y;
    save->width = width;
    save->height = height;
    return 1;
}

i32 HVMouse::Restore_Under(CursorSaveRecord* save) {
    if (!save || save->width == 0 || save->height == 0) return 0;
    if (Direct3D_Save()) {
        return DD_Restore_Rect(static_cast<IDirectDrawSurface4*>(save->buffer), page_, save->x,
                               save->y, save->width, save->height);
    }
    if (!Driver_Table.Drv_Put_Image) return 0;
    Driver_Table.Drv_Put_Image(page_, static_cast<i16>(save->x), static_cast<i16>(save->y),
                               static_cast<const u16*>(save->buffer), static_cast<u16>(save->width),
                               static_cast<u16>(save->height));
    return 1;
}

// A cursor whose picture cannot be saved is not drawn, so erasing it never
// leaves it on the page.
i32 HVMouse::Draw_Into(CursorSaveRecord* save) {
    EnterCriticalSection(&Input_Lock);
    i32 saved = Save_Under(save);
    if (saved) {
        Draw_Cursor();
        MouseStatus.shown = 1;
    }
    LeaveCriticalSection(&Input_Lock);
    return saved;
}

i32 HVMouse::Erase_From(CursorSaveRecord* save) {
    Restore_Under(save);
    MouseStatus.shown = 0;
    return 1;
}

const u16* HVMouse::Back_Image(i32* x, i32* y, i32* width, i32* height) const {
    if (x) *x = backX_;
    if (y) *y = backY_;
    if (width) *width = backWidth_;
    if (height) *height = backHeight_;
    return back_;
}
