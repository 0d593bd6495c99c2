// The 32-byte order record in a saved game, field by field.
#pragma once

#include "platform/types.h"

class SaveLoadManager;
struct Cmd;

constexpr u32 CMD_SAVED_SIZE = 32;

// 0 when the stream fails.
i32 SL_Cmd(SaveLoadManager* s, Cmd* cmd);
