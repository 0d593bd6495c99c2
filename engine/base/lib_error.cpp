/*
 * Ends the process on a fatal library error, after putting its code on standard output, in a new
 * log file and in a message box.
 */
#include "engine/base/lib_error.h"

#include <cstdio>

#include "engine/display/display_state.h"
#include "platform/msgbox.h"
#include "platform/process.h"

u16 LibError = 0;

namespace {
char g_logName[16];
}

FileHandle Create_Error_Log() {
    for (int n = 0; n < 9999; ++n) {
        std::snprintf(g_logName, sizeof g_logName, "ORLA%04d", n);
        // Earlier logs are kept; a name that cannot be created just moves on to the next number.
        if (File_Exist(g_logName, "TXT")) continue;
        FileHandle h = Create_File(g_logName, "TXT");
        if (h != -1) return h;
    }
    return -1;
}

[[noreturn]] void Abort_With_Lib(i32 code) {
    std::printf("Abort_With_Lib(), Lib System error: #%05d\n", code);
    char text[100];
    std::snprintf(text, sizeof text, "Lib System error: #%05d\n", code);
    FileHandle h = Create_Error_Log();
    // Without a log file the report still goes on to the box.
    if (h != -1) {
        Log_Write(h, text);
        Close_File(h);
    }
    Flush_All_Streams();
    HWND window = Get_Main_Window();
    std::snprintf(text, sizeof text, "Library Error# %08d", code);
    if (window) {
        ShowWindow(window, SW_MINIMIZE);
        UpdateWindow(window);
        if (Driver_Table.Drv_Suspend) Driver_Table.Drv_Suspend();
    }
    // The box blocks until it is answered, so the window and driver give way first.
    MessageBoxA(window, text, "TORV LIBRARY ERROR", MB_OK | MB_ICONERROR);
    ExitProcess(FATAL_EXIT_CODE);
}
