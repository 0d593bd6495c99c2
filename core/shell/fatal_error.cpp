/*
 * Ends the process after a fatal error and leaves a record of it. Both entry points write a dump
 * file, flush the streams and send the report through its hook, then hand over to Finish_Report
 * for the box, the network game and the exit. System_Error carries only a number; System_Error_Msg
 * adds SystemErrorText and the result of the instance table comparison.
 */
#include "core/shell/fatal_error.h"

#include <cstdio>
#include <cstring>

#include "core/instance/instance_table.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/process.h"

FatalReportHooks Fatal_Report_Hooks;

namespace {

// Without a dump file to write to, the report still goes on to the box.
void Write_Dump(const char* text) {
    FileHandle h = Open_Abort_Dump_File();
    if (h == -1) return;
    Log_Write(h, text);
    Close_File(h);
}

// Steps shared by both reports once the text is out: the box, the rest of the
// second, the network session, the end.
[[noreturn]] void Finish_Report(u32 startMs, const char* boxText) {
    HWND window = Get_Main_Window();
    if (window) {
        ShowWindow(window, SW_MINIMIZE);
        UpdateWindow(window);
        if (Driver_Table.Drv_Suspend) Driver_Table.Drv_Suspend();
    }
    // The box blocks until it is closed, and that time counts: closed 300 ms after startMs, it
    // leaves about 700 ms to wait. The unsigned subtraction stays right when the clock wraps.
    MessageBoxA(window, boxText, "TORV SYSTEM ERROR", MB_OK | MB_ICONERROR);
    while (timeGetTime() - startMs < 1000) Sleep(10);
    if (Fatal_Report_Hooks.closeNetIfNetwork) Fatal_Report_Hooks.closeNetIfNetwork();
    ExitProcess(FATAL_EXIT_CODE);
}

}  // namespace

FileHandle Open_Abort_Dump_File() {
    char name[16];
    // A name that exists or cannot be created is passed over: with ABORT000 present, ABORT001 is
    // next.
    for (int i = 0; i < 999; ++i) {
        std::snprintf(name, sizeof name, "ABORT%03d", i);
        if (File_Exist(name, "TXT")) continue;
        FileHandle h = Create_File(name, "TXT");
        if (h != -1) return h;
    }
    return -1;
}

[[noreturn]] void System_Error(i32 code) {
    char text[100];
    std::snprintf(text, sizeof text, "System error: #%05d, build%d\n", code, BUILD_NUMBER);
    Write_Dump(text);
    Flush_All_Streams();
    u32 start = timeGetTime();
    if (Fatal_Report_Hooks.sendErrorReport) Fatal_Report_Hooks.sendErrorReport(code, "Abort");
    char box[32];
    std::snprintf(box, sizeof box, "Error# %08d", code);
    Finish_Report(start, box);
}

[[noreturn]] void System_Error_Msg(i32 code) {
    bool identical = !Fatal_Report_Hooks.compareInstTable || Fatal_Report_Hooks.compareInstTable();
    // The search stops one byte short of the buffer's end, so the terminator fits even when the
    // text fills it.
    std::size_t used = strnlen(SystemErrorText, sizeof SystemErrorText - 1);
    SystemErrorText[used] = '\0';
    // Cut the table text rather than run past the buffer when the message fills it.
    std::snprintf(SystemErrorText + used, sizeof SystemErrorText - used, "%s",
                  identical ? " - IDENTICAL INSTTBL" : " - DIFFERENT INSTTBL");
    Flush_All_Streams();

    char dump[SYSTEM_ERROR_TEXT_SIZE + 64];
    std::snprintf(dump, sizeof dump, "System error #%05d: %s, build%d\n", code, SystemErrorText,
                  BUILD_NUMBER);
    Write_Dump(dump);
    Flush_All_Streams();

    u32 start = timeGetTime();
    if (Fatal_Report_Hooks.sendErrorReport)
        Fatal_Report_Hooks.sendErrorReport(code, SystemErrorText);
    char box[SYSTEM_ERROR_TEXT_SIZE + 64];
    std::snprintf(box, sizeof box, "Error# %08d\n\n%s\nbuild%d", code, SystemErrorText,
                  BUILD_NUMBER);
    Finish_Report(start, box);
}

void Install_Fatal_Report() {
    // The hooks for sending and for the network are left as they are.
    System_Error_Msg_Hook = System_Error_Msg;
    Fatal_Report_Hooks.compareInstTable = Compare_Inst_Table;
}
