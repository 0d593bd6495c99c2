#pragma once

// Points the shell, repaint, view, ring and save hooks at the game mouse,
// the key bindings and the drag selection, and registers the cursor task.
void Install_Game_Mouse();
