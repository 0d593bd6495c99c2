// The runner's orders file: a run of 32-byte order records (the layout in
// tools/formats/sim_order_record.h) whose ticks never go down.
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "platform/types.h"
#include "tools/formats/sim_order_record.h"

// The records of a file image; false with the reason in *error, and
// nothing kept, for a bad one.
bool Parse_Sim_Orders(const u8* data, std::size_t size, std::vector<Cmd>* out, std::string* error);
bool Load_Sim_Orders(const std::string& path, std::vector<Cmd>* out, std::string* error);
