// Whole game-room messages as a peer sends them over the guaranteed paths
// (fixed stamp, sender 255, no check bytes): control values (8), slot
// records (10), game settings (11), room chat (12) and kicks (13).
#pragma once

#include <string>
#include <vector>

#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

std::vector<u8> Room_Control_Value_Message(u16 control, u32 value);
std::vector<u8> Room_Slot_Message(u16 index, u16 code, const NetSlot& slot);
std::vector<u8> Room_Settings_Message(const NetGameSettings& settings);
// The text and its 0, as given (a raw text may leave the 0 out).
std::vector<u8> Room_Chat_Message(const std::string& text, bool terminated = true);
std::vector<u8> Room_Kick_Message(i32 playerId);
