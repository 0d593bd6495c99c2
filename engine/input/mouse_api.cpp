/*
 * Owns the single mouse and forwards the game's calls to it, turning cursor numbers into table
 * indexes by subtracting 1. Beside the device it keeps MouseStatus current: whether a mouse is
 * present and shown, and the size of the selected cursor. Mouse_Init must come first, and
 * Mouse_Shutdown makes a new Mouse_Init possible.
 */
#include "engine/input/mouse_api.h"

#include "engine/input/mouse_status.h"

HVMouse* Mouse_Device = nullptr;

namespace {
constexpr i32 MOUSE_BUFFER_RECORDS = 16;
}

i32 Mouse_Init(HINSTANCE instance, HWND window, i32 x0, i32 y0, i32 x1, i32 y1) {
    // A second call returns 0 and leaves the existing mouse and its range alone.
    if (Mouse_Device) return 0;
    Mouse_Device = new HVMouse(MOUSE_BUFFER_RECORDS);
    if (!Mouse_Device) return 0;
    i32 result = Mouse_Device->Create(instance, window, 1);
    Mouse_Device->Set_Range(x0, y0, x1, y1);
    if (result == 1) {
        MouseStatus.present = 1;
        // Create also returns 1 when the cooperative level was refused. The mouse is then present
        // but not created, shown stays 0 and Mouse_Hide_Cursor does nothing.
        MouseStatus.shown = Mouse_Device->Is_Created() ? 1 : 0;
        // Number 1 is index 0, where the constructor registered the 10 by 10 arrow.
        Mouse_Set_Cursor(1);
    }
    return result;
}

void Mouse_Shutdown() {
    if (!Mouse_Device) return;
    MouseStatus.present = 0;
    delete Mouse_Device;
    Mouse_Device = nullptr;
}

void Mouse_Set_Range(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (Mouse_Device) Mouse_Device->Set_Range(x0, y0, x1, y1);
}

i32 Mouse_Create_Cursors(i32 n) {
    if (!Mouse_Device) return 0;
    Mouse_Device->Create_Cursor(n);
    return 1;
}

i32 Mouse_Register_Custom_Cursor(i32 n, void* user, i32 x0, i32 y0, i32 x1, i32 y1, i32 frames,
                                 CursorDrawFunction function) {
    if (!Mouse_Device) return 0;
    return Mouse_Device->RegisterCustomCursor(n - 1, user, x0, y0, x1, y1, frames, function);
}

i32 Mouse_Set_Cursor(i32 n) {
    if (!Mouse_Device) return 0;
    if (!Mouse_Device->Select_Cursor(n - 1)) {
        // A refused number leaves the cursor size in MouseStatus as it was.
        Mouse_Device->Show_Cursor();
        return 0;
    }
    CursorRecord cursor;
    Mouse_Device->SetCursorSet(n - 1, &cursor);
    MouseStatus.cursorWidth = static_cast<u16>(cursor.width);
    MouseStatus.cursorHeight = static_cast<u16>(cursor.height);
    return 1;
}

void Mouse_Select_Cursor(i32 n) {
    if (Mouse_Device) Mouse_Set_Cursor(n);
}

i32 Mouse_Animate() {
    if (!Mouse_Device) return 0;
    Mouse_Device->Animate();
    return 1;
}

i32 Mouse_Get_Anim_Frame() {
    return Mouse_Device ? Mouse_Device->Anim_Frame() : 0;
}

i32 Mouse_Hide_Cursor() {
    if (!Mouse_Device || !MouseStatus.shown) return 0;
    Mouse_Device->Hide_Cursor();
    return 1;
}

i32 Mouse_Draw_Cursor(CursorSaveRecord* save) {
    if (!Mouse_Device) return 0;
    return Mouse_Device->Draw_Into(save);
}

i32 Mouse_Erase_Cursor(CursorSaveRecord* save) {
    if (!Mouse_Device) return 0;
    Mouse_Device->Erase_From(save);
    return 1;
}

i32 Mouse_Set_Page(i32 page) {
    if (!Mouse_Device) return 0;
    // The page is kept in 16 bits, so -1 is read back by Mouse_Get_Page as 65535.
    Mouse_Device->Set_Page(static_cast<u16>(page));
    return 1;
}

i32 Mouse_Get_Page() {
    return Mouse_Device ? Mouse_Device->Page() : 0;
}

i32 Mouse_Register_Function(u16 mask, MouseFunction function) {
    if (!Mouse_Device) return 0;
    // One shared bit is enough for a call, unlike the keyboard's exact masks: 0x03 fires on both
    // press and release of the left button. The function runs on the thread that processes the
    // records, after Input_Lock is released.
    Mouse_Device->RegisterFunction(mask, function);
    return 1;
}
