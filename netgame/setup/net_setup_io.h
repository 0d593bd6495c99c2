// The packed forms of the set-up records: the wire's and the block's byte
// layout, read and packed field by field (the fixtures' writer lives with
// the data writers).
// A reader refuses a short buffer or a field no record can hold and then
// leaves the output untouched.
#pragma once

#include "netgame/setup/net_setup_records.h"

i32 Read_Net_Slot(const u8* data, i32 size, NetSlot* out);
// A slot record of a room message: whatever its state (the slot operations
// refuse a state they do not know, and trace it) and with a name that may
// lack its 0 (a taken slot cuts it at 20 characters). A record of a known
// state must hold values in range: a join or a computer slot keeps them.
i32 Read_Net_Slot_Message(const u8* data, i32 size, NetSlot* out);
i32 Read_Net_Game_Settings(const u8* data, i32 size, NetGameSettings* out);
// Nine slots followed by the settings.
i32 Read_Net_Setup_Block(const u8* data, i32 size, NetSlot* slots, NetGameSettings* settings);

// The packed forms the room sends: NET_SLOT_SIZE and NET_GAME_SETTINGS_SIZE
// bytes at out.
void Pack_Net_Slot(const NetSlot& slot, u8* out);
void Pack_Net_Game_Settings(const NetGameSettings& settings, u8* out);
