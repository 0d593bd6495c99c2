// Points the shell's motion hooks at the motion cache.
#pragma once

void Install_Motion_Shell_Hooks();
