// The session layer's frames: what the writer makes reads back field by
// field, malformed frames are refused whole, the stream reader finds frames
// among noise and broken ones, and a link puts guaranteed frames in order.
#include "platform/dplay/dplay_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dplay/dplay_link.h"
#include "tools/formats/session_writer.h"

namespace {

// Builds the bytes with the separate writer from the tools, so the layer's reader is not checked
// only against its own writer. Rule-breaking field values are passed on as they are, which the
// malformed cases rely on.
std::vector<u8> Frame(u8 kind, u8 flags, u32 sequence, const std::vector<u8>& payload, i32 from = 0,
                      i32 to = 0) {
    SessionFrameHeader h;
    h.kind = kind;
    h.flags = flags;
    h.sequence = sequence;
    h.from = from;
    h.to = to;
    return Write_Session_Frame(h, payload);
}

// Gives the fields differing values, so that swapped or shifted ones show up: the instance bytes
// run from 1 to 16 and the application bytes from 0xA0 to 0xAF.
SessionRecordFields Record() {
    SessionRecordFields r;
    r.flags = 0x8440;
    for (int i = 0; i < 16; ++i) r.instance[i] = static_cast<u8>(i + 1);
    for (int i = 0; i < 16; ++i) r.application[i] = static_cast<u8>(0xA0 + i);
    r.maxPlayers = 8;
    r.currentPlayers = 3;
    r.name = "Battle of Nine";
    r.password = "abc";
    r.user[0] = 1;
    r.user[1] = 0x11223344;
    r.user[3] = 9;
    return r;
}

}  // namespace

TEST(DPlayFrame, WrittenFramesReadBackFieldByField) {
    ByteWriter add;
    Write_Player_Add_Payload(add, 0x01020304, "Name", 5);
    // A negative sender and the largest positive receiver show that ids keep all 32 bits and their
    // sign. The flag value 1 means guaranteed, which calls for a sequence other than zero.
    const std::vector<u8> bytes = Frame(DPF_PLAYER_ADD, 1, 77, add.data(), -3, 0x7FFFFFFF);
    DPFrame f;
    ASSERT_TRUE(DPFrame_Read(bytes.data(), static_cast<u32>(bytes.size()), &f));
    EXPECT_EQ(f.kind, DPF_PLAYER_ADD);
    EXPECT_EQ(f.flags, DP_FLAG_GUARANTEED);
    EXPECT_EQ(f.sequence, 77u);
    EXPECT_EQ(f.from, -3);
    EXPECT_EQ(f.to, 0x7FFFFFFF);
    EXPECT_EQ(f.payload, add.data());
    // The layer writes the same bytes.
    EXPECT_EQ(DPFrame_Write(f), bytes);

    ByteWriter rec;
    Write_Session_Record(rec, Record());
    // Checked before the read, because DPDesc_Read is given only a pointer and no size.
    ASSERT_EQ(rec.size(), DP_DESC_SIZE);
    DPSESSIONDESC2 d;
    DPDesc_Read(rec.data().data(), &d);
    EXPECT_EQ(d.dwFlags, 0x8440u);
    EXPECT_EQ(d.guidInstance[15], 16);
    EXPECT_EQ(d.guidApplication[0], 0xA0);
    EXPECT_EQ(d.dwMaxPlayers, 8u);
    EXPECT_EQ(d.dwCurrentPlayers, 3u);
    EXPECT_STREQ(d.name, "Battle of Nine");
    EXPECT_STREQ(d.password, "abc");
    EXPECT_EQ(d.dwUser1, 1u);
    EXPECT_EQ(d.dwUser2, 0x11223344u);
    EXPECT_EQ(d.dwUser4, 9u);
    std::vector<u8> again(DP_DESC_SIZE);
    DPDesc_Write(d, again.data());
    EXPECT_EQ(again, rec.data());

    // Names and passwords that fill their fields still end in them.
    SessionRecordFields full = Record();
    full.name = std::string(30, 'n');
    full.password = std::string(30, 'p');
    ByteWriter long_;
    Write_Session_Record(long_, full);
    DPDesc_Read(long_.data().data(), &d);
    // One character less than the field, as its last byte is kept for the terminating zero.
    EXPECT_EQ(std::string(d.name), std::string(DP_NAME_SIZE - 1, 'n'));
    EXPECT_EQ(std::string(d.password), std::string(DP_PASSWORD_SIZE - 1, 'p'));
}

TEST(DPlayFrame, MalformedFramesAreRefused) {
    // The sound frame from which the cut, lengthened and wrong-magic cases are made. An
    // acknowledgement carries exactly four payload bytes.
    const std::vector<u8> good = Frame(DPF_ACK, 0, 0, {1, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    // The cases break the size of the header or payload, the range of kinds, the known flags, or
    // the tie between flag and sequence: a guaranteed frame needs a sequence other than zero, and
    // a plain one must have zero.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header cut short", std::vector<u8>(good.begin(), good.begin() + 17)},
        {"unknown kind 0", Frame(0, 0, 0, {})},
        {"unknown kind 15", Frame(15, 0, 0, {})},
        {"ack payload of 3", Frame(DPF_ACK, 0, 0, {1, 2, 3})},
        {"join payload of 25", Frame(DPF_JOIN, 0, 0, std::vector<u8>(25))},
        {"keep-alive with a payload", Frame(DPF_KEEPALIVE, 0, 0, {0})},
        {"guaranteed without a sequence", Frame(DPF_DATA, 1, 0, {1})},
        {"plain with a sequence", Frame(DPF_DATA, 0, 5, {1})},
        {"unknown flag", Frame(DPF_DATA, 2, 0, {1})},
        {"data over the limit", Frame(DPF_DATA, 0, 0, std::vector<u8>(DP_FRAME_PAYLOAD + 1))},
    };
    std::vector<u8> magic = good;
    magic[0] ^= 1;
    cases.push_back({"wrong magic", magic});
    std::vector<u8> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte beyond the length", longer});
    std::vector<u8> shorter = good;
    shorter.pop_back();
    cases.push_back({"a byte short of the length", shorter});
    for (const Case& c : cases) {
        DPFrame f;
        // A marker value that must survive the call: a refused frame may not leave its kind behind
        // in the caller's structure.
        f.kind = 99;
        EXPECT_FALSE(DPFrame_Read(c.bytes.data(), static_cast<u32>(c.bytes.size()), &f)) << c.what;
        EXPECT_EQ(f.kind, 99) << c.what;
    }
    DPFrame f;
    // The unchanged frame is accepted, so the refusals of its altered copies come from the
    // alterations.
    EXPECT_TRUE(DPFrame_Read(good.data(), static_cast<u32>(good.size()), &f));
    DPFrame big;
    big.kind = DPF_DATA;
    big.payload.resize(DP_FRAME_PAYLOAD + 1);
    // The writer keeps the same payload limit as the reader and answers one byte too many with an
    // empty result.
    EXPECT_TRUE(DPFrame_Write(big).empty());
}

TEST(DPlayFrame, TheStreamReaderFindsWholeFramesAmongNoise) {
    const std::vector<u8> a = Frame(DPF_DATA, 1, 1, {1, 2, 3}, 4, 5);
    const std::vector<u8> b = Frame(DPF_KEEPALIVE, 0, 0, {});
    const std::vector<u8> wa = Wrap_Session_Stream(a);
    const std::vector<u8> wb = Wrap_Session_Stream(b);
    EXPECT_EQ(DPStream_Wrap(a), wa);
    std::vector<u8> broken = wa;
    // The two sync bytes and the two length bytes before it stay intact, so the reader has to
    // notice the damage by other means.
    broken[7] ^= 0x40;  // a byte of the frame changed on the line
    std::vector<u8> huge = {DP_STREAM_SYNC0, DP_STREAM_SYNC1, 0xFF, 0xFF};
    // The length follows the sync bytes with its low byte first, so this one announces a frame of
    // 3 bytes, too short to be valid.
    std::vector<u8> tiny = {DP_STREAM_SYNC0, DP_STREAM_SYNC1, 3, 0};

    struct Case {
        const char* what;
        std::vector<std::vector<u8>> pieces;
        std::vector<std::vector<u8>> frames;
    };
    // In the last case the announced length reaches three bytes into the next wrapped frame. Once
    // the first frame fails, the reader must search again within the bytes it already holds;
    // dropping them all would lose the start of the second frame.
    const std::vector<Case> cases = {
        {"two in one piece",
         {[&] {
             std::vector<u8> v = wa;
             v.insert(v.end(), wb.begin(), wb.end());
             return v;
         }()},
         {a, b}},
        {"noise first", {{0x7E, 0x00, 0x7E, 1, 2, 3}, wa}, {a}},
        {"a broken frame, then a sound one", {broken, wb}, {b}},
        {"lengths out of range", {huge, tiny, wb}, {b}},
        {"a frame cut short, then another", {std::vector<u8>(wa.begin(), wa.end() - 3), wb}, {b}},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so that bytes left over from one cannot affect the next.
        DPStreamReader reader;
        std::vector<std::vector<u8>> got;
        std::vector<u8> frame;
        for (const std::vector<u8>& piece : c.pieces) {
            reader.Feed(piece.data(), static_cast<u32>(piece.size()));
            while (reader.Next(&frame)) got.push_back(frame);
        }
        EXPECT_EQ(got, c.frames) << c.what;
    }

    // One byte at a time.
    DPStreamReader slow;
    std::vector<u8> frame;
    u32 whole = 0;
    for (u8 byte : wa) {
        slow.Feed(&byte, 1);
        // Next may succeed only once the last byte is in, so exactly one of these calls returns
        // true.
        if (slow.Next(&frame)) ++whole;
    }
    EXPECT_EQ(whole, 1u);
    EXPECT_EQ(frame, a);
}

TEST(DPlayFrame, ALinkTakesGuaranteedFramesOnceAndInOrder) {
    DPLink link(DPAddress{}, 0);
    auto make = [](u32 sequence) {
        DPFrame f;
        f.kind = DPF_DATA;
        f.flags = DP_FLAG_GUARANTEED;
        f.sequence = sequence;
        f.payload = {static_cast<u8>(sequence)};
        return f;
    };
    std::vector<u32> order;
    // Frame 3 is held back, 1 comes out at once and its copy is dropped. Then 2 releases 2 and 3,
    // and the late copy of 3 is dropped. Frame 5 waits until 4 releases both.
    for (u32 s : {3u, 1u, 1u, 2u, 3u, 5u, 4u}) {
        std::vector<DPFrame> ready;
        link.Accept(make(s), &ready);
        for (const DPFrame& f : ready) order.push_back(f.sequence);
    }
    EXPECT_EQ(order, (std::vector<u32>{1, 2, 3, 4, 5}));
    // The seven arrivals count as five, because duplicates do not move the link forward.
    EXPECT_EQ(link.Received(), 5u);

    // Sending: kept until acknowledged, resent once the interval passed.
    DPLink out(DPAddress{}, 0);
    for (int i = 0; i < 3; ++i) {
        DPFrame f;
        f.kind = DPF_DATA;
        EXPECT_FALSE(out.Stamp(f, 100).empty());
        // Stamp numbers the caller's frame itself, starting at 1, and returns the bytes to send.
        EXPECT_EQ(f.sequence, static_cast<u32>(i + 1));
    }
    // An acknowledgement covers everything up to its number: 2 clears frames 1 and 2 and leaves
    // only 3.
    out.OnAck(2);
    EXPECT_EQ(out.Unacknowledged(), 1u);
    u32 resent = 0;
    // The frames were stamped at 100, so at 120 only 20 of the 50 have passed. At 150 the interval
    // is exactly reached, which is enough for a resend.
    out.Resend(120, 50, [&](const std::vector<u8>&) { ++resent; });
    EXPECT_EQ(resent, 0u);
    out.Resend(150, 50, [&](const std::vector<u8>&) { ++resent; });
    EXPECT_EQ(resent, 1u);
    // A full window refuses more.
    for (u32 i = 1; i < DP_LINK_WINDOW; ++i) {
        DPFrame f;
        f.kind = DPF_DATA;
        out.Stamp(f, 200);
    }
    // Frame 3 is still unacknowledged and the loop added DP_LINK_WINDOW - 1 more, so the window is
    // exactly full. Stamp refuses this one by returning no bytes.
    DPFrame over;
    over.kind = DPF_DATA;
    EXPECT_TRUE(out.Stamp(over, 200).empty());
}
