// The mouse: the pointer inside a movement rectangle with acceleration, the
// buttons and the wheel, the functions called on mouse events, and the cursor
// that is drawn at the pointer.
#pragma once

#include <atomic>

#include "engine/input/input_device.h"

// Event bits of the record being processed.
enum : u16 {
    MOUSE_LEFT_UP = 0x01,
    MOUSE_LEFT_DOWN = 0x02,
    MOUSE_RIGHT_UP = 0x04,
    MOUSE_RIGHT_DOWN = 0x08,
    MOUSE_MOVE = 0x10,
    MOUSE_WHEEL = 0x20,
};

using MouseFunction = void (*)();

struct MouseFunctionNode {
    u16 mask;
    MouseFunction function;
    MouseFunctionNode* next;
};

// Draws a custom cursor: (1, x, y, cursor index, user data, animation frame).
using CursorDrawFunction = void (*)(i32 mode, i32 x, i32 y, i32 index, void* user, i32 frame);

struct CursorRecord {
    i32 frameCount;
    i32 width;
    i32 height;
    i32 hotX;
    i32 hotY;
    u16* frames;  // frameCount x width x height pixels; none for a custom cursor
    CursorDrawFunction draw;
    void* user;
};

// A caller's copy of the page under the cursor. The buffer holds capacity
// 16-bit pixels; under the Direct3D driver it is a page surface instead and
// capacity is not used.
struct CursorSaveRecord {
    i32 x;
    i32 y;
    i32 width;
    i32 height;
    void* buffer;
    i32 capacity;
};

class HVMouse : public HVInputDevice {
  public:
    explicit HVMouse(i32 bufferSize);
    ~HVMouse() override;

    i32 Process_Buffered_Data() override;
    i32 Create(HINSTANCE instance, HWND window, i32 useThread) override;
    i32 Read_State() override;

    void Set_Range(i32 x0, i32 y0, i32 x1, i32 y1);
    i32 RegisterFunction(u16 mask, MouseFunction function);

    // Cursor table.
    i32 Create_Cursor(i32 n);
    i32 Register_Cursor(i32 index, const u16* pixels, i32 frames, i32 hotX, i32 hotY, i32 width,
                        i32 height);
    i32 RegisterCustomCursor(i32 index, void* user, i32 x0, i32 y0, i32 x1, i32 y1, i32 frames,
                             CursorDrawFunction function);
    i32 SetCursorSet(i32 index, CursorRecord* destination);
    i32 Select_Cursor(i32 index);
    i32 Animate();

    // Cursor drawing (main thread).
    i32 Show_Cursor();
    i32 Hide_Cursor();
    i32 Draw_Cursor();
    i32 SaveCursorBackImage();
    i32 Save_Under(CursorSaveRecord* save);
    i32 Restore_Under(CursorSaveRecord* save);
    i32 Draw_Into(CursorSaveRecord* save);
    i32 Erase_From(CursorSaveRecord* save);

    void Set_Page(u16 page) { page_ = page; }
    u16 Page() const { return page_; }
    i32 Cursor_Count() const { return cursorCount_; }
    i32 Current_Cursor() const { return current_; }
    i32 Anim_Frame() const { return frame_; }
    const CursorRecord* Cursor(i32 index) const;
    // The saved picture under the cursor: x, y, width, height; null when none.
    const u16* Back_Image(i32* x, i32* y, i32* width, i32* height) const;

  private:
    void Move(i32* coordinate, i32 delta, i32 low, i32 high);
    void Press(u32 data, i32* latch, u16 bit, u16 downEvent, u16 upEvent);
    void Publish();
    void Call_Functions();
    void Free_Cursors();
    void Free_Back_Image();
    // The current cursor's image rectangle cut to the inclusive clip
    // rectangle; false when there is no cursor or nothing of it is left.
    bool Cursor_Rect(i64 cx0, i64 cy0, i64 cx1, i64 cy1, i32* x, i32* y, i32* width,
                     i32* height) const;

    i32 x0_ = 0, y0_ = 0, x1_ = 639, y1_ = 479;  // movement rectangle, inclusive
    i32 x_ = 0, y_ = 0;
    i32 wheel_ = 0;
    i32 buttons_ = 0;
    u16 eventBits_ = 0;
    CursorRecord* cursors_ = nullptr;
    i32 backX_ = 0, backY_ = 0, backWidth_ = 0, backHeight_ = 0;
    u16* back_ = nullptr;
    i32 cursorCount_ = 0;
    i32 current_ = 0;
    i32 frame_ = 0;
    std::atomic<MouseFunctionNode*> functions_{nullptr};
    u16 page_ = 0;
};
