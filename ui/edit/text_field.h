// The callbacks of text-entry fields: a click opens the field's edit box,
// keys go to it, and the typed text is copied back into the field and into
// the entered-text buffer the screens read. Form fields commit on a click
// elsewhere, chat lines on Enter (staying open), search lines on Enter
// (closing and telling their parent).
#pragma once

#include "ui/controls/control.h"

constexpr i32 ENTRY_TEXT_SIZE = 256;
// The code with which a search line tells its parent that a line was entered.
constexpr i32 CODE_LINE_ENTERED = 17;
// The result of a chat or search line whose text was committed or whose box closed.
constexpr i32 FIELD_COMMITTED = 2;

// The text of the last committed field.
extern char SharedEntryText[ENTRY_TEXT_SIZE + 1];

i32 TextField_OnEvent(const InputEvent* event, Control* control, i32 code);
i32 LineEdit_OnEvent(const InputEvent* event, Control* control, i32 code);
i32 SearchEdit_OnEvent(const InputEvent* event, Control* control, i32 code);

// Ends text at its first CR, then at its first LF; 0 for null.
i32 Cut_At_Line_Break(char* text);
// Clicks the next text-entry field of the field's container (the field
// itself when it is the only one); 0 for null.
i32 Focus_Next_Edit(Control* field);
// The first field in the tree, depth first, whose edit box is open.
EditControl* Find_Active_Edit(Control* root);
