#pragma once

#include "control/mouse/game_mouse.h"

struct CursorSlotSpec {
    // The shape's name in the cursor pack; none for a slot that borrows.
    const char* shape;
    // The slot whose shapes a borrowing slot shows.
    i32 sharedFrom;
    u8 r, g, b;
};
extern const CursorSlotSpec Cursor_Slot_Specs[GAME_MOUSE_SLOTS];
