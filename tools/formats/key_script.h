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
// Version 2 adds these (version 1 files are still read):
//   the flag 0x80 on a key or click (0..3): the step is taken again each
//     second while its screen stays open, and is done when another opens
//     ("press Enter until the battle starts"), or passed over untaken when
//     the next step's screen opens first
//   4 an order: screen -1, the code, x, y and the wait 0, the step followed
//     by a 32-byte record of torv-sim's orders file; the local team's
//     orders are given at their ticks, as torv-sim --net gives them, apart
//     from the other steps; their ticks never go down
//   5 a desync: screen -1, the code, x, y and the wait 0, followed by the
//     tick (u32, at least 1) before whose pass this machine alone loses a
//     unit, as torv-sim --net --desync-at has it; at most one
//   6 a close request, as the window's close button gives; the code, x and
//     y 0
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "platform/types.h"
#include "tools/formats/byte_writer.h"

inline constexpr char KEY_SCRIPT_MAGIC[4] = {'T', 'V', 'K', 'S'};
constexpr u16 KEY_SCRIPT_VERSION = 2;
constexpr u16 KEY_SCRIPT_FIRST_VERSION = 1;
constexpr i32 KEY_SCRIPT_NO_SCREEN = -1;
constexpr i32 KEY_SCRIPT_MAX_SCREEN = 0xFFFF;
constexpr u16 KEY_SCRIPT_MAX_POINT = 4095;

enum KeyScriptAction : u8 {
    SCRIPT_KEY = 0,
    SCRIPT_CLICK = 1,
    SCRIPT_CONTROL = 2,
    SCRIPT_ENTRY = 3,
    SCRIPT_ORDER = 4,
    SCRIPT_DESYNC = 5,
    SCRIPT_CLOSE = 6,
};
constexpr u8 SCRIPT_REPEAT = 0x80;
constexpr u16 KEY_SCRIPT_REPEAT_MS = 1000;

struct KeyScriptStep {
    i32 screen = 0;
    u8 action = SCRIPT_KEY;
    u16 key = 0;
    u16 x = 0;
    u16 y = 0;
    u16 waitMs = 0;
    Cmd order{};   // an order step's record
    u32 tick = 0;  // a desync step's tick
};

// The kinds of step.
KeyScriptStep Script_Key(i32 screen, u16 key, u16 waitMs);
KeyScriptStep Script_Click(i32 screen, u16 x, u16 y, u16 waitMs);
KeyScriptStep Script_Control(i32 screen, u16 id, u16 child, u16 waitMs);
KeyScriptStep Script_Entry(i32 screen, u16 entry, u16 waitMs);
// The key or click step taken again each second while its screen is open.
KeyScriptStep Script_Repeat(KeyScriptStep step);
KeyScriptStep Script_Order(const Cmd& order);
KeyScriptStep Script_Desync(u32 tick);
KeyScriptStep Script_Close(i32 screen, u16 waitMs);

ByteWriter Key_Script_File(const std::vector<KeyScriptStep>& steps);
// The steps of a file image; false with the reason in *error, and nothing
// kept, for a bad one (a key the keyboard does not have is refused).
bool Parse_Key_Script(const u8* data, std::size_t size, std::vector<KeyScriptStep>* out,
                      std::string* error);
bool Load_Key_Script(const std::string& path, std::vector<KeyScriptStep>* out, std::string* error);
