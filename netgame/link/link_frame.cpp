/*
 * Builds, reads and sends the link's length-prefixed frames on a stream socket. Link_Read_Step
 * gathers one frame over as many calls as it takes, keeping its progress in the caller's reader,
 * and TcpLink_RecvFrame wraps it in a wait with a time limit. Reading stops exactly at a frame's
 * end, so the next frame's bytes stay in the socket.
 */
#include "netgame/link/link_frame.h"

#include <chrono>
#include <cstring>

#include "core/defs/le_bytes.h"
#include "platform/tcp_socket.h"

i32 Link_Frame_Length(const u8* frame) {
    return Peek_U16(frame + LINK_OFF_LENGTH);
}

i32 Link_Frame_Type(const u8* frame) {
    return Peek_I32(frame + LINK_OFF_TYPE);
}

void Link_Put_Header(u8* frame, i32 length, i32 type, i32 sender, i32 target) {
    Poke_U16(frame + LINK_OFF_LENGTH, static_cast<u16>(length));
    Poke_I32(frame + LINK_OFF_TYPE, type);
    Poke_I32(frame + LINK_OFF_SENDER, sender);
    Poke_I32(frame + LINK_OFF_TARGET, target);
}

bool Link_Length_Ok(i32 length) {
    return length >= LINK_HEADER_SIZE && length <= LINK_FRAME_MAX;
}

LinkReadStatus Link_Read_Step(i32 socket, LinkFrameReader* reader) {
    for (;;) {
        // The header first; then the rest of the length it gives.
        i32 want = LINK_HEADER_SIZE;
        // For a length word of 30, want is first 14, then 30, and 16 more bytes are asked for. The
        // range check keeps want inside the 2062-byte buffer.
        if (reader->have >= LINK_HEADER_SIZE) {
            want = Link_Frame_Length(reader->buffer);
            if (!Link_Length_Ok(want)) return LINK_READ_FAILED;
        }
        // A frame of 14 bytes is complete with its header, without another receive. Only the count
        // is reset; the buffer stays readable until the next call.
        if (reader->have == want) {
            reader->have = 0;
            return LINK_READ_FRAME;
        }
        const i32 got = Tcp_Recv_Now(socket, reader->buffer + reader->have, want - reader->have);
        if (got == TCP_NOTHING_YET) return LINK_READ_MORE;
        // 0 means that the peer closed the connection, a negative value an error.
        if (got <= 0) return LINK_READ_FAILED;
        reader->have += got;
    }
}

i32 TcpLink_RecvFrame(i32 socket, u8* buffer, u32 waitMs) {
    // Real time, not the game's clock, which tests may hold still.
    using Clock = std::chrono::steady_clock;
    LinkFrameReader reader;
    const Clock::time_point start = Clock::now();
    for (;;) {
        const auto spent = static_cast<u32>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        // The limit covers the whole frame, not each wait: after 300 of 1000 ms the next wait is
        // at most 700. A waitMs of 0 returns 0 without reading.
        if (spent >= waitMs) return 0;
        bool readable = false;
        if (Tcp_Wait_Readable(&socket, 1, waitMs - spent, &readable) < 0) return 0;
        if (!readable) continue;
        const LinkReadStatus status = Link_Read_Step(socket, &reader);
        if (status == LINK_READ_FAILED) return 0;
        if (status == LINK_READ_FRAME) {
            std::memcpy(buffer, reader.buffer,
                        static_cast<size_t>(Link_Frame_Length(reader.buffer)));
            return 1;
        }
    }
}

i32 TcpLink_SendFrame(i32 socket, const u8* frame) {
    return Tcp_Send_All(socket, frame, Link_Frame_Length(frame));
}
