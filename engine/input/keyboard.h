// The keyboard: 256 key states by scan code, the last key pressed, the
// modifier flags, the functions bound to keys and the scan-code-to-character
// table. The input thread writes the states; any thread may read them, so
// they are atomics.
#pragma once

#include <atomic>

#include "engine/input/input_device.h"

// Modifier flags: set while the key is held.
enum : u16 {
    MOD_RIGHT_SHIFT = 0x001,
    MOD_LEFT_SHIFT = 0x002,
    MOD_RIGHT_CTRL = 0x004,
    MOD_LEFT_CTRL = 0x008,
    MOD_RIGHT_ALT = 0x010,
    MOD_LEFT_ALT = 0x020,
    MOD_CAPS_LOCK = 0x040,
    MOD_GRAVE = 0x080,
    MOD_SCROLL_LOCK = 0x100,
};

// A key function's mask that fires on any key.
constexpr u16 KEY_MASK_ANY = 255;

using KeyFunction = void (*)();

struct KeyFunctionNode {
    u16 mask;
    u8 key;
    KeyFunction function;
    KeyFunctionNode* next;
};

class HVKeyboard : public HVInputDevice {
  public:
    explicit HVKeyboard(i32 bufferSize);
    ~HVKeyboard() override;

    i32 Process_Buffered_Data() override;
    i32 Create(HINSTANCE instance, HWND window, i32 useThread) override;
    i32 Read_State() override;

    i32 RegisterFunction(u16 mask, u8 key, KeyFunction function);
    u16 Get_Modifiers() const { return modifiers_; }
    // The character of a scan code in the current shift state; 0 when none.
    u32 Scan_To_Char(u32 scanCode) const;
    // The character of the last key, which is consumed; its scan code to out.
    u32 Read_Key(u16* out);
    // The same without consuming the key.
    u32 Peek_Key(u16* out);
    // The character of the given key; the last key is consumed when it is
    // that key.
    u32 Read_Key_Of(u16 scanCode);
    // 1 when no record waits and no key is unread.
    i32 Is_Idle();
    // The state byte of a scan code (bit 7: down); 0 beyond the table.
    u8 Key_State(u32 scanCode) const;

  private:
    void Recompute_Modifiers();
    void Call_Functions();

    std::atomic<u8> keys_[256];
    std::atomic<KeyFunctionNode*> functions_{nullptr};
    std::atomic<u16> modifiers_{0};
    std::atomic<u16> lastKey_{0};
    std::atomic<u16> batch_{0};
    std::atomic<u16> keyBatch_[256];
};
