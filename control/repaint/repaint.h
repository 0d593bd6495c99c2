// The battle screen's repaint: once per drawn frame every layer is redrawn
// inside the bounding box of the collected refresh regions and the result
// shown; and the immediate repaint of the area under a sprite cursor.
#pragma once

#include "platform/types.h"

// 1 while the game cursor is drawn into the work page, to go to the screen
// with the frame's copy.
extern i32 CursorOnWorkPage;

// Draws one frame and zeroes the refresh-request count. Nothing happens
// while the display's surfaces are lost: the lists and the count wait for
// the next call.
void RepaintFrame();
// Repaints the cursor's last rectangle through every layer straight onto
// the visible page, leaving the frame's lists and count as they were. A
// call from inside it returns at once.
void RepaintRect();
