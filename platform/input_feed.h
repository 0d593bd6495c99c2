// What feeds the input devices: the backend's events (relative mouse motion,
// buttons, wheel, key scan codes) and, in tests, injected records, failures
// and a wait until the input threads have handled everything injected.
#pragma once

#include "platform/input.h"
#include "platform/types.h"

// Backend feeds, in the shape of the backend's input hooks. The devices take
// relative motion only; the pointer position is the mouse object's own.
// Buttons: 0 left, 1 right, 2 middle, 3 the first side button; others are
// ignored. The wheel takes steps (positive away from the user); a step is 120
// units of the wheel axis. Keys take the backend's scan codes (USB HID
// keyboard usages), mapped to the device's key numbers; keys without a number
// are ignored.
void Input_Feed_Mouse_Motion(i32 x, i32 y, i32 dx, i32 dy);
void Input_Feed_Mouse_Button(i32 button, bool down);
void Input_Feed_Mouse_Wheel(i32 steps);
void Input_Feed_Key(i32 usbScancode, bool down);

// Points the backend's mouse and key hooks at these feeds; DirectInputCreateA
// does it, so the devices hear the backend from their creation on.
void Input_Attach_Backend();

// The device key number of a USB HID keyboard usage, 0 when it has none.
u8 Input_Key_Number(i32 usbScancode);

// Wheel axis units per wheel step.
constexpr i32 INPUT_WHEEL_STEP = 120;

// Test interface.
enum class InputCall : u32 {
    DirectInputCreate,
    CreateDevice,
    SetDataFormat,
    SetCooperativeLevel,
    SetProperty,
    SetEventNotification,
    Acquire,
    GetDeviceState,
    Count
};

// Makes every later call of that kind return result (DI_OK again restores it).
void Platform_Input_Fail(InputCall call, HRESULT result);
// Clears all forced failures, the physical key and button state and every
// device's queue.
void Platform_Input_Reset();
// One raw record for every acquired mouse or keyboard device (offset, data).
void Platform_Input_Inject_Mouse(DWORD offset, DWORD data);
void Platform_Input_Inject_Key(u8 scanCode, bool down);
// The devices of a kind lose their acquisition as when another program takes
// them: their next reads return DIERR_INPUTLOST until acquired again.
void Platform_Input_Lose(const InputDeviceGuid& guid);
// Waits until every acquired device's queue is empty, its event unsignalled
// and a thread blocked in the wait on that event: everything injected so far
// has been handled. False when that has not happened within timeoutMs.
bool Platform_Input_Wait_Handled(u32 timeoutMs = 5000);
// Live platform devices of a kind (created and not released).
int Platform_Input_Device_Count(const InputDeviceGuid& guid);
