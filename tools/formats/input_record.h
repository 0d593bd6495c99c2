// torv-sim's input record: what a played battle's machine saw of its player,
// tick by tick, so that the battle can be run again without the player.
// Little-endian, field by field:
//   header: magic "TVIR", version (u16), the run's seed (u32), the local
//   team (u8), the map name (u16 length, then its bytes), the tick count
//   (u32), the scripted orders file (u32 length, then its bytes);
//   then one record per tick, the ticks one after another from the first:
//   tick (u32), the millisecond clock (u32), the pointer x, y (i16),
//   buttons (u16), cursor shown (u8), keyboard modifiers (u16), the view's
//   top-left map pixel x, y (u16), the number of user commands run (u16),
//   then each command as the ring's own 19-byte record, its code one the
//   ring carries and its parameter one its producers give.
// Version 4, a run of the game itself (torv's TORV_RECORD), may leave the
// map name empty (the front end chooses the map) and adds, after the ticks,
// the number of events (u32) and the events (tools/formats/play_event.h).
// Its version 2 lacked the window's messages and its version 3 whether the
// sound output opened, without which a windowed run cannot be replayed:
// both are refused.
#pragma once

#include <string>
#include <vector>

#include "control/command/user_cmd.h"
#include "platform/types.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/input_reader.h"
#include "tools/formats/play_event.h"

inline constexpr char INPUT_RECORD_MAGIC[4] = {'T', 'V', 'I', 'R'};
constexpr u16 INPUT_RECORD_VERSION = 1;
constexpr u16 PLAY_RECORD_VERSION = 4;
// The ring holds at most 255 records, so no tick runs more.
constexpr u32 INPUT_RECORD_MAX_COMMANDS = 255;
// The codes the ring carries.
constexpr i32 INPUT_RECORD_FIRST_CODE = UC_MOUSE_MOVE;
constexpr i32 INPUT_RECORD_LAST_CODE = UC_ANY_KEY;
constexpr u32 INPUT_RECORD_MAX_MAP_NAME = 255;

struct InputTick {
    u32 tick = 0;
    u32 clock = 0;
    i16 pointerX = 0;
    i16 pointerY = 0;
    u16 buttons = 0;
    u8 cursorShown = 0;
    u16 modifiers = 0;
    u16 viewLeft = 0;
    u16 viewTop = 0;
    std::vector<UserCmd> commands;
};

struct InputRecord {
    u16 version = INPUT_RECORD_VERSION;
    u32 seed = 0;
    u8 localTeam = 0;
    std::string map;
    std::vector<u8> orders;  // the scripted orders file, as it was read
    std::vector<InputTick> ticks;
    std::vector<PlayEvent> events;  // version 2's
};

ByteWriter& Write_User_Cmd(ByteWriter& w, const UserCmd& c);
// Reads what Write_User_Cmd wrote; false with the reason for a cut record
// or a code or parameter no input gives.
bool Read_User_Cmd(Input_Reader& r, UserCmd* c, std::string* why);
ByteWriter Input_Record_File(const InputRecord& record);

// The record of a file image; false with the reason in *error, and nothing
// kept, for a bad one.
bool Parse_Input_Record(const u8* data, std::size_t size, InputRecord* out, std::string* error);
bool Load_Input_Record(const std::string& path, InputRecord* out, std::string* error);
