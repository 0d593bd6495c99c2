// The set-up block's records in their packed form, field by field: a player
// slot (60 bytes), the game settings (586) and the whole block (1126).
#pragma once

#include "netgame/setup/net_setup_records.h"
#include "tools/formats/byte_writer.h"

void Write_Net_Slot(ByteWriter& w, const NetSlot& slot);
void Write_Net_Game_Settings(ByteWriter& w, const NetGameSettings& settings);
void Write_Net_Setup_Block(ByteWriter& w, const NetSlot* slots, const NetGameSettings& settings);
