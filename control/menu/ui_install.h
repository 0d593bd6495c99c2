// What the toolkit's boards and screens need of the battle interface: the
// command ring, the refresh lists and the cursor; and the open board in the
// repaint's layers.
#pragma once

void Install_Ui_Hooks();

// The window procedure's side of the edit boxes: the focused box, its input
// mode and characters, the Hangul/English key, the candidate lists and
// Escape.
void Install_Edit_Hooks();
