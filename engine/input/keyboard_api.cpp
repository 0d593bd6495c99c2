/*
 * Owns the single keyboard and answers the game's questions about it. Most answers are first taken
 * live from the device, then handed to Platform_Seam_Pass by address, and the caller gets what the
 * record holds afterwards. Without a keyboard these queries still pass a 0 through the seam.
 * Keyboard_Discard_Key and Keyboard_Wait_Key go straight to the device. Keyboard_Init has to come
 * before functions are registered.
 */
#include "engine/input/keyboard_api.h"

#include <thread>

#include "platform/seam.h"

HVKeyboard* Keyboard_Device = nullptr;

namespace {
constexpr i32 KEYBOARD_BUFFER_RECORDS = 16;
}

i32 Keyboard_Init(HINSTANCE instance, HWND window) {
    // A repeated call keeps the existing keyboard and ignores the new instance and window.
    if (Keyboard_Device) return 1;
    Keyboard_Device = new HVKeyboard(KEYBOARD_BUFFER_RECORDS);
    // The class's own operator new is noexcept and may return null, so this test is needed.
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

namespace {

// The keyboard's answer to the main thread, as the seam sees it.
SeamValue Through_Seam(SeamKind kind, i32 question, u32 value, u32 extra = 0) {
    SeamValue v{question, value, extra};
    Platform_Seam_Pass(kind, &v);
    return v;
}

}  // namespace

u16 Keyboard_Get_Modifiers() {
    const u16 live = Keyboard_Device ? Keyboard_Device->Get_Modifiers() : 0;
    return static_cast<u16>(Through_Seam(SeamKind::Modifiers, 0, live).value);
}

// Scan codes beyond the 256 key states are never down.
i32 Key_Is_Down(i32 scanCode) {
    // The sign is tested before the cast to unsigned. Bit 7 of the state byte means down, so 0x80
    // gives 1 and a scan code of -1 gives 0.
    const i32 live = Keyboard_Device && scanCode >= 0 &&
                             (Keyboard_Device->Key_State(static_cast<u32>(scanCode)) & 0x80)
                         ? 1
                         : 0;
    return Through_Seam(SeamKind::KeyDown, scanCode, static_cast<u32>(live)).value ? 1 : 0;
}

i32 Keyboard_Has_Input() {
    const i32 live = Keyboard_Device && !Keyboard_Device->Is_Idle() ? 1 : 0;
    return Through_Seam(SeamKind::KeyInput, 0, static_cast<u32>(live)).value ? 1 : 0;
}

namespace {

// A character the keyboard gave (read is its read, with a keyboard), with
// the modifier flags, as the seam sees it.
template <typename Read>
u16 Read_Character(u16* modifiers, Read read) {
    u32 c = 0;
    u16 flags = 0;
    if (Keyboard_Device) {
        // The read comes before the flags: without an input thread it is what processes waiting
        // records and so updates the modifiers. The callers' lambdas use Keyboard_Device unchecked
        // and rely on the test above.
        c = read();
        flags = Keyboard_Device->Get_Modifiers();
    }
    const SeamValue v = Through_Seam(SeamKind::KeyRead, 0, static_cast<u16>(c), flags);
    if (modifiers && Keyboard_Device) *modifiers = static_cast<u16>(v.extra);
    return static_cast<u16>(v.value);
}

}  // namespace

u16 Keyboard_Read_Key(u16* modifiers) {
    return Read_Character(modifiers, [] { return Keyboard_Device->Read_Key(nullptr); });
}

u16 Keyboard_Read_Key_Of(u16 scanCode, u16* modifiers) {
    return Read_Character(modifiers, [scanCode] { return Keyboard_Device->Read_Key_Of(scanCode); });
}

u16 Keyboard_Peek_Key(u16* modifiers) {
    u16 scanCode = 0;
    u16 flags = 0;
    if (Keyboard_Device) {
        Keyboard_Device->Peek_Key(&scanCode);
        flags = Keyboard_Device->Get_Modifiers();
    }
    // Unlike the reading functions, this passes on the scan code and not the character.
    const SeamValue v = Through_Seam(SeamKind::KeyPeek, 0, scanCode, flags);
    if (modifiers && Keyboard_Device) *modifiers = static_cast<u16>(v.extra);
    return static_cast<u16>(v.value);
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
        // A waiting record may be a mere release, and a tapped key may already be up; both send
        // the loop round again. A held key without a character ends the wait with 0.
        if (Keyboard_Device->Key_State(scanCode) & 0x80) return static_cast<u16>(c);
    }
}
