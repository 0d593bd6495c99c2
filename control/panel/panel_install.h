// Connects the battle panel to the shell, the saved game, the units, the
// selection, the battle executor and the repaint.
#pragma once

void Install_Battle_Panel();
