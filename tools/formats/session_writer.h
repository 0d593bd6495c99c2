// The session layer's frames for fixtures, fake peers and fuzz seeds: the
// 18-byte header, each kind's payload, the session record and the stream
// wrapping, written field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/byte_writer.h"

struct SessionFrameHeader {
    std::uint8_t kind = 0;
    std::uint8_t flags = 0;  // 1: guaranteed
    std::uint32_t sequence = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

struct SessionRecordFields {
    std::uint32_t flags = 0;
    std::uint8_t instance[16] = {};
    std::uint8_t application[16] = {};
    std::uint32_t maxPlayers = 0;
    std::uint32_t currentPlayers = 0;
    std::string name;
    std::string password;
    std::uint32_t user[4] = {};
};

// A whole frame: the header with the payload's length, then the payload.
std::vector<std::uint8_t> Write_Session_Frame(const SessionFrameHeader& h,
                                              const std::vector<std::uint8_t>& payload);

// Payloads by kind.
void Write_Session_Record(ByteWriter& w, const SessionRecordFields& r);  // 92 bytes
void Write_Query_Payload(ByteWriter& w, const std::uint8_t* application, std::uint32_t flags);
void Write_Join_Payload(ByteWriter& w, const std::uint8_t* instance, const std::string& password);
void Write_Join_Answer_Payload(ByteWriter& w, std::int32_t result, const SessionRecordFields& r);
void Write_Player_Add_Payload(ByteWriter& w, std::uint32_t token, const std::string& name,
                              std::uint32_t flags);
void Write_Player_New_Payload(ByteWriter& w, std::int32_t id, const std::string& name,
                              std::uint32_t flags, std::uint8_t announce);

// A frame as it travels on a byte stream: sync, length, frame, check.
std::vector<std::uint8_t> Wrap_Session_Stream(const std::vector<std::uint8_t>& frame);
