// The mouse's table of cursors: software cursors with their own pixel frames
// and custom cursors drawn by a function of the caller.
#include <cstring>

#include "engine/input/input_memory.h"
#include "engine/input/mouse.h"
#include "engine/input/mouse_status.h"
#include "engine/memory/heap.h"

namespace {
// Pixel frames are single allocations; larger images than this are refused.
constexpr i64 MAX_CURSOR_BYTES = 0x7FFFFFF0;
}  // namespace

void HVMouse::Free_Cursors() {
    if (cursors_) {
        for (i32 i = 0; i < cursorCount_; ++i)
            if (cursors_[i].frames) Free_Mem(cursors_[i].frames);
        Input_Delete(cursors_);
    }
    cursors_ = nullptr;
    cursorCount_ = 0;
}

i32 HVMouse::Create_Cursor(i32 n) {
    if (n <= 0) {
        Input_Box("HVMouse::Create_Cursor( input parameter <= 0 )!");
        return 0;
    }
    Free_Cursors();
    current_ = 0;
    frame_ = 0;
    cursors_ = static_cast<CursorRecord*>(Input_New(sizeof(CursorRecord) * static_cast<u32>(n)));
    if (!cursors_) {
        Input_Box("HVMouse::Create_Cursor Memory Allocation Error!");
        return 0;
    }
    std::memset(cursors_, 0, sizeof(CursorRecord) * static_cast<u32>(n));
    cursorCount_ = n;
    return 1;
}

i32 HVMouse::Register_Cursor(i32 index, const u16* pixels, i32 frames, i32 hotX, i32 hotY,
                             i32 width, i32 height) {
    // Each factor must be positive: two negative ones would give a positive
    // size and a record that draws with negative extents.
    i64 size = static_cast<i64>(frames) * width * height * 2;
    if (frames <= 0 || width <= 0 || height <= 0 || size > MAX_CURSOR_BYTES || !pixels ||
        index < 0 || index >= cursorCount_) {
        Input_Box("HVMouse::Register_Cursor invalid input parameter!");
        return 0;
    }
    auto* copy = static_cast<u16*>(New_Mem(static_cast<u32>(size)));
    if (!copy) {
        Input_Box("HVMouse::Create_Cursor Memory Allocation Error!");
        return 0;
    }
    CursorRecord& record = cursors_[index];
    if (record.frames) Free_Mem(record.frames);
    record = {frames, width, height, hotX, hotY, copy, nullptr, nullptr};
    std::memcpy(copy, pixels, static_cast<size_t>(size));
    return 1;
}

i32 HVMouse::RegisterCustomCursor(i32 index, void* user, i32 x0, i32 y0, i32 x1, i32 y1, i32 frames,
                                  CursorDrawFunction function) {
    if (index < 0 || index >= cursorCount_) {
        Input_Box("HVMouse::RegisterCustomCursor invalid input parameter!");
        return 0;
    }
    CursorRecord& record = cursors_[index];
    if (record.frames) Free_Mem(record.frames);
    record = {frames, x1 - x0 + 1, y1 - y0 + 1, -x0, -y0, nullptr, function, user};
    return 1;
}

i32 HVMouse::SetCursorSet(i32 index, CursorRecord* destination) {
    if (index < 0 || index >= cursorCount_ || !destination) {
        Input_Box("HVMouse::SetCursorSet invalid input parameter!\n");
        return 0;
    }
    *destination = cursors_[index];
    return 1;
}

const CursorRecord* HVMouse::Cursor(i32 index) const {
    return index >= 0 && index < cursorCount_ ? &cursors_[index] : nullptr;
}

i32 HVMouse::Select_Cursor(i32 index) {
    if (index < 0 || index >= cursorCount_) return 0;
    current_ = index;
    frame_ = 0;
    if (MouseStatus.shown && !cursors_[index].draw) {
        Hide_Cursor();
        Show_Cursor();
    }
    return 1;
}

// Without a valid current cursor there is no frame count to count against;
// nothing changes.
i32 HVMouse::Animate() {
    const CursorRecord* cursor = Cursor(current_);
    if (!cursor) return 0;
    if (++frame_ >= cursor->frameCount) frame_ = 0;
    if (!cursor->draw) {
        Hide_Cursor();
        Show_Cursor();
    }
    return 1;
}
