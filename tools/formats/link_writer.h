// TCP-link frames and records for fixtures and fake peers, field by field:
// the 14-byte header, the join request and answer, the player notices and
// the records they carry.
#pragma once

#include <string>

#include "netgame/link/link_records.h"
#include "tools/formats/byte_writer.h"

void Write_Link_Header(ByteWriter& w, std::uint16_t length, std::int32_t type, std::int32_t sender,
                       std::int32_t target);
void Write_Player_Record_Bytes(ByteWriter& w, const NetPlayerRecord& r);  // 37
void Write_Session_Desc_Bytes(ByteWriter& w, const NetSessionDesc& d);    // 90
void Write_Online_Profile_Bytes(ByteWriter& w, const OnlineProfile& p);   // 144
void Write_Link_Slot_Bytes(ByteWriter& w, const LinkSlot& s);             // 196

// Whole frames; the length word counts the header.
std::string Link_Data_Frame(std::int32_t sender, std::int32_t target, const std::string& data);
std::string Link_Join_Request(const std::string& name, const std::string& password,
                              std::uint16_t port, const OnlineProfile& profile);
std::string Link_Join_Answer(std::int32_t result, const NetSessionDesc& session,
                             const NetPlayerRecord& player, const LinkSlot* table);
// A refusal that holds only its result.
std::string Link_Refusal();
// Type 3 (left) or 5 (joined).
std::string Link_Notice(std::int32_t type, std::int32_t playerId, const LinkSlot* table);
// Any header with a payload of zeros, whatever its length word says.
std::string Link_Raw_Frame(std::uint16_t length, std::int32_t type, std::size_t payloadBytes);
