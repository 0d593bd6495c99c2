// Searches and helpers on control trees, and the string helpers screens use
// with their lists.
#pragma once

#include "platform/types.h"

class Control;
class Container;

// The first control of the tree (the root included, depth first, children
// in order) whose id matches (0: any), control type (-1: any) and picture
// type (-1: any); null for a null root.
Control* FindCtrlEx(Control* root, u16 id, i32 controlType, i32 pictureType);
// The first radio button child that is selected.
Control* Find_Checked_Item(Control* container);
// Enables (state normal, code 1) or disables (state inactive, code 2) every
// child whose state differs, then shows or hides every child.
void Enable_Children(Control* container, i32 enable, i32 visible);
i32 Ctrl_RemoveChildren(Control* control);
// At most size - 1 bytes of text, terminated; 0 for a null buffer or a size
// outside 1..257 (the buffer is then untouched).
i32 Copy_Limited_String(char* buffer, const char* text, i32 size);
// Cuts text to fit size bytes with its terminator without splitting a
// double-byte character; a size below 1 changes nothing.
i32 Truncate_DBCS_String(char* text, i32 size);
