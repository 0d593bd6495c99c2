#include "engine/display/display_state.h"

DriverTable Driver_Table;
HWND Main_Window = nullptr;

HWND Get_Main_Window() { return Main_Window; }
