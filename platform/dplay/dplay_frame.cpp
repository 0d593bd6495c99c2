/*
 * Converts frames and session records to and from their fixed byte layouts, and carries frames
 * over a byte stream. DPFrame_Write and DPFrame_Read mirror each other, as do DPDesc_Write and
 * DPDesc_Read, so an offset changed in one must change in the other. DPStream_Wrap adds sync,
 * length and check around a written frame; DPStreamReader gathers bytes through Feed and gives the
 * frames back through Next, still to be parsed by DPFrame_Read.
 */
#include "platform/dplay/dplay_frame.h"

#include <cstring>

namespace {

// The payload size each kind must have; -1: any size up to the limit.
i32 Frame_Payload_Size(u8 kind) {
    switch (kind) {
        case DPF_QUERY:
            return 20;
        case DPF_SESSION:
            return static_cast<i32>(DP_DESC_SIZE);
        case DPF_JOIN:
            return 26;
        case DPF_JOIN_ANSWER:
            return 4 + static_cast<i32>(DP_DESC_SIZE);
        case DPF_PLAYER_ADD:
            return 30;
        case DPF_PLAYER_ID:
            return 8;
        case DPF_PLAYER_NEW:
            return 31;
        case DPF_PLAYER_DROP:
            return 4;
        case DPF_PLAYER_GONE:
            return 4;
        case DPF_DATA:
            return -1;
        case DPF_ACK:
            return 4;
        case DPF_KEEPALIVE:
            return 0;
        case DPF_DESC:
            return static_cast<i32>(DP_DESC_SIZE);
        case DPF_BYE:
            return 0;
        default:
            // Apart from -1, so that an unknown kind is not taken for one of any size.
            return -2;
    }
}

// Unread stream bytes beyond a few frames are dropped from the front.
constexpr u32 STREAM_LIMIT = 4 * (DP_FRAME_MAX + DP_STREAM_OVERHEAD);

}  // namespace

// A written frame has at least its 18 header bytes, so an empty result can only mean refusal. The
// kind is not checked against the payload size here; DPFrame_Read does that at the other end.
std::vector<u8> DPFrame_Write(const DPFrame& f) {
    if (f.payload.size() > DP_FRAME_PAYLOAD) return {};
    std::vector<u8> out(DP_FRAME_HEADER + f.payload.size());
    DP_Put16(&out[0], DP_FRAME_MAGIC);
    out[2] = f.kind;
    out[3] = f.flags;
    DP_Put32(&out[4], f.sequence);
    DP_Put32(&out[8], static_cast<u32>(f.from));
    DP_Put32(&out[12], static_cast<u32>(f.to));
    DP_Put16(&out[16], static_cast<u16>(f.payload.size()));
    if (!f.payload.empty()) std::memcpy(&out[DP_FRAME_HEADER], f.payload.data(), f.payload.size());
    return out;
}

bool DPFrame_Read(const u8* data, u32 size, DPFrame* f) {
    // The size test comes first because the reads below reach up to offset 17.
    if (size < DP_FRAME_HEADER || DP_Get16(data) != DP_FRAME_MAGIC) return false;
    const u32 length = DP_Get16(data + 16);
    // The length must match exactly: an ACK with its 4-byte payload is 22 bytes, and 21 or 23 are
    // refused.
    if (length > DP_FRAME_PAYLOAD || DP_FRAME_HEADER + length != size) return false;
    const i32 want = Frame_Payload_Size(data[2]);
    if (want == -2 || (want >= 0 && static_cast<u32>(want) != length)) return false;
    if ((data[3] & ~DP_FLAG_GUARANTEED) != 0) return false;
    const u32 sequence = DP_Get32(data + 4);
    // A guaranteed frame always carries a sequence, a plain one never.
    if ((data[3] & DP_FLAG_GUARANTEED) != (sequence != 0 ? DP_FLAG_GUARANTEED : 0)) return false;
    // f is first written here, after the last check, which keeps it unchanged on failure.
    f->kind = data[2];
    f->flags = data[3];
    f->sequence = sequence;
    f->from = static_cast<DPID>(DP_Get32(data + 8));
    f->to = static_cast<DPID>(DP_Get32(data + 12));
    f->payload.assign(data + DP_FRAME_HEADER, data + size);
    return true;
}

// out must have room for DP_DESC_SIZE bytes; the last word ends at 88 + 4 = 92. The password is
// copied as it stands.
void DPDesc_Write(const DPSESSIONDESC2& d, u8* out) {
    DP_Put32(out + 0, d.dwFlags);
    std::memcpy(out + 4, d.guidInstance, DP_GUID_SIZE);
    std::memcpy(out + 20, d.guidApplication, DP_GUID_SIZE);
    DP_Put32(out + 36, d.dwMaxPlayers);
    DP_Put32(out + 40, d.dwCurrentPlayers);
    std::memcpy(out + 44, d.name, DP_NAME_SIZE);
    std::memcpy(out + 66, d.password, DP_PASSWORD_SIZE);
    DP_Put32(out + 76, d.dwUser1);
    DP_Put32(out + 80, d.dwUser2);
    DP_Put32(out + 84, d.dwUser3);
    DP_Put32(out + 88, d.dwUser4);
}

void DPDesc_Read(const u8* in, DPSESSIONDESC2* d) {
    d->dwFlags = DP_Get32(in + 0);
    std::memcpy(d->guidInstance, in + 4, DP_GUID_SIZE);
    std::memcpy(d->guidApplication, in + 20, DP_GUID_SIZE);
    d->dwMaxPlayers = DP_Get32(in + 36);
    d->dwCurrentPlayers = DP_Get32(in + 40);
    std::memcpy(d->name, in + 44, DP_NAME_SIZE);
    d->name[DP_NAME_SIZE - 1] = 0;
    std::memcpy(d->password, in + 66, DP_PASSWORD_SIZE);
    d->password[DP_PASSWORD_SIZE - 1] = 0;
    d->dwUser1 = DP_Get32(in + 76);
    d->dwUser2 = DP_Get32(in + 80);
    d->dwUser3 = DP_Get32(in + 84);
    d->dwUser4 = DP_Get32(in + 88);
}

// Reducing at each step keeps both sums below 255, so no size overflows them. Bytes 1, 2 give a =
// 1, b = 1, then a = 3, b = 4: 0x0403.
u16 DP_Fletcher16(const u8* data, u32 size) {
    u32 a = 0, b = 0;
    for (u32 i = 0; i < size; ++i) {
        a = (a + data[i]) % 255;
        b = (b + a) % 255;
    }
    return static_cast<u16>((b << 8) | a);
}

std::vector<u8> DPStream_Wrap(const std::vector<u8>& frame) {
    std::vector<u8> out(frame.size() + DP_STREAM_OVERHEAD);
    out[0] = DP_STREAM_SYNC0;
    out[1] = DP_STREAM_SYNC1;
    DP_Put16(&out[2], static_cast<u16>(frame.size()));
    if (!frame.empty()) std::memcpy(&out[4], frame.data(), frame.size());
    // The check starts at the length bytes, hence the + 2. An 18-byte frame has 20 bytes summed,
    // the check at offset 22 and 24 bytes in all.
    DP_Put16(&out[4 + frame.size()], DP_Fletcher16(&out[2], static_cast<u32>(frame.size()) + 2));
    return out;
}

void DPStreamReader::Feed(const u8* data, u32 size) {
    buffer_.insert(buffer_.end(), data, data + size);
    // The limit is 4 * 2072 = 8288 bytes. Dropping the oldest can behead a frame, whose rest Next
    // then skips.
    while (buffer_.size() > STREAM_LIMIT) {
        buffer_.pop_front();
        ++skipped_;
    }
}

bool DPStreamReader::Next(std::vector<u8>* frame) {
    for (;;) {
        while (!buffer_.empty() && buffer_.front() != DP_STREAM_SYNC0) {
            buffer_.pop_front();
            ++skipped_;
        }
        if (buffer_.size() < 4) return false;
        const u32 length = static_cast<u32>(buffer_[2] | (buffer_[3] << 8));
        // The length range also bounds the wait: noise that looks like a sync cannot hold the
        // reader for more than 2072 bytes.
        if (buffer_[1] != DP_STREAM_SYNC1 || length < DP_FRAME_HEADER || length > DP_FRAME_MAX) {
            buffer_.pop_front();
            ++skipped_;
            continue;
        }
        // Nothing is removed, so a later Feed can complete the frame.
        if (buffer_.size() < length + DP_STREAM_OVERHEAD) return false;
        // The body keeps the two length bytes because the check covers them; they are left off
        // when the frame is handed out.
        std::vector<u8> body(buffer_.begin() + 2, buffer_.begin() + 4 + length);
        const u16 check = static_cast<u16>(buffer_[4 + length] | (buffer_[5 + length] << 8));
        if (check != DP_Fletcher16(body.data(), static_cast<u32>(body.size()))) {
            // Only one byte goes, not the claimed length, since a real frame may start inside a
            // false one.
            buffer_.pop_front();
            ++skipped_;
            continue;
        }
        buffer_.erase(buffer_.begin(), buffer_.begin() + length + DP_STREAM_OVERHEAD);
        frame->assign(body.begin() + 2, body.end());
        return true;
    }
}
