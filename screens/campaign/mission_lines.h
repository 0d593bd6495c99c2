// What the two campaign boards share: the lines of a campaign's missions,
// the colour blocks of their texts, choosing a control as a click would and
// closing a board with a result.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

constexpr u8 CHOICE_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
// A width of -1 and a height of 0 take the shape's own size.
constexpr i32 SIZE_FROM_SHAPE = -1;

// Back: "1" or Esc; start: "2" or Enter; with any modifiers.
void Bind_Choice_Hot_Keys();

// A colour block of a normal and a chosen colour (0x00RRGGBB each).
void Make_Choice_Colours(u32* block, u32 normal, u32 chosen);
// The display driver's colour of an 0x00RRGGBB value.
u32 Menu_Colour(u32 rgb);

// Appends the won missions of the campaign and the line of the next one
// (or the completion line) to the list; the last line appended, or null.
// `code` is the fatal report of a next-mission line that does not fit.
Control* Add_Mission_Lines(Control* list, i32 campaign, const u32* colours, i32 code);
// A left-button press at the control's top-left corner.
void Press_Control(Control* control);
// Sets the board's result, adds it to the refresh list and closes it.
void Close_Board_With(Control* control, i32 result);
// When the list (a container) has a chosen line, the current mission
// becomes its mission; the completion line names none (-1).
void Take_Chosen_Mission(Control* list);
