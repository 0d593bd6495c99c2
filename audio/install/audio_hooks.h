// Points the shell's sound and music hooks and the window's CD timer at the
// sound system.
#pragma once

void Install_Audio_Hooks();

// The battle's music switch and effects switch (user commands).
void Audio_Set_Music_Switch(int on);
void Audio_Set_Effects_Switch(int on);
