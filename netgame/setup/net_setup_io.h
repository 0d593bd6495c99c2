// The packed forms of the set-up records: the wire's and the block's byte
// layout, read field by field (the writer lives with the data writers).
// A reader refuses a short buffer or a field no record can hold and then
// leaves the output untouched.
#pragma once

#include "netgame/setup/net_setup_records.h"

i32 Read_Net_Slot(const u8* data, i32 size, NetSlot* out);
i32 Read_Net_Game_Settings(const u8* data, i32 size, NetGameSettings* out);
// Nine slots followed by the settings.
i32 Read_Net_Setup_Block(const u8* data, i32 size, NetSlot* slots, NetGameSettings* settings);
