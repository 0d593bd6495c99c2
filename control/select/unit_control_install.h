// Points the hooks of the shell, the map, the units, the command ring and the
// command lists at the selection, the issue path and the spreading.
#pragma once

void Install_Unit_Control();
// The battle executor's selection codes 62..78 and 111 (Tab).
void Run_Selection_Command(int code, int param);
