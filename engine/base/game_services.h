// What the engine needs of the game above it. The game fills these hooks at
// start-up; the engine library itself never links the game.
#pragma once

#include "platform/types.h"

// The game's message buffer for fatal reports: callers format their text
// into it, then report.
constexpr int SYSTEM_ERROR_TEXT_SIZE = 200;
extern char SystemErrorText[SYSTEM_ERROR_TEXT_SIZE];

// The game's fatal report for a message in SystemErrorText. Set by the game;
// while it is not set the engine reports through Abort_With_Lib instead.
extern void (*System_Error_Msg_Hook)(i32 code);

// Formats into SystemErrorText and reports through the game's fatal report.
[[noreturn]] void Report_System_Error(i32 code, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
