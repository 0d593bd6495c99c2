/*
 * Writes a 12-byte head and five lines of 3 + 257 + 1 = 261 bytes, 1317 in all.
 */
#include "tools/records/message_line_record.h"

#include "tools/formats/byte_writer.h"

std::string MessageLineRecord::str() const {
    ByteWriter w;
    w.u8(chatTyping).u8(chatSendRequest).u8(chatLineIndex).u32(rectMin).u32(rectMax);
    w.u8(activeCount);
    for (const MessageLineRecordLine& line : lines) {
        w.u8(line.reserved).u8(line.inUse).u8(line.life);
        // Text that fills the field is cut to its first 257 bytes with no zero after it; 256
        // characters still leave one.
        if (line.text.size() >= 257)
            w.bytes(line.text.data(), 257);
        else
            w.fixed(line.text, 257);
        w.u8(line.owner);
    }
    return w.str();
}
