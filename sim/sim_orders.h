// The runner's orders file: a run of 32-byte order records, each the game's
// own order record, little-endian, field by field: delivery kind (u8),
// execute tick (i32), order code (i32), issuing team (u8), the unit's
// instance index (i32), three parameters (i32) and the point x, y, z (i16).
// The ticks never go down.
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "platform/types.h"

constexpr u32 SIM_ORDER_SIZE = 32;

// The records of a file image; false with the reason in *error, and
// nothing kept, for a bad one.
bool Parse_Sim_Orders(const u8* data, std::size_t size, std::vector<Cmd>* out, std::string* error);
bool Load_Sim_Orders(const std::string& path, std::vector<Cmd>* out, std::string* error);
