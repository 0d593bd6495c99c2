// Frames the test lobby sends unasked: chat lines, notices, pushed files,
// and the hostile frames a test sends to see the client refuse them. Each
// hostile frame is exactly the bytes its name claims.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lobby/lobby_wire.h"

namespace testlobby {

Bytes Chat_Frame(std::uint8_t kind, const std::string& sender, const std::string& text);
Bytes Notice_Frame(std::uint8_t operation, std::int32_t slot, const std::string& text);
// One chunk: end offset, total size, chunk length, name, bytes.
Bytes Chunk_Frame(const std::string& name, std::int32_t endOffset, std::int32_t total,
                  const Bytes& bytes);
// A whole file in chunks of at most chunkSize bytes, last first when reversed.
std::vector<Bytes> File_Frames(const std::string& name, const Bytes& content, int chunkSize,
                               bool reversed);

// A bare header whose length field is below 7 (0..6).
Bytes Short_Length_Frame(std::uint16_t length);
// A frame of 1025 bytes, one more than the client takes.
Bytes Oversized_Frame();
// The first `sent` bytes of a 100-byte frame of the type; the rest never
// comes.
Bytes Truncated_Frame(std::uint8_t type, std::size_t sent);
// 120, 121, 127, 131, 141, 145 or the member list of 51: a count one record
// past what the frame holds.
Bytes Count_Past_Frame(std::uint8_t type);
// A chat line or a notice whose text runs to the frame's end with no NUL.
Bytes Unterminated_Chat();
Bytes Unterminated_Notice();
// A game list record whose name and password fill their fields with no NUL.
Bytes Unterminated_Game_Fields();
// The answer of the type (126, 130, 140, 148) with status 99.
Bytes Unknown_Status(std::uint8_t type);

enum class ChunkFault {
    // Ends past the total size.
    PastTotal,
    // Starts before the file (end offset below the chunk length).
    BeforeStart,
    NegativeLength,
    // Announces more bytes than the frame holds.
    PastFrame,
    // A second chunk of the same name with another total.
    ChangedTotal,
    // A total far beyond any file the client keeps (1 GiB).
    HugeTotal,
    NegativeTotal,
    FolderName,
    ParentName,
    AbsoluteName,
    UnterminatedName,
    EmptyName,
};
// The frames of one bad file: all but ChangedTotal are one frame.
std::vector<Bytes> Bad_Chunk(ChunkFault fault);

}  // namespace testlobby
