// The game room's messages: control values (8), slot records (10), the game
// settings (11), room chat (12) and kicks (13), sent to the session through
// the guaranteed path and taken from the dispatch. The host is the
// authority: a guest may change only its own row, and only the host's
// slots, settings and kicks are taken.
#pragma once

#include "netgame/setup/net_setup_records.h"
#include "platform/types.h"

// Message 10's codes.
enum NetSlotCode : u16 {
    SLOT_CODE_JOIN = 1,
    SLOT_CODE_UPDATE = 2,
    SLOT_CODE_LEFT = 3,
    SLOT_CODE_FREE = 4
};
constexpr u16 SLOT_INDEX_JOIN = 0xFFFF;
// Send_Slot_Record's destination for a join to every machine.
constexpr i32 ROOM_TO_JOIN = 1;
constexpr i32 ROOM_TO_ALL = 0;

constexpr i32 ROOM_CHAT_TEXT_MAX = 256;
// How long a guest waits for the host's answer to its join, in seconds.
constexpr i32 ROOM_JOIN_WAIT_SECONDS = 5;

// The local player's row as it goes out: its name, player id and address,
// no colour, every side, this build's version, in the state given.
NetSlot Local_Slot_Record(u8 state);

// Senders; each is true when the message was sent.
i32 Send_Slot_Record(const NetSlot& slot, i32 to, i32 index);
// The whole slot table to the destination; false when a record could not
// be sent.
i32 Send_Add_Multi_All_Player(i32 to);
i32 Send_Game_Settings(i32 to);
i32 Send_Game_Settings_Status(i32 to, i32 status);
i32 Send_Control_Value(u16 control, u32 value);
i32 Send_Room_Chat(i32 to, const char* text);
i32 Send_Kick(i32 playerId);

// Receivers.
void Receive_Game_Settings(const u8* payload, i32 size);
i32 Add_Room_Chat_Text(const char* text, i32 system);
// A guest's join: sends its record and waits for the host's settings; true
// when accepted.
i32 Join_Net_Game_Room();

// The dispatch hook of types 8 and 10 to 13 (whole message, sender's id).
void Net_Room_Message(const u8* message, i32 length, i32 from);
// Closes the room as for a lost host (leave reason 2).
void Net_Room_Host_Lost();

void Install_Net_Room_Messages();
