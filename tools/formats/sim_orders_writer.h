// Writer of torv-sim's orders files: each order as the 32-byte record, in
// the field order the runner reads.
#pragma once

#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "tools/formats/byte_writer.h"

ByteWriter& Write_Sim_Order(ByteWriter& w, const Cmd& c);
ByteWriter Sim_Orders_File(const std::vector<Cmd>& orders);
