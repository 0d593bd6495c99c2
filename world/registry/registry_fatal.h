// The registries' fatal reports: the text goes to the report's message
// buffer, optionally with a definition id.
#pragma once

#include "platform/types.h"

[[noreturn]] void Registry_Fatal(i32 code, const char* text);
[[noreturn]] void Registry_Fatal_Id(i32 code, const char* format, i32 id);
