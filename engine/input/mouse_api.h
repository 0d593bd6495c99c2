// The game's interface to the mouse: one mouse object behind flat functions.
// Every function tests whether the mouse exists and otherwise returns 0 or
// does nothing. Cursor numbers here count from 1.
#pragma once

#include "engine/input/mouse.h"

// The current mouse; the window procedure activates and deactivates it with
// the window's focus.
extern HVMouse* Mouse_Device;

i32 Mouse_Init(HINSTANCE instance, HWND window, i32 x0, i32 y0, i32 x1, i32 y1);
void Mouse_Shutdown();
void Mouse_Set_Range(i32 x0, i32 y0, i32 x1, i32 y1);
i32 Mouse_Create_Cursors(i32 n);
i32 Mouse_Register_Custom_Cursor(i32 n, void* user, i32 x0, i32 y0, i32 x1, i32 y1, i32 frames,
                                 CursorDrawFunction function);
i32 Mouse_Set_Cursor(i32 n);
void Mouse_Select_Cursor(i32 n);
i32 Mouse_Animate();
i32 Mouse_Get_Anim_Frame();
i32 Mouse_Hide_Cursor();
i32 Mouse_Draw_Cursor(CursorSaveRecord* save);
i32 Mouse_Erase_Cursor(CursorSaveRecord* save);
i32 Mouse_Set_Page(i32 page);
// The page the cursor is drawn on (0 without a mouse).
i32 Mouse_Get_Page();
i32 Mouse_Register_Function(u16 mask, MouseFunction function);
