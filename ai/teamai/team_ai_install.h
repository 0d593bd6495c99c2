#pragma once

// Points the shell's computer-player hooks at the team AI: the start of a
// battle's computer players when it is built and when a new one begins
// (before the first tick event), and the reset of their global values.
void Install_TeamAI();
