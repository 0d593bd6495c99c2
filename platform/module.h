// The running program's own file.
#pragma once

#include <string>

#include "platform/window.h"

// The full path of the program file (the module must be null: the
// program); its length, or 0 when it does not fit in size - 1 bytes.
DWORD GetModuleFileNameA(HINSTANCE module, char* path, DWORD size);

// Tests: a path to give in place of the program's; empty restores it.
void Platform_Set_Module_File_Name(const std::string& path);
