// The game's interface to the keyboard: one keyboard object behind flat
// functions. Every function tests whether the keyboard exists and otherwise
// returns 0 or does nothing.
#pragma once

#include "engine/input/keyboard.h"

// The current keyboard; the window procedure activates and deactivates it
// with the window's focus.
extern HVKeyboard* Keyboard_Device;

i32 Keyboard_Init(HINSTANCE instance, HWND window);
i32 Keyboard_Shutdown();
i32 Keyboard_Register_Function(u16 mask, i32 key, KeyFunction function);
u16 Keyboard_Get_Modifiers();
i32 Key_Is_Down(i32 scanCode);
i32 Keyboard_Has_Input();
// The character of the last key, which is consumed; the modifier flags go
// to modifiers.
u16 Keyboard_Read_Key(u16* modifiers);
// The character of the key a key event names, read as Keyboard_Read_Key
// reads the last key (which is consumed when it is that key): a key typed
// before the last one was read keeps its own character.
u16 Keyboard_Read_Key_Of(u16 scanCode, u16* modifiers);
// The scan code of the last key, not consumed; the modifier flags go to
// modifiers when given.
u16 Keyboard_Peek_Key(u16* modifiers);
void Keyboard_Discard_Key();
// Waits for the next key that is still down when read; its character.
u16 Keyboard_Wait_Key();
