/*
 * Keeps the hover text, the default text and the one control that shows them. GetHelpText falls
 * back to the default while the hover text is empty. Changing the hover text invalidates the
 * registered control; changing the default does not.
 */
#include "ui/text/help_line.h"

#include <cstring>

#include "ui/controls/control.h"
#include "ui/controls/control_desc.h"
#include "ui/ui_hooks.h"

Control* Balloon_Owner = nullptr;
i32 Balloon_Shown = 0;
i32 Hover_Mouse_X = 0;
i32 Hover_Mouse_Y = 0;

namespace {

Control* helpLine = nullptr;
char hoverText[MAX_LABEL + 1] = {};
char defaultText[MAX_LABEL + 1] = {};

void Copy_Help(char* out, const char* text) {
    std::strncpy(out, text ? text : "", MAX_LABEL);
    // strncpy writes no terminator when the text has MAX_LABEL characters or more.
    out[MAX_LABEL] = 0;
}

}  // namespace

i32 ShowHelpText(const char* text) {
    Copy_Help(hoverText, text);
    UI_MousePosition(&Hover_Mouse_X, &Hover_Mouse_Y);
    if (helpLine) helpLine->Invalidate();
    return 1;
}

i32 ClearHelpText() {
    i32 x, y;
    UI_MousePosition(&x, &y);
    // With the mouse still where the text was shown, the clear is ignored and the text stays.
    if (x == Hover_Mouse_X && y == Hover_Mouse_Y) return 1;
    hoverText[0] = 0;
    if (helpLine) helpLine->Invalidate();
    return 1;
}

const char* GetHelpText() {
    return hoverText[0] ? hoverText : defaultText;
}

i32 SetDefaultHelpText(const char* text) {
    Copy_Help(defaultText, text);
    return 1;
}

Control* Help_Line_Control() {
    return helpLine;
}

void Help_Line_Register(Control* c) {
    helpLine = c;
}

void Help_Line_Unregister() {
    helpLine = nullptr;
    hoverText[0] = 0;
    defaultText[0] = 0;
}

void Balloon_Forget(Control* c) {
    if (Balloon_Owner != c) return;
    if (Balloon_Shown && Ui_Hooks.balloonHide) Ui_Hooks.balloonHide();
    Balloon_Shown = 0;
    Balloon_Owner = nullptr;
}
