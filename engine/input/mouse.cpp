#include "engine/input/mouse.h"

#include "engine/input/input_memory.h"
#include "engine/input/mouse_status.h"

namespace {

// The button latches belong to the process, not to one mouse object: they
// keep their value when a mouse is destroyed and another created. Written by
// the mouse's input thread under Input_Lock.
i32 g_leftLatch = 0;
i32 g_rightLatch = 0;

// The default cursor: an arrow pointing to the top-left corner.
constexpr i32 ARROW_SIZE = 10;
constexpr u16 ARROW_COLOUR = 100;
constexpr struct {
    i8 from, to, from2, to2;
} kArrowRows[ARROW_SIZE] = {{0, 5, -1, -1}, {0, 4, -1, -1}, {0, 3, -1, -1}, {0, 4, -1, -1},
                            {0, 1, 3, 5},   {0, 0, 4, 6},   {5, 7, -1, -1}, {6, 8, -1, -1},
                            {7, 9, -1, -1}, {8, 9, -1, -1}};

}  // namespace

HVMouse::HVMouse(i32 bufferSize) : HVInputDevice(bufferSize) {
    u16 arrow[ARROW_SIZE * ARROW_SIZE] = {};
    for (i32 row = 0; row < ARROW_SIZE; ++row) {
        for (i32 c = kArrowRows[row].from; c <= kArrowRows[row].to; ++c)
            arrow[row * ARROW_SIZE + c] = ARROW_COLOUR;
        for (i32 c = kArrowRows[row].from2; c >= 0 && c <= kArrowRows[row].to2; ++c)
            arrow[row * ARROW_SIZE + c] = ARROW_COLOUR;
    }
    Create_Cursor(1);
    Register_Cursor(0, arrow, 1, 0, 0, ARROW_SIZE, ARROW_SIZE);
}

HVMouse::~HVMouse() {
    // The thread calls the functions and moves the pointer: end it first.
    Stop_Thread();
    Free_Cursors();
    Free_Back_Image();
    Input_Free_List(functions_);
}

i32 HVMouse::Create(HINSTANCE instance, HWND window, i32 useThread) {
    switch (Open(instance, window, useThread, GUID_SysMouse, c_dfDIMouse,
                 DISCL_EXCLUSIVE | DISCL_FOREGROUND)) {
        case OpenResult::Failed:
            return 0;
        case OpenResult::NoCooperation:
            return 1;
        case OpenResult::Opened:
            break;
    }
    Activate();
    created_ = 1;
    return 1;
}

i32 HVMouse::Read_State() {
    DIMOUSESTATE state;
    if (!Read_Immediate(sizeof state, &state)) return 0;
    EnterCriticalSection(&Input_Lock);
    buttons_ = ((state.rgbButtons[0] & 0x80) ? 1 : 0) | ((state.rgbButtons[1] & 0x80) ? 2 : 0);
    MouseStatus.buttons = static_cast<u16>(buttons_);
    LeaveCriticalSection(&Input_Lock);
    return 1;
}

void HVMouse::Set_Range(i32 x0, i32 y0, i32 x1, i32 y1) {
    EnterCriticalSection(&Input_Lock);
    x0_ = x0;
    y0_ = y0;
    x1_ = x1;
    y1_ = y1;
    LeaveCriticalSection(&Input_Lock);
}

i32 HVMouse::RegisterFunction(u16 mask, MouseFunction function) {
    auto* node = static_cast<MouseFunctionNode*>(Input_New(sizeof(MouseFunctionNode)));
    if (!node) {
        Input_Box("HVMouse::RegisterFunction Error 1\n");
        return 0;
    }
    node->mask = mask;
    node->function = function;
    node->next = functions_.load();
    functions_.store(node);
    return 1;
}

// Small movements stay, larger ones are sped up by half, fast ones doubled;
// the result is kept inside [low, high]. 64-bit so no record can overflow it.
void HVMouse::Move(i32* coordinate, i32 delta, i32 low, i32 high) {
    i64 d = delta;
    i64 size = d < 0 ? -d : d;
    if (size > 7) {
        d *= 2;
    } else if (size > 3) {
        d = d * 3 / 2;
    }
    i64 next = *coordinate + d;
    if (next < low) next = low;
    if (next > high) next = high;
    *coordinate = static_cast<i32>(next);
}

// A press while the latch is set, or a release while it is clear, changes
// nothing and raises no event.
void HVMouse::Press(u32 data, i32* latch, u16 bit, u16 downEvent, u16 upEvent) {
    if (data & 0x80) {
        if (*latch) return;
        buttons_ |= bit;
        eventBits_ |= downEvent;
        *latch = 1;
    } else {
        if (!*latch) return;
        buttons_ &= ~bit;
        eventBits_ |= upEvent;
        *latch = 0;
    }
}

void HVMouse::Publish() {
    MouseStatus.x = static_cast<u16>(x_);
    MouseStatus.y = static_cast<u16>(y_);
    MouseStatus.buttons = static_cast<u16>(buttons_);
}

void HVMouse::Call_Functions() {
    for (MouseFunctionNode* node = functions_.load(); node; node = node->next)
        if (node->mask & eventBits_) node->function();
}

i32 HVMouse::Process_Buffered_Data() {
    if (!Read_Buffered(0) || recordsRead_ == 0) return 0;
    eventBits_ = 0;
    for (i32 i = 0; i < recordsRead_; ++i) {
        const DIDEVICEOBJECTDATA& record = records_[i];
        switch (record.dwOfs) {
            case DIMOFS_X:
            case DIMOFS_Y:
                EnterCriticalSection(&Input_Lock);
                if (record.dwOfs == DIMOFS_X) {
                    Move(&x_, static_cast<i32>(record.dwData), x0_, x1_);
                } else {
                    Move(&y_, static_cast<i32>(record.dwData), y0_, y1_);
                }
                Publish();
                eventBits_ |= MOUSE_MOVE;
                break;
            case DIMOFS_Z:
                EnterCriticalSection(&Input_Lock);
                wheel_ = static_cast<i32>(record.dwData);
                MouseStatus.wheel = static_cast<u16>(wheel_);
                Publish();
                eventBits_ |= MOUSE_WHEEL;
                break;
            case DIMOFS_BUTTON0:
                EnterCriticalSection(&Input_Lock);
                Press(record.dwData, &g_leftLatch, 1, MOUSE_LEFT_DOWN, MOUSE_LEFT_UP);
                Publish();
                break;
            case DIMOFS_BUTTON1:
                EnterCriticalSection(&Input_Lock);
                Press(record.dwData, &g_rightLatch, 2, MOUSE_RIGHT_DOWN, MOUSE_RIGHT_UP);
                Publish();
                break;
            default:
                continue;
        }
        LeaveCriticalSection(&Input_Lock);
        Call_Functions();
        eventBits_ = 0;
    }
    return 1;
}
