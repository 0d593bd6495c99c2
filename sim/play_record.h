// Recording and replaying a run of the game (torv): TORV_RECORD=FILE keeps
// in an input record what the main thread took from outside (clock
// readings, keyboard answers, the window's messages, whether the sound
// output opened, user commands popped from the ring, the pointer with each
// pop), each screen started and each battle tick's state digest;
// TORV_REPLAY=FILE runs the game headless from such a record and ends it at
// the first screen or digest that differs, or at the first answer the run
// asks for that the record does not hold. A replay starts from the
// installation and user folders the recorded run started from.
#pragma once

#include <cstdio>
#include <string>

#include "tools/formats/input_record.h"

// The exit code of a replay that went otherwise than its record.
constexpr int PLAY_REPLAY_DIFFERS = 3;

// Reads TORV_RECORD and TORV_REPLAY and sets the run up (after the game's
// hooks are installed, on the main thread, before the game starts). False
// with the reason on err for both set at once or a record that cannot be
// read.
bool Play_Record_Start(std::FILE* err);
// At the game's end, with its exit code: writes the record, or checks that
// the replay took all of its record. The program's exit code: the game's,
// 1 when the record cannot be written, PLAY_REPLAY_DIFFERS when the replay
// ended before its record did.
int Play_Record_Finish(int code, std::FILE* err);

// What a replay does at its first difference: when empty (the game's
// case) it reports the difference on the error stream and ends the process
// with PLAY_REPLAY_DIFFERS; tests and fuzz targets may take note of it
// instead, and the run then goes on with the live answers where the record
// has none.
using PlayDifferFn = void (*)(const std::string& what);
extern PlayDifferFn Play_Replay_Differs;

// The parts above, for tests: a recorder or a replay of the record in
// memory, whatever the environment says; Play_Record_Stop removes it and
// gives what was recorded.
void Play_Record_Begin(std::FILE* err);
void Play_Replay_Begin(InputRecord record, std::FILE* err);
// 0 when a replay took all of its record, else PLAY_REPLAY_DIFFERS with
// what is left on err.
int Play_Replay_Check_End(std::FILE* err);
InputRecord Play_Record_Stop();
