// The key script of headless test runs of the game (TORV_SCRIPT=FILE): keys
// pressed while a named screen is open, one step after another.
// Little-endian, field by field: magic "TVKS", version (u16), the number of
// steps (u16), then each step: the screen (i32: a screen's id, 0..65535, or
// -1 for none open, the battle's own view), the key (u16: a USB keyboard
// usage, as the backend reports keys), the wait (u16: milliseconds from
// the screen's being seen, or from the step before on the same screen).
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/formats/byte_writer.h"

inline constexpr char KEY_SCRIPT_MAGIC[4] = {'T', 'V', 'K', 'S'};
constexpr u16 KEY_SCRIPT_VERSION = 1;
constexpr i32 KEY_SCRIPT_NO_SCREEN = -1;
constexpr i32 KEY_SCRIPT_MAX_SCREEN = 0xFFFF;

struct KeyScriptStep {
    i32 screen = 0;
    u16 key = 0;
    u16 waitMs = 0;
};

ByteWriter Key_Script_File(const std::vector<KeyScriptStep>& steps);
// The steps of a file image; false with the reason in *error, and nothing
// kept, for a bad one (a key the keyboard does not have is refused).
bool Parse_Key_Script(const u8* data, std::size_t size, std::vector<KeyScriptStep>* out,
                      std::string* error);
bool Load_Key_Script(const std::string& path, std::vector<KeyScriptStep>* out, std::string* error);
