// Network messages for fixtures and fake peers: the 21-byte header and every
// payload, field by field, and whole messages with their check bytes.
#pragma once

#include <string>
#include <vector>

#include "netgame/message/net_message.h"
#include "netgame/setup/net_game_setup.h"
#include "tools/formats/byte_writer.h"
#include "world/map/team_setup.h"

void Write_Net_Header(ByteWriter& w, const NetMessageHeader& h);

// Payloads by type.
void Write_Game_Setup_Payload(ByteWriter& w, const NetGameSetup& s);           // 1
void Write_Frame_Report_Payload(ByteWriter& w, u32 acked, u32 sent, u8 mask);  // 2
// 3: the count byte, then the packed lists as given.
void Write_Command_Block_Payload(ByteWriter& w, const std::vector<std::string>& lists);
void Write_Word_Payload(ByteWriter& w, u32 word);                           // 4, 13, 25, 26, 28, 29
void Write_Team_Setup_Payload(ByteWriter& w, const MakeTeamInfo* records);  // 5: nine records
void Write_Two_Words_Payload(ByteWriter& w, u32 first, u32 second);         // 6, 17, 18, 22, 23
void Write_Text_Payload(ByteWriter& w, const std::string& text);            // 7, 12
void Write_Control_Value_Payload(ByteWriter& w, u16 control, u32 value);    // 8
void Write_Reserved_Text_Payload(ByteWriter& w, u16 head, const std::string& text);        // 9
void Write_Slot_Message_Payload(ByteWriter& w, u16 index, u16 code, const NetSlot& slot);  // 10
void Write_Game_Settings_Payload(ByteWriter& w, const NetGameSettings& settings);          // 11
void Write_Map_Data_Payload(ByteWriter& w, u32 first, u32 second,
                            const std::string& chunk);          // 27
void Write_Nine_Bytes_Payload(ByteWriter& w, const u8* bytes);  // 24, 30, 31
void Write_Byte_Payload(ByteWriter& w, u8 value);               // 32, 33, 37
// 34, 35, 36: the mask, then nine frames by machine number.
void Write_Drop_Frames_Payload(ByteWriter& w, u8 mask, const u32* frames);

// A whole message: the header as given but its length (21 + payload) and,
// when checked, its check bytes computed over the result.
std::vector<u8> Net_Message(NetMessageHeader h, const ByteWriter& payload, bool checked = true);
// A header of the type with the stamp (the game stamp or the fixed tag).
NetMessageHeader Net_Header_For(i32 type, u32 stamp, u8 sender = NET_SENDER_NONE);
