// The events a recorded run of the game adds to the input record (its
// version 4): what the main thread took from outside, and what it did that
// a replay must do again. Clock readings, keyboard answers and ring pops
// come as runs of equal answers: the answer, then how many times in a row
// it was given (at least 1). Little-endian, field by field, after the kind
// byte:
//   SCREEN     a screen started: its id (i32, 0..65535)
//   DIGEST     a battle tick ran: the tick (u32), the state digest (u64)
//   CLOCK      the clock: the reading (u32), count (u32)
//   KEY_DOWN   whether a key is held: its scan code (i32, 0..255), held
//              (u8, 0 or 1), count (u32)
//   KEY_INPUT  whether a key waits: yes (u8, 0 or 1), count (u32)
//   KEY_READ   the key read: character (u16), modifiers (u16), count (u32)
//   KEY_PEEK   the waiting key: scan code (u16), modifiers (u16), count (u32)
//   MODIFIERS  the modifier flags (u16), count (u32)
//   POP        the user command ring's pop: the pointer then (x, y i16,
//              buttons u16, cursor shown u8), whether a command came (u8, 0
//              or 1), the command as torv-sim's ticks write it when it
//              came, count (u32)
//   MESSAGE    a look into the window's message queue (version 3): whether
//              a message came (u8, 0 or 1); when it did, the message (u32),
//              whether it went to a window (u8, 0 or 1), its parameters
//              (u64, i64); count (u32)
//   SOUND_OUTPUT the sound output's open (version 4): whether it opened
//              (u8, 0 or 1), count (u32)
#pragma once

#include <string>

#include "control/command/user_cmd.h"
#include "platform/types.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/input_reader.h"

enum PlayEventKind : u8 {
    PLAY_SCREEN = 1,
    PLAY_DIGEST,
    PLAY_CLOCK,
    PLAY_KEY_DOWN,
    PLAY_KEY_INPUT,
    PLAY_KEY_READ,
    PLAY_KEY_PEEK,
    PLAY_MODIFIERS,
    PLAY_POP,
    PLAY_MESSAGE,
    PLAY_SOUND_OUTPUT,
};
constexpr u8 PLAY_FIRST_KIND = PLAY_SCREEN;
constexpr u8 PLAY_LAST_KIND = PLAY_SOUND_OUTPUT;
constexpr i32 PLAY_MAX_SCREEN = 0xFFFF;
constexpr i32 PLAY_MAX_SCAN_CODE = 255;
// The fewest bytes an event takes (a kind with a u8 and its count).
constexpr std::size_t PLAY_EVENT_MIN_SIZE = 1 + 4;

struct PlayEvent {
    u8 kind = PLAY_CLOCK;
    u32 count = 1;  // the runs' kinds: the answer given so many times in a row
    i32 screen = 0;
    u32 tick = 0;
    u64 digest = 0;
    i32 question = 0;  // the scan code KEY_DOWN asks about
    u32 value = 0;
    u32 extra = 0;
    i16 pointerX = 0;
    i16 pointerY = 0;
    u16 buttons = 0;
    u8 cursorShown = 0;
    u8 popped = 0;
    UserCmd command{};
    u64 wParam = 0;  // a message's
    i64 lParam = 0;
};

// Whether the kind comes as runs with a count.
bool Play_Event_Is_Run(u8 kind);
// The same answer (for a run, the count aside).
bool Same_Play_Answer(const PlayEvent& a, const PlayEvent& b);
// "screen 36", "the clock", ...: what an event is, for messages.
std::string Play_Event_Name(u8 kind);

void Write_Play_Event(ByteWriter& w, const PlayEvent& e);
// False with the reason for a cut or impossible event.
bool Read_Play_Event(Input_Reader& r, PlayEvent* e, std::string* why);
