// Points the shell's ring hooks at the user command ring: its start with the
// battle executor, its close at the end of a battle, its drain each frame and
// its part of a saved game.
#pragma once

void Install_User_Command_Hooks();
