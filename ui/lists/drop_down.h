// Drop-down lists of names or colour swatches that open under a control
// (their anchor) over the rest of the board, which is disabled meanwhile.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Set up with the menu resources: the fonts of the menu rows and the colour
// block of list lines.
extern MemHandle MenuFont;
extern MemHandle SmallMenuFont;
extern u32 ListLineColours[COLOR_COUNT];

i32 DropDown_Open(Control* anchor, const char* names, i32 stride, i32 count);
i32 DropDown_OpenColors(Control* anchor, const u32* colours, i32 count);
i32 DropDown_Item_OnEvent(const InputEvent* event, Control* row, i32 code);
i32 DropDown_OnEvent(const InputEvent* event, Control* dropDown, i32 code);
