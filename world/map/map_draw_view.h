// The battle view's drawing state shared with the interface and the
// objects' own drawing.
#pragma once

#include "platform/types.h"

// The battle panel's height; the battle view reaches 31 rows into it.
constexpr i32 BATTLE_PANEL_HEIGHT = 156;
constexpr i32 VIEW_ROWS_IN_PANEL = 31;

// The battle view on the screen runs from (0, 0) to (ViewRight, ViewBottom)
// (SetScreenLimits sets them for the battle's screen).
extern i32 ViewRight;
extern i32 ViewBottom;
// While set (the battle input toggles it) each drawing first waits for a key.
extern i32 Map_Debug_Step;

// A redraw rectangle narrower than this is drawn alone; a wider one
// redraws the whole view.
constexpr i32 DRAW_PARTIAL_WIDTH = 50;
constexpr i32 DRAW_TILE_IN_OBJECT_CELL_CODE = 2053147;
// The map point under the mouse has this x while the mouse is off the map.
constexpr i32 MOUSE_OFF_MAP = 0x8000;
