// The game's fatal error report: a dump file, an error report, a box with the
// error number, leaving any network game, and the end of the process.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"

constexpr int BUILD_NUMBER = 575;

// Neighbours the report calls, filled in by the subsystems that own them.
// Left empty, the instance table counts as identical to its mirror, no report
// is sent and there is no network game to leave.
struct FatalReportHooks {
    i32 (*compareInstTable)() = nullptr;  // 1 when every entry equals its mirror
    void (*sendErrorReport)(i32 code, const char* text) = nullptr;
    void (*closeNetIfNetwork)() = nullptr;
};
extern FatalReportHooks Fatal_Report_Hooks;

// The first free dump file ABORT000.TXT .. ABORT998.TXT, created; -1 when none.
FileHandle Open_Abort_Dump_File();

[[noreturn]] void System_Error(i32 code);
// Reports the message already formatted into SystemErrorText.
[[noreturn]] void System_Error_Msg(i32 code);

// Routes the engine's fatal reports (node pools) to System_Error_Msg and
// lets the report compare the instance table with its mirror.
void Install_Fatal_Report();
