#include "engine/input/keyboard_api.h"

#include <thread>

HVKeyboard* Keyboard_Device = nullptr;

namespace {
constexpr i32 KEYBOARD_BUFFER_RECORDS = 16;
}

i32 Keyboard_Init(HINSTANCE instance, HWND window) {
    if (Keyboard_Device) return 1;
    Keyboard_Device = new HVKeyboard(KEYBOARD_BUFFER_RECORDS);
    if (!Keyboard_Device) return 0;
    return Keyboard_Device->Create(instance, window, 1) ? 1 : 0;
}

i32 Keyboard_Shutdown() {
    delete Keyboard_Device;
    Keyboard_Device = nullptr;
    return 1;
}

i32 Keyboard_Register_Function(u16 mask, i32 key, KeyFunction function) {
    if (!Keyboard_Device) return 0;
    Keyboard_Device->RegisterFunction(mask & 0xFF, static_cast<u8>(key), function);
    return 1;
}

u16 Keyboard_Get_Modifiers() {
    return Keyboard_Device ? Keyboard_Device->Get_Modifiers() : 0;
}

// Scan codes beyond the 256 key states are never down.
i32 Key_Is_Down(i32 scanCode) {
    if (!Keyboard_Device || scanCode < 0) return 0;
    return (Keyboard_Device->Key_State(static_cast<u32>(scanCode)) & 0x80) ? 1 : 0;
}

i32 Keyboard_Has_Input() {
    if (!Keyboard_Device) return 0;
    return Keyboard_Device->Is_Idle() ? 0 : 1;
}

u16 Keyboard_Read_Key(u16* modifiers) {
    if (!Keyboard_Device) return 0;
    u32 c = Keyboard_Device->Read_Key(nullptr);
    if (modifiers) *modifiers = Keyboard_Device->Get_Modifiers();
    return static_cast<u16>(c);
}

u16 Keyboard_Peek_Key(u16* modifiers) {
    if (!Keyboard_Device) return 0;
    u16 scanCode = 0;
    Keyboard_Device->Peek_Key(&scanCode);
    if (modifiers) *modifiers = Keyboard_Device->Get_Modifiers();
    return scanCode;
}

void Keyboard_Discard_Key() {
    if (Keyboard_Device) Keyboard_Device->Read_Key(nullptr);
}

// A key pressed and released before it was read is skipped. The wait yields
// the processor between looks.
u16 Keyboard_Wait_Key() {
    if (!Keyboard_Device) return 0;
    for (;;) {
        while (Keyboard_Device->Is_Idle()) std::this_thread::yield();
        u16 scanCode = 0;
        u32 c = Keyboard_Device->Read_Key(&scanCode);
        if (Keyboard_Device->Key_State(scanCode) & 0x80) return static_cast<u16>(c);
    }
}
