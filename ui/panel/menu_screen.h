// Bringing the screen up to date while a board is open: only the union of
// the rectangles that changed is drawn again.
#pragma once

void Update_Menu_Screen();
void Repaint_Cursor_Area();
void Restore_Panel_Background();

// The display's focus: whether its surfaces can be drawn on, and the
// attempt to make them so (the shell fills these; empty, they always can).
struct MenuScreenHooks {
    int (*displayUsable)() = nullptr;
    int (*restoreDisplay)() = nullptr;
};
extern MenuScreenHooks Menu_Screen_Hooks;
