// Drag selection: holding the left button on the battle view and moving
// the pointer more than 30 pixels draws a frame; releasing the button
// selects what lies inside it.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

// The pointer must move further than this (|dx| + |dy|) to start a frame.
constexpr i32 DRAG_THRESHOLD = 30;
// The frame's 16-bit pixel value without a 3D driver.
constexpr u16 DRAG_FRAME_PIXEL = 0x0FFF;

// Saved in this order, six 32-bit values.
struct DragSelectState {
    u32 start = 0;    // packed screen point
    u32 current = 0;  // packed screen point
    i32 active = 0;   // a frame is being dragged
    i32 changed = 0;  // the frame moved since the last refresh (3D drivers)
    i32 armed = 0;    // a left press was seen and the button not released
    u32 press = 0;    // packed screen point of the press
};
extern DragSelectState Drag_Select;

i32 DragSelect_CheckStart();
void DragSelect_Begin();
void DragSelect_Drag();
void DragSelect_End();
void DragSelect_Disarm();
void DragSelect_Abort();
void DragSelect_Refresh();
void DragSelect_Redraw();
i32 DragSelect_Reset();
i32 DragSelect_Clear();
i32 SLDragSelectVar(SaveLoadManager* s);
