// Message texts come from the game data; some carry numbers. The data only
// says where the numbers go: a "%d" (or "%i", "%u") takes the next number,
// "%%" is a percent sign, and every other sequence is copied as it stands,
// so a text can never make the formatter read what it was not given.
#pragma once

#include "platform/types.h"

// Formats into out (size bytes, terminated, cut when longer); numbers past
// count are 0. The length written.
i32 Format_Message_Numbers(char* out, i32 size, const char* format, const i64* numbers, i32 count);
