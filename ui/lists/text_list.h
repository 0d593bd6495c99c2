// Lists of text lines: containers filled at run time with one control per
// line, with word wrap for long texts.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr i32 WRAP_MAX_LINES = 50;

Control* List_AddTextLine(Control* list, const char* text, i32 x, i32 y, MemHandle font,
                          const u32* colours, const u8* stateMap, ControlCallback callback,
                          u8 controlType);
Control* List_AddWrappedText(Control* list, const char* text, MemHandle font, const u32* colours,
                             const u8* stateMap, ControlCallback callback, i32 margin,
                             i32 bufferSize);
// Moves the list's scroll bar (the control its value names, if any) to the
// end, as its end key does.
void List_Scroll_To_End(Control* list);
// Copies text into out, a LF where a line would pass width; the number of
// lines (0 for null arguments, a buffer below 5 bytes or an empty text).
i32 Wrap_Text(char* out, const char* text, i32 size, MemHandle font, i32 width);
