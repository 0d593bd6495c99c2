#include "engine/base/game_services.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/lib_error.h"

char SystemErrorText[SYSTEM_ERROR_TEXT_SIZE];
void (*System_Error_Msg_Hook)(i32 code) = nullptr;

[[noreturn]] void Report_System_Error(i32 code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(SystemErrorText, sizeof SystemErrorText, format, args);
    va_end(args);
    if (System_Error_Msg_Hook) System_Error_Msg_Hook(code);
    // The game's report never returns; without a game the library's own ends the process.
    Abort_With_Lib(code);
}
