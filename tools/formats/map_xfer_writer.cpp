/*
 * Each builder here fills a payload writer and hands it with a fixed-tag header to Net_Message,
 * which sets the length and check bytes, so the result is ready to send.
 */
#include "tools/formats/map_xfer_writer.h"

#include "netgame/message/net_message.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/net_message_writer.h"

namespace {

constexpr std::size_t CHUNK_BYTES = 1024;

// The map transfer's types carry the fixed tag, never a game's stamp.
NetMessageHeader Room_Header(i32 type) {
    return Net_Header_For(type, NET_FIXED_STAMP);
}

}  // namespace

std::vector<u8> Map_Reply_Message(i32 type, i32 playerId) {
    ByteWriter w;
    Write_Word_Payload(w, static_cast<u32>(playerId));
    return Net_Message(Room_Header(type), w);
}

std::vector<u8> Map_Data_Message(u32 end, u32 total, u32 length, const std::string& bytes) {
    ByteWriter w;
    w.u32(end).u32(total).u32(length).bytes(bytes);
    return Net_Message(Room_Header(NETMSG_MAP_DATA), w);
}

std::vector<u8> Map_Data_Message(u32 end, u32 total, const std::string& bytes) {
    ByteWriter w;
    Write_Map_Data_Payload(w, end, total, bytes);
    return Net_Message(Room_Header(NETMSG_MAP_DATA), w);
}

std::vector<std::vector<u8>> Map_Chunk_Messages(const std::string& file) {
    std::vector<std::vector<u8>> out;
    const u32 total = static_cast<u32>(file.size());
    // The end offset includes the chunk itself: a file of 2500 bytes gives ends 1024, 2048 and
    // 2500, the last chunk holding 452 bytes. An empty file gives no messages.
    for (std::size_t at = 0; at < file.size(); at += CHUNK_BYTES) {
        const std::string chunk = file.substr(at, CHUNK_BYTES);
        out.push_back(Map_Data_Message(static_cast<u32>(at + chunk.size()), total, chunk));
    }
    return out;
}
