// The senders' shared pieces: a slot message with its code and a control
// value to one destination.
#pragma once

#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

// The player control's values that open and close a slot.
constexpr u32 SLOT_CHOICE_OPEN_VALUE = 0;
constexpr u32 SLOT_CHOICE_CLOSED_VALUE = 1;

i32 Send_Slot_Message(const NetSlot& slot, i32 to, i32 index, u16 code);
i32 Send_Control_Value_To(i32 to, u16 control, u32 value);
