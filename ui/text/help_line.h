// The help line: one text control per screen that shows the label of the
// button under the mouse, or the screen's default help text; and the owner
// of the battle interface's help balloon.
#pragma once

#include "platform/types.h"

class Control;

i32 ShowHelpText(const char* text);
i32 ClearHelpText();
const char* GetHelpText();
i32 SetDefaultHelpText(const char* text);

Control* Help_Line_Control();
void Help_Line_Register(Control* c);
// Forgets the help line and empties both texts.
void Help_Line_Unregister();

// The button whose label the balloon shows, and whether it is shown.
extern Control* Balloon_Owner;
extern i32 Balloon_Shown;
// The mouse position when hover help was last shown.
extern i32 Hover_Mouse_X;
extern i32 Hover_Mouse_Y;
// A deleted control no longer owns the balloon, which is hidden.
void Balloon_Forget(Control* c);
