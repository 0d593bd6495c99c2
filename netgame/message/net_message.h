// The one layout of every message the machines of a network game exchange:
// a 21-byte header and a payload of at most 1900 bytes, packed little-endian.
// Messages live in byte buffers; the header is read and written field by
// field through NetMessageHeader.
#pragma once

#include "platform/types.h"

constexpr i32 NET_HEADER_SIZE = 21;
constexpr i32 NET_PAYLOAD_MAX = 1900;
// Every buffer that holds a whole message.
constexpr i32 NET_MESSAGE_SIZE = NET_HEADER_SIZE + NET_PAYLOAD_MAX;
constexpr i32 NET_RECEIVE_SIZE = 2000;

constexpr u16 NET_MAGIC = 0x8020;
// The stamp of every message that is not tied to one game.
constexpr u32 NET_FIXED_STAMP = 0x20000927;
// The sender of a machine that has no local machine yet (game room).
constexpr u8 NET_SENDER_NONE = 255;

// Header field offsets.
constexpr i32 NETHDR_MAGIC = 0;
constexpr i32 NETHDR_STAMP = 2;
constexpr i32 NETHDR_TYPE = 6;
constexpr i32 NETHDR_SENDER = 7;
constexpr i32 NETHDR_SEND_COUNTER = 8;
constexpr i32 NETHDR_SEQUENCE = 9;
constexpr i32 NETHDR_COMMAND_FRAME = 13;
constexpr i32 NETHDR_LENGTH = 17;
constexpr i32 NETHDR_CHECK = 19;
constexpr i32 NETHDR_NEG_CHECK = 20;

enum NetMessageType : i32 {
    NETMSG_NONE = 0,
    NETMSG_GAME_SETUP = 1,
    NETMSG_FRAME_REPORT = 2,
    NETMSG_COMMAND_BLOCK = 3,
    NETMSG_COMMAND_ACK = 4,
    NETMSG_TEAM_SETUP = 5,
    NETMSG_RESEND_REQUEST = 6,
    NETMSG_CHAT = 7,
    NETMSG_CONTROL_VALUE = 8,
    NETMSG_RESERVED_TEXT = 9,
    NETMSG_SLOT = 10,
    NETMSG_GAME_SETTINGS = 11,
    NETMSG_ROOM_CHAT = 12,
    NETMSG_KICK = 13,
    NETMSG_LEAVE = 17,
    NETMSG_LEAVE_ACK = 18,
    NETMSG_PAUSE = 19,
    NETMSG_PAUSE_ACK = 20,
    NETMSG_RESUME = 21,
    NETMSG_RESERVED_22 = 22,
    NETMSG_RESERVED_23 = 23,
    NETMSG_RESERVED_24 = 24,
    NETMSG_MAP_PRESENT = 25,
    NETMSG_MAP_REQUEST = 26,
    NETMSG_MAP_DATA = 27,
    NETMSG_PING = 28,
    NETMSG_PING_ECHO = 29,
    NETMSG_DROP_NOTICE = 30,
    NETMSG_RESERVED_31 = 31,
    NETMSG_DROP_PROPOSAL = 32,
    NETMSG_FRAME_QUERY = 33,
    NETMSG_FRAME_ANSWER = 34,
    NETMSG_DROP_ORDER = 35,
    NETMSG_DROP_ACK = 36,
    NETMSG_LOAD_PROGRESS = 37
};

// Fixed payload sizes.
constexpr i32 NETPAY_GAME_SETUP = 344;
constexpr i32 NETPAY_FRAME_REPORT = 9;
constexpr i32 NETPAY_WORD = 4;
constexpr i32 NETPAY_TEAM_SETUP = 495;
constexpr i32 NETPAY_TWO_WORDS = 8;
constexpr i32 NETPAY_CONTROL_VALUE = 6;
constexpr i32 NETPAY_SLOT = 64;
constexpr i32 NETPAY_GAME_SETTINGS = 586;
constexpr i32 NETPAY_MASK = 1;
constexpr i32 NETPAY_DROP_FRAMES = 37;
// Type 27: a 12-byte head whose third word is the chunk length.
constexpr i32 NETPAY_MAP_HEAD = 12;
constexpr i32 NETPAY_MAP_CHUNK_LENGTH = 8;
// Type 9: the text starts after a 2-byte head.
constexpr i32 NETPAY_RESERVED_TEXT_HEAD = 2;

// Where a command block's first command list has its execution tick.
constexpr i32 NET_FIRST_LIST_TICK = 24;

struct NetMessageHeader {
    u16 magic;
    u32 stamp;
    u8 type;
    u8 sender;
    u8 sendCounter;
    u32 sequence;
    u32 commandFrame;
    u16 length;
    u8 check;
    u8 negCheck;
};

void Net_Write_Header(u8* message, const NetMessageHeader& h);
NetMessageHeader Net_Read_Header(const u8* message);

// Header fields read straight from a message.
i32 Net_Message_Type(const u8* message);
i32 Net_Message_Length(const u8* message);
u32 Net_Message_Sequence(const u8* message);
void Net_Set_Sequence(u8* message, u32 sequence);

// Whether the type carries the game stamp (else the fixed tag).
bool Net_Type_Uses_Game_Stamp(i32 type);
// The stamp a message of that type must carry.
u32 Net_Stamp_For_Type(i32 type, u32 gameStamp);
// A received message whose stamp breaks the rule for its type is discarded.
bool Net_Stamp_Accepted(const u8* message, u32 gameStamp);

// The payload length Make_Netdata gives the type, read from the payload
// where the type's length depends on it; -1 for type 3 (computed by the
// command block's builder). Texts are measured up to one byte beyond the
// limit, so an over-long one is seen as too big.
i64 Net_Payload_Length(i32 type, const u8* payload);

// Check bytes over length bytes of the message, offsets 19 and 20 skipped:
// 0 when the message is null or the length not positive, else 1 with both.
i32 NetChecksum(const u8* message, i32 length, u8* out);
// Fills offsets 19 and 20 of a message of its header's length.
void Net_Fill_Checksum(u8* message);
// Whether offsets 19 and 20 hold the check bytes of the message's length
// (at most size bytes are read).
bool Net_Checksum_Valid(const u8* message, i32 size);

// The sender, stamp and command frame every message built here carries.
struct NetMessageSource {
    u32 (*gameStamp)() = nullptr;
    u32 (*commandFrame)() = nullptr;
    u8 (*sender)() = nullptr;
};
extern NetMessageSource Net_Message_Source;

// Builds a message of the type from the payload into out (NET_MESSAGE_SIZE
// bytes): the header but the send counter and the check bytes, then the
// payload. Its total length. Type 3 and a payload above 1900 bytes are
// fatal.
i32 Make_Netdata(i32 type, const void* payload, u8* out);
// The header of a command block without its lists: length 21.
void Net_Make_Command_Header(u8* out);
// The fatal report of a message too large.
[[noreturn]] void Net_Too_Big(i64 size, i32 type);
