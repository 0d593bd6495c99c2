// The key script of headless test runs of the game (TORV_SCRIPT=FILE): keys
// pressed, or the left button clicked at a screen point, while a named
// screen is open, one step after another.
// Little-endian, field by field: magic "TVKS", version (u16), the number of
// steps (u16), then each step: the screen (i32: a screen's id, 0..65535, or
// -1 for none open, the battle's own view), what is done (u8), a code
// (u16), x and y (u16 each), the wait (u16: milliseconds from the screen's
// being seen, or from the step before on the same screen). What is done:
//   0 a key: the code a USB keyboard usage (as the backend reports keys);
//     x and y 0
//   1 a click at the point x, y (inside 4096 by 4096); the code 0
//   2 a click on the middle of a control of the open screen: the code its
//     id; x 0 for the control itself, n for its n-th child; y 0
//   3 a click on the middle of the open drop-down list's entry: the code
//     the entry's number (0 the first); x and y 0
// A control or entry not there yet is waited for.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/formats/byte_writer.h"

inline constexpr char KEY_SCRIPT_MAGIC[4] = {'T', 'V', 'K', 'S'};
constexpr u16 KEY_SCRIPT_VERSION = 1;
constexpr i32 KEY_SCRIPT_NO_SCREEN = -1;
constexpr i32 KEY_SCRIPT_MAX_SCREEN = 0xFFFF;
constexpr u16 KEY_SCRIPT_MAX_POINT = 4095;

enum KeyScriptAction : u8 {
    SCRIPT_KEY = 0,
    SCRIPT_CLICK = 1,
    SCRIPT_CONTROL = 2,
    SCRIPT_ENTRY = 3,
};

struct KeyScriptStep {
    i32 screen = 0;
    u8 action = SCRIPT_KEY;
    u16 key = 0;
    u16 x = 0;
    u16 y = 0;
    u16 waitMs = 0;
};

// The two kinds of step.
KeyScriptStep Script_Key(i32 screen, u16 key, u16 waitMs);
KeyScriptStep Script_Click(i32 screen, u16 x, u16 y, u16 waitMs);
KeyScriptStep Script_Control(i32 screen, u16 id, u16 child, u16 waitMs);
KeyScriptStep Script_Entry(i32 screen, u16 entry, u16 waitMs);

ByteWriter Key_Script_File(const std::vector<KeyScriptStep>& steps);
// The steps of a file image; false with the reason in *error, and nothing
// kept, for a bad one (a key the keyboard does not have is refused).
bool Parse_Key_Script(const u8* data, std::size_t size, std::vector<KeyScriptStep>* out,
                      std::string* error);
bool Load_Key_Script(const std::string& path, std::vector<KeyScriptStep>* out, std::string* error);
