// Points the shell's repaint hooks at the refresh regions and the frame
// repaint.
#pragma once

void Install_Repaint_Shell_Hooks();
