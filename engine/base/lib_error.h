// The library's last-error number and its fatal error report.
#pragma once

#include "engine/files/file_layer.h"
#include "platform/types.h"

// The last library error number: failing operations store their code,
// nothing clears it.
extern u16 LibError;

enum : u16 {
    LIBERR_OPEN_FAILED = 10501,
    LIBERR_CREATE_FAILED = 10502,
    LIBERR_SHORT_READ = 10503,
    LIBERR_SHORT_WRITE = 10504,
    // a file's contents contradict themselves (a sprite set whose frames run
    // past its data or outside their box): refused, never read past
    LIBERR_BAD_FILE_DATA = 10505,
    LIBERR_HEAP_CREATE = 11506,
    LIBERR_NO_SLOT = 11508,
    LIBERR_NO_HEAP = 11510,
    LIBERR_BAD_HANDLE = 11513,
    LIBERR_FONT_MEMORY = 12004,
    LIBERR_TEXT_REFUSED = 13000,
    LIBERR_NO_GLYPH_TABLE = 20000,
    LIBERR_NO_CHARACTER = 20001,
    LIBERR_NOT_DOUBLE_BYTE = 20002,
    LIBERR_WINDOW_CLAMPED = 20003,
    LIBERR_BAD_FONT = 20004,
};

// Creates the first free log file ORLA0000.TXT .. ORLA9998.TXT; -1 when none.
FileHandle Create_Error_Log();

// The fatal library error report: logs the code, lets the display go, shows
// the box and ends the process. Never returns.
[[noreturn]] void Abort_With_Lib(i32 code);
