// The map transfer's messages for fixtures and fake peers: a player's
// answer (25 holds the map, 26 asks for it) and the host's chunks (27),
// whole messages with the fixed tag their types carry.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Message 25 or 26 naming the player id.
std::vector<u8> Map_Reply_Message(i32 type, i32 playerId);
// Message 27: end offset, total size, the chunk's length word as given (a
// hostile peer may name another than it carries), then the bytes.
std::vector<u8> Map_Data_Message(u32 end, u32 total, u32 length, const std::string& bytes);
// Message 27 of a well-formed chunk.
std::vector<u8> Map_Data_Message(u32 end, u32 total, const std::string& bytes);
// The whole file as the host sends it: chunks of 1024 bytes, the last one
// holding the rest.
std::vector<std::vector<u8>> Map_Chunk_Messages(const std::string& file);
