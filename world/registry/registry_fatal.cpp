/*
 * Puts the report text into the shared SystemErrorText, cut to fit, before raising the error,
 * since System_Error_Msg gets only the code.
 */
#include "world/registry/registry_fatal.h"

#include <cstdio>

#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"

void Registry_Fatal(i32 code, const char* text) {
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "%s", text);
    System_Error_Msg(code);
}

void Registry_Fatal_Id(i32 code, const char* format, i32 id) {
    std::snprintf(SystemErrorText, sizeof SystemErrorText, format, id);
    System_Error_Msg(code);
}
