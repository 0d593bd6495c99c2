// Frames of the TCP link: a 14-byte header {u16 total length, i32 type,
// i32 sender, i32 target} and a payload, and their reading and sending on
// a stream socket.
#pragma once

#include "platform/types.h"

constexpr i32 LINK_HEADER_SIZE = 14;
constexpr i32 LINK_FRAME_MAX = 2062;
constexpr i32 LINK_DATA_MAX = LINK_FRAME_MAX - LINK_HEADER_SIZE;

enum LinkFrameType : i32 {
    LINK_DATA = 0,
    LINK_JOIN_REQUEST = 1,
    LINK_JOIN_ANSWER = 2,
    LINK_PLAYER_LEFT = 3,
    LINK_HOST_LOST = 4,
    LINK_PLAYER_JOINED = 5
};

constexpr i32 LINK_REQUEST_PAYLOAD = 176;
constexpr i32 LINK_ANSWER_PAYLOAD = 1699;
constexpr i32 LINK_NOTICE_PAYLOAD = 1572;

enum LinkJoinResult : i32 { LINK_ADMITTED = 0, LINK_REFUSED = 2 };

// Offsets in the frame.
constexpr i32 LINK_OFF_LENGTH = 0;
constexpr i32 LINK_OFF_TYPE = 2;
constexpr i32 LINK_OFF_SENDER = 6;
constexpr i32 LINK_OFF_TARGET = 10;
// Join request payload.
constexpr i32 LINK_REQ_NAME = 0;
constexpr i32 LINK_REQ_PASSWORD = 21;
constexpr i32 LINK_REQ_PORT = 30;
constexpr i32 LINK_REQ_PROFILE = 32;
// Join answer payload.
constexpr i32 LINK_ANS_RESULT = 0;
constexpr i32 LINK_ANS_SESSION = 4;
constexpr i32 LINK_ANS_PLAYER = 94;
constexpr i32 LINK_ANS_TABLE = 131;
// Player left / joined payload.
constexpr i32 LINK_NOTICE_ID = 0;
constexpr i32 LINK_NOTICE_TABLE = 4;

i32 Link_Frame_Length(const u8* frame);
i32 Link_Frame_Type(const u8* frame);
void Link_Put_Header(u8* frame, i32 length, i32 type, i32 sender, i32 target);
// A length word the link can hold: 14 to 2062.
bool Link_Length_Ok(i32 length);

// One socket's partly read frame: reads never wait, so a peer that stops
// in the middle of a frame holds nobody.
struct LinkFrameReader {
    u8 buffer[LINK_FRAME_MAX];
    i32 have = 0;
};
enum LinkReadStatus : i32 { LINK_READ_MORE = 0, LINK_READ_FRAME = 1, LINK_READ_FAILED = 2 };
// Takes what has arrived on the socket: a whole frame (in the reader's
// buffer; the next call starts a new one), more needed, or a failure (an
// error, a closed connection or a length word outside 14..2062).
LinkReadStatus Link_Read_Step(i32 socket, LinkFrameReader* reader);

// Reads one whole frame into buffer (LINK_FRAME_MAX bytes), waiting at most
// waitMs in all: 1, or 0 on failure or time-out.
i32 TcpLink_RecvFrame(i32 socket, u8* buffer, u32 waitMs);
// Sends all of the frame's length bytes: 1, or 0 on failure.
i32 TcpLink_SendFrame(i32 socket, const u8* frame);
