/*
 * Builds and checks the messages of a network game in plain byte buffers. Make_Netdata asks
 * Net_Payload_Length for the size, has Fill_Net_Header write the header with values from
 * Net_Message_Source, and puts the payload behind it. The check bytes stay zero until
 * Net_Fill_Checksum runs, which must come after other changes such as Net_Set_Sequence, because
 * the sum covers the header too. On the receiving side Net_Checksum_Valid and Net_Stamp_Accepted
 * test a buffer before its fields are relied on.
 */
#include "netgame/message/net_message.h"

#include <cstring>

#include "core/defs/le_bytes.h"
#include "engine/base/game_services.h"

// A function left null here counts as stamp 0, frame 0 or NET_SENDER_NONE in Fill_Net_Header.
NetMessageSource Net_Message_Source;

namespace {

constexpr i32 FATAL_NET_TOO_BIG = 1461;
constexpr i32 FATAL_NET_COMMAND_TYPE = 1837129;

void Poke_Net_U32(u8* at, u32 v) {
    Poke_I32(at, static_cast<i32>(v));
}

// Measures a text up to one byte beyond the payload limit.
i64 Net_Text_Length(const u8* text) {
    // A null text counts as empty, so its message still gets a terminating zero.
    if (!text) return 0;
    return static_cast<i64>(strnlen(reinterpret_cast<const char*>(text), NET_PAYLOAD_MAX + 1));
}

}  // namespace

// The struct can't be copied whole: the compiler may pad it, while the message has no gaps and its
// stamp starts at offset 2.
void Net_Write_Header(u8* m, const NetMessageHeader& h) {
    Poke_U16(m + NETHDR_MAGIC, h.magic);
    Poke_Net_U32(m + NETHDR_STAMP, h.stamp);
    m[NETHDR_TYPE] = h.type;
    m[NETHDR_SENDER] = h.sender;
    m[NETHDR_SEND_COUNTER] = h.sendCounter;
    Poke_Net_U32(m + NETHDR_SEQUENCE, h.sequence);
    Poke_Net_U32(m + NETHDR_COMMAND_FRAME, h.commandFrame);
    Poke_U16(m + NETHDR_LENGTH, h.length);
    m[NETHDR_CHECK] = h.check;
    m[NETHDR_NEG_CHECK] = h.negCheck;
}

NetMessageHeader Net_Read_Header(const u8* m) {
    NetMessageHeader h{};
    h.magic = Peek_U16(m + NETHDR_MAGIC);
    h.stamp = Peek_U32(m + NETHDR_STAMP);
    h.type = m[NETHDR_TYPE];
    h.sender = m[NETHDR_SENDER];
    h.sendCounter = m[NETHDR_SEND_COUNTER];
    h.sequence = Peek_U32(m + NETHDR_SEQUENCE);
    h.commandFrame = Peek_U32(m + NETHDR_COMMAND_FRAME);
    h.length = Peek_U16(m + NETHDR_LENGTH);
    h.check = m[NETHDR_CHECK];
    h.negCheck = m[NETHDR_NEG_CHECK];
    return h;
}

i32 Net_Message_Type(const u8* m) {
    return m[NETHDR_TYPE];
}

i32 Net_Message_Length(const u8* m) {
    return Peek_U16(m + NETHDR_LENGTH);
}

u32 Net_Message_Sequence(const u8* m) {
    return Peek_U32(m + NETHDR_SEQUENCE);
}

void Net_Set_Sequence(u8* m, u32 sequence) {
    Poke_Net_U32(m + NETHDR_SEQUENCE, sequence);
}

// True for types 2 to 6, 17 to 23 and 30 to 36. Chat (7), ping (28) and load progress (37) fall
// outside and carry the fixed stamp.
bool Net_Type_Uses_Game_Stamp(i32 type) {
    return (type >= NETMSG_FRAME_REPORT && type <= NETMSG_RESEND_REQUEST) ||
           (type >= NETMSG_LEAVE && type <= NETMSG_RESERVED_23) ||
           (type >= NETMSG_DROP_NOTICE && type <= NETMSG_DROP_ACK);
}

u32 Net_Stamp_For_Type(i32 type, u32 gameStamp) {
    return Net_Type_Uses_Game_Stamp(type) ? gameStamp : NET_FIXED_STAMP;
}

// The buffer must hold at least the header up to the type. A type 3 message passes only with the
// stamp of the current game, a type 28 message only with NET_FIXED_STAMP, whatever gameStamp is.
bool Net_Stamp_Accepted(const u8* m, u32 gameStamp) {
    return Peek_U32(m + NETHDR_STAMP) == Net_Stamp_For_Type(m[NETHDR_TYPE], gameStamp);
}

i64 Net_Payload_Length(i32 type, const u8* p) {
    switch (type) {
        case NETMSG_GAME_SETUP:
            return NETPAY_GAME_SETUP;
        case NETMSG_FRAME_REPORT:
        case NETMSG_RESERVED_24:
        case NETMSG_DROP_NOTICE:
        case NETMSG_RESERVED_31:
            return NETPAY_FRAME_REPORT;
        case NETMSG_COMMAND_BLOCK:
            return -1;
        case NETMSG_COMMAND_ACK:
        case NETMSG_KICK:
        case NETMSG_MAP_PRESENT:
        case NETMSG_MAP_REQUEST:
        case NETMSG_PING:
        case NETMSG_PING_ECHO:
            return NETPAY_WORD;
        case NETMSG_TEAM_SETUP:
            return NETPAY_TEAM_SETUP;
        case NETMSG_RESEND_REQUEST:
        case NETMSG_LEAVE:
        case NETMSG_LEAVE_ACK:
        case NETMSG_RESERVED_22:
        case NETMSG_RESERVED_23:
            return NETPAY_TWO_WORDS;
        case NETMSG_CHAT:
        case NETMSG_ROOM_CHAT:
            // The extra byte is the terminating zero. A text of 1899 characters gives 1900 and
            // fits; one of 1900 gives 1901 and is fatal in Make_Netdata.
            return Net_Text_Length(p) + 1;
        case NETMSG_CONTROL_VALUE:
            return NETPAY_CONTROL_VALUE;
        case NETMSG_RESERVED_TEXT:
            // The 3 is the 2-byte head plus the terminating zero, so 1897 characters is the
            // longest text that fits.
            return Net_Text_Length(p ? p + NETPAY_RESERVED_TEXT_HEAD : nullptr) + 3;
        case NETMSG_SLOT:
            return NETPAY_SLOT;
        case NETMSG_GAME_SETTINGS:
            return NETPAY_GAME_SETTINGS;
        case NETMSG_PAUSE:
        case NETMSG_PAUSE_ACK:
        case NETMSG_RESUME:
            return 0;
        case NETMSG_MAP_DATA:
            // Added in 64 bits so that a huge chunk length is seen as too big: 4294967295 gives
            // 4294967307, where 32 bits would wrap to 11 and pass.
            return (p ? static_cast<i64>(Peek_U32(p + NETPAY_MAP_CHUNK_LENGTH)) : 0) +
                   NETPAY_MAP_HEAD;
        case NETMSG_DROP_PROPOSAL:
        case NETMSG_FRAME_QUERY:
        case NETMSG_LOAD_PROGRESS:
            return NETPAY_MASK;
        case NETMSG_FRAME_ANSWER:
        case NETMSG_DROP_ORDER:
        case NETMSG_DROP_ACK:
            return NETPAY_DROP_FRAMES;
        default:
            return 0;
    }
}

// Each byte is weighted by its position plus one, modulo 256, so order matters: the bytes 5, 7
// give 1*5 + 2*7 = 19, but 7, 5 give 17. For 19 the second check byte is 237, and the two add up
// to 0 modulo 256.
i32 NetChecksum(const u8* m, i32 length, u8* out) {
    if (!m || length <= 0) return 0;
    u8 sum = 0;
    for (i32 i = 0; i < length; ++i) {
        // Leaving the check bytes out gives the receiver the same sum whether they are filled or
        // not.
        if (i == NETHDR_CHECK || i == NETHDR_NEG_CHECK) continue;
        sum = static_cast<u8>(sum + static_cast<u8>(i + 1) * m[i]);
    }
    out[0] = sum;
    out[1] = static_cast<u8>(0 - sum);
    return 1;
}

void Net_Fill_Checksum(u8* m) {
    NetChecksum(m, Net_Message_Length(m), m + NETHDR_CHECK);
}

bool Net_Checksum_Valid(const u8* m, i32 size) {
    if (size < NET_HEADER_SIZE) return false;
    const i32 length = Net_Message_Length(m);
    // The length comes from the message itself, so it is held against the bytes present before
    // NetChecksum reads that far.
    if (length < NET_HEADER_SIZE || length > size) return false;
    u8 check[2];
    NetChecksum(m, length, check);
    return check[0] == m[NETHDR_CHECK] && check[1] == m[NETHDR_NEG_CHECK];
}

void Net_Too_Big(i64 size, i32 type) {
    Report_System_Error(FATAL_NET_TOO_BIG, "TOO BIG NET MESSAGE size[%d][%d] in Make_Netdata\n",
                        static_cast<i32>(size), type);
}

namespace {

void Fill_Net_Header(u8* out, i32 type, u16 length) {
    const NetMessageSource& s = Net_Message_Source;
    const u32 stamp = s.gameStamp ? s.gameStamp() : 0;
    const u32 frame = s.commandFrame ? s.commandFrame() : 0;
    NetMessageHeader h{};
    h.magic = NET_MAGIC;
    h.stamp = Net_Stamp_For_Type(type, stamp);
    h.type = static_cast<u8>(type);
    h.sender = s.sender ? s.sender() : NET_SENDER_NONE;
    // Other types start with sequence 0; Net_Set_Sequence can change it later. The send counter
    // and check bytes keep the zeros of h{}.
    h.sequence = type == NETMSG_FRAME_REPORT ? frame : 0;
    h.commandFrame = frame;
    h.length = length;
    Net_Write_Header(out, h);
}

}  // namespace

i32 Make_Netdata(i32 type, const void* payload, u8* out) {
    if (type == NETMSG_COMMAND_BLOCK)
        Report_System_Error(FATAL_NET_COMMAND_TYPE,
                            "Please CALL NetMakeCommandData in COMMAND TYPE DATA");
    const i64 size = Net_Payload_Length(type, static_cast<const u8*>(payload));
    // Must come before the copy, since out has room for 1900 payload bytes. Net_Too_Big does not
    // return.
    if (size > NET_PAYLOAD_MAX) Net_Too_Big(size, type);
    Fill_Net_Header(out, type, static_cast<u16>(NET_HEADER_SIZE + size));
    if (size > 0) {
        // A null payload is sent as zeros of the type's size; a null chat text becomes a single
        // zero byte.
        if (payload)
            std::memcpy(out + NET_HEADER_SIZE, payload, static_cast<size_t>(size));
        else
            std::memset(out + NET_HEADER_SIZE, 0, static_cast<size_t>(size));
    }
    return NET_HEADER_SIZE + static_cast<i32>(size);
}

// Once lists are appended, the length field must be raised before Net_Fill_Checksum, which sums
// only as many bytes as that field says.
void Net_Make_Command_Header(u8* out) {
    Fill_Net_Header(out, NETMSG_COMMAND_BLOCK, NET_HEADER_SIZE);
}
