// The session layer's frames, little-endian, read and written field by field.
//
// Frame header (18 bytes), then the payload:
//   0  u16  magic 0x5044 ("DP")
//   2  u8   kind (DPFrameKind)
//   3  u8   flags: 1 guaranteed (carries a sequence, is acknowledged)
//   4  u32  sequence of a guaranteed frame on its link (from 1), else 0
//   8  i32  from: the sending player (data), else 0
//   12 i32  to: the addressed player, 0 all players (data), else 0
//   16 u16  payload length, at most DP_FRAME_PAYLOAD
//
// Payloads:
//   QUERY        app GUID (16), u32 enumeration flags                 20
//   SESSION      session record (below)                                92
//   JOIN         instance GUID (16), password (10)                    26
//   JOIN_ANSWER  i32 result (0 admitted), session record              96
//   PLAYER_ADD   u32 request token, name (22), u32 player flags       30
//   PLAYER_ID    u32 request token, i32 id (0: refused)                8
//   PLAYER_NEW   i32 id, name (22), u32 flags, u8 announce (1: a system
//                message tells the players; 0: one that was there)    31
//   PLAYER_DROP  i32 id (a machine asks the host to destroy its player) 4
//   PLAYER_GONE  i32 id                                                 4
//   DATA         the message (from and to in the header)        0..2048
//   ACK          u32 the last sequence received in order               4
//   KEEPALIVE    nothing                                               0
//   DESC         session record (the host's, after a change)          92
//   BYE          nothing: the sender leaves (a host: the session ends) 0
//
// Session record (92 bytes): u32 flags, instance GUID (16), application
// GUID (16), u32 maximum players, u32 current players, name (22),
// password (10; always zeros when it leaves the host), four u32 user words.
//
// Over a byte stream each frame is wrapped: sync bytes 0x7E 0xA5, u16 frame
// length, the frame, u16 Fletcher-16 of the length bytes and the frame.
#pragma once

#include <deque>
#include <vector>

#include "platform/dplay/dplay.h"
#include "platform/types.h"

constexpr u16 DP_FRAME_MAGIC = 0x5044;
constexpr u32 DP_FRAME_HEADER = 18;
constexpr u32 DP_FRAME_PAYLOAD = DP_MAX_MESSAGE;
constexpr u32 DP_FRAME_MAX = DP_FRAME_HEADER + DP_FRAME_PAYLOAD;
constexpr u8 DP_FLAG_GUARANTEED = 1;
constexpr u32 DP_DESC_SIZE = 92;
constexpr u8 DP_STREAM_SYNC0 = 0x7E;
constexpr u8 DP_STREAM_SYNC1 = 0xA5;
// Sync, length and check around a frame on a stream.
constexpr u32 DP_STREAM_OVERHEAD = 6;

// Little-endian fields.
inline void DP_Put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}
inline void DP_Put32(u8* p, u32 v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(v >> (8 * i));
}
inline u16 DP_Get16(const u8* p) {
    return static_cast<u16>(p[0] | (p[1] << 8));
}
inline u32 DP_Get32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}

enum DPFrameKind : u8 {
    DPF_QUERY = 1,
    DPF_SESSION = 2,
    DPF_JOIN = 3,
    DPF_JOIN_ANSWER = 4,
    DPF_PLAYER_ADD = 5,
    DPF_PLAYER_ID = 6,
    DPF_PLAYER_NEW = 7,
    DPF_PLAYER_DROP = 8,
    DPF_PLAYER_GONE = 9,
    DPF_DATA = 10,
    DPF_ACK = 11,
    DPF_KEEPALIVE = 12,
    DPF_DESC = 13,
    DPF_BYE = 14,
};

struct DPFrame {
    u8 kind = 0;
    u8 flags = 0;
    u32 sequence = 0;
    DPID from = 0;
    DPID to = 0;
    std::vector<u8> payload;
};

// The whole frame; an empty vector for a payload over DP_FRAME_PAYLOAD.
std::vector<u8> DPFrame_Write(const DPFrame& f);
// Reads one frame: false (f unchanged) for a short buffer, a wrong magic, an
// unknown kind, a length that disagrees with the buffer, or a payload whose
// size does not suit its kind.
bool DPFrame_Read(const u8* data, u32 size, DPFrame* f);

void DPDesc_Write(const DPSESSIONDESC2& d, u8* out);
// Names and passwords come back zero-terminated whatever the bytes held.
void DPDesc_Read(const u8* in, DPSESSIONDESC2* d);

u16 DP_Fletcher16(const u8* data, u32 size);
std::vector<u8> DPStream_Wrap(const std::vector<u8>& frame);

// Cuts frames out of a byte stream: bytes before a sync, a length out of
// range or a wrong check are skipped a byte at a time until the next sync
// that starts a sound frame. Holds at most a few frames of unread bytes.
class DPStreamReader {
  public:
    void Feed(const u8* data, u32 size);
    // The next whole frame (unwrapped), or false when none is complete.
    bool Next(std::vector<u8>* frame);
    u32 Skipped() const { return skipped_; }

  private:
    std::deque<u8> buffer_;
    u32 skipped_ = 0;
};
