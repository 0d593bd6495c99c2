// Network messages: the header Make_Netdata builds, the payload length of
// every type, the stamp rule, the check bytes, and the fatal limits of
// building messages and command blocks.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/le_bytes.h"
#include "tests/netgame/net_session_fixture.h"
#include "tools/formats/net_message_writer.h"
#include "tools/records/command_records.h"

using namespace net_test;

namespace {

// Builds messages with Make_Netdata and NetMakeCommandData and checks their lengths, header fields
// and payloads, partly against messages laid out by the tools' writer. The fixture pins the
// command frame to 77 and the sender to 2, so those header fields are known in advance. The stamp
// and check byte tests work on messages made without the game's builder. The command block tests
// take their lists from a helper that hits an exact packed size, one byte apart on either side of
// the limit; fatal cases run through a helper that returns the report.
class NetMessage : public NetGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        Net_Message_Source.commandFrame = [] { return 77u; };
        Net_Message_Source.sender = [] { return u8{2}; };
    }
};

// The buffer starts as 0xCC so that a byte the builder leaves unwritten does not pass for a zero.
// The length returned must agree with the one worked out from the message itself, and the result
// is cut to it.
std::vector<u8> Built(i32 type, const void* payload) {
    std::vector<u8> m(NET_MESSAGE_SIZE, 0xCC);
    const i32 n = Make_Netdata(type, payload, m.data());
    EXPECT_EQ(n, Net_Message_Length(m.data()));
    m.resize(static_cast<size_t>(n));
    return m;
}

TEST_F(NetMessage, ChatAbcIsTwentyFiveBytesWithItsTextAndZero) {
    const std::vector<u8> m = Built(NETMSG_CHAT, "abc");
    ASSERT_EQ(m.size(), 25u);
    EXPECT_EQ(std::vector<u8>(m.begin() + 21, m.end()), (std::vector<u8>{0x61, 0x62, 0x63, 0}));
    // The header as the writer lays it out: fixed stamp, sender, frame.
    NetMessageHeader h = Net_Header_For(NETMSG_CHAT, NET_FIXED_STAMP, 2);
    h.commandFrame = 77;
    ByteWriter payload;
    Write_Text_Payload(payload, "abc");
    std::vector<u8> expected = Net_Message(h, payload, false);
    // Compares the first 19 of the 21 header bytes; the last two are left out.
    EXPECT_EQ(std::vector<u8>(m.begin(), m.begin() + 19),
              std::vector<u8>(expected.begin(), expected.begin() + 19));
}

TEST_F(NetMessage, EveryTypeHasItsPayloadLength) {
    // As long as the largest payload, so a copy of a fixed length stays inside it. Types whose
    // length follows their text come out at their shortest: an empty chat text is 1 byte, its
    // closing zero.
    std::vector<u8> zeros(NET_PAYLOAD_MAX, 0);
    struct Case {
        i32 type;
        i32 payload;
    };
    // Type 3 is absent because Make_Netdata ends fatally on it; command blocks have their own
    // builder.
    const Case cases[] = {{0, 0},   {1, 344}, {2, 9},   {4, 4},    {5, 495}, {6, 8},   {7, 1},
                          {8, 6},   {9, 3},   {10, 64}, {11, 586}, {12, 1},  {13, 4},  {14, 0},
                          {15, 0},  {16, 0},  {17, 8},  {18, 8},   {19, 0},  {20, 0},  {21, 0},
                          {22, 8},  {23, 8},  {24, 9},  {25, 4},   {26, 4},  {27, 12}, {28, 4},
                          {29, 4},  {30, 9},  {31, 9},  {32, 1},   {33, 1},  {34, 37}, {35, 37},
                          {36, 37}, {37, 1},  {38, 0},  {255, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<u8> m = Built(c.type, zeros.data());
        EXPECT_EQ(static_cast<i32>(m.size()), NET_HEADER_SIZE + c.payload);
        EXPECT_EQ(m[NETHDR_TYPE], c.type);
        EXPECT_EQ(Peek_U16(m.data()), NET_MAGIC);
        EXPECT_EQ(m[NETHDR_SENDER], 2);
        EXPECT_EQ(Peek_U32(m.data() + NETHDR_COMMAND_FRAME), 77u);
        // Type 2 repeats the command frame as its sequence; the other types in the table leave it
        // 0.
        EXPECT_EQ(Peek_U32(m.data() + NETHDR_SEQUENCE), c.type == 2 ? 77u : 0u);
        EXPECT_EQ(Peek_U32(m.data() + NETHDR_STAMP),
                  Net_Type_Uses_Game_Stamp(c.type) ? GAME_STAMP : NET_FIXED_STAMP);
    }
}

TEST_F(NetMessage, LengthsThatDependOnThePayload) {
    ByteWriter reserved;
    Write_Reserved_Text_Payload(reserved, 9, "hello");
    EXPECT_EQ(Built(NETMSG_RESERVED_TEXT, reserved.data().data()).size(), 21u + 8);
    ByteWriter map;
    Write_Map_Data_Payload(map, 1, 2, std::string(100, 'x'));
    const std::vector<u8> m = Built(NETMSG_MAP_DATA, map.data().data());
    // The 100 characters of map text come with 12 bytes before or around them, 112 in all after
    // the header.
    ASSERT_EQ(m.size(), 21u + 112);
    EXPECT_EQ(std::vector<u8>(m.begin() + 21, m.end()), map.data());
}

TEST_F(NetMessage, TheStampRuleRefusesMessagesOfAnotherKind) {
    struct Case {
        i32 type;
        u32 stamp;
        bool accepted;
    };
    const Case cases[] = {
        {NETMSG_FRAME_REPORT, NET_FIXED_STAMP, false}, {NETMSG_FRAME_REPORT, GAME_STAMP, true},
        {NETMSG_FRAME_REPORT, GAME_STAMP + 1, false},  {NETMSG_PING, GAME_STAMP, false},
        {NETMSG_PING, NET_FIXED_STAMP, true},          {NETMSG_LEAVE, GAME_STAMP, true},
        {NETMSG_DROP_ACK, GAME_STAMP, true},           {NETMSG_LOAD_PROGRESS, GAME_STAMP, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The payload is left empty even for types that normally have one, since the stamp in the
        // header decides.
        const std::vector<u8> m = Net_Message(Net_Header_For(c.type, c.stamp), ByteWriter{});
        EXPECT_EQ(Net_Stamp_Accepted(m.data(), GAME_STAMP), c.accepted);
    }
}

TEST(NetChecksumProperty, SkipsItsOwnBytesAndSeesEveryOneStepChange) {
    std::mt19937 random(63);
    u8 none[2];
    EXPECT_EQ(NetChecksum(nullptr, 30, none), 0);
    for (i32 round = 0; round < 200; ++round) {
        // From a bare header of 21 bytes up to the full 1900.
        const i32 length = NET_HEADER_SIZE + static_cast<i32>(random() % (NET_PAYLOAD_MAX + 1));
        std::vector<u8> m(static_cast<size_t>(length));
        for (u8& b : m) b = static_cast<u8>(random());
        EXPECT_EQ(NetChecksum(m.data(), 0, none), 0);
        u8 base[2];
        ASSERT_EQ(NetChecksum(m.data(), length, base), 1);
        // The second check byte is the negative of the first modulo 256: 0x30 goes with 0xD0.
        EXPECT_EQ(static_cast<u8>(base[0] + base[1]), 0);
        // The low bit set in the mask keeps it from being zero, so both check bytes really change.
        m[NETHDR_CHECK] ^= static_cast<u8>(random() | 1);
        m[NETHDR_NEG_CHECK] ^= static_cast<u8>(random() | 1);
        u8 after[2];
        NetChecksum(m.data(), length, after);
        EXPECT_EQ(after[0], base[0]);
        i32 i = static_cast<i32>(random() % static_cast<u32>(length));
        // A step on a check byte would be skipped by the sum, so byte 0 is changed instead.
        if (i == NETHDR_CHECK || i == NETHDR_NEG_CHECK) i = 0;
        m[static_cast<size_t>(i)] = static_cast<u8>(m[static_cast<size_t>(i)] + 1);
        NetChecksum(m.data(), length, after);
        // Byte i weighs i + 1 modulo 256, so adding 1 to it moves the sum by that much, also when
        // the byte wraps from 255 to 0. At i = 255 or 511 the weight is 0 and the change goes
        // unseen.
        if ((i + 1) % 256 == 0)
            EXPECT_EQ(after[0], base[0]) << i;
        else
            EXPECT_NE(after[0], base[0]) << i;
    }
    // A position with (i + 1) a multiple of 256 never counts.
    std::vector<u8> m(300, 0);
    u8 a[2], b[2];
    NetChecksum(m.data(), 300, a);
    m[255] = 1;
    NetChecksum(m.data(), 300, b);
    EXPECT_EQ(a[0], b[0]);
}

// Command lists of the given packed sizes laid out CMD_LIST_ROOM apart:
// void lists (11 bytes) and one list with actors to make up the rest.
std::vector<u8> Lists_Of_Total(i32 total, i32 tick) {
    i32 code = 0;
    for (i32 c = 1; c < 20000 && !code; ++c)
        if (Cmd_HasActorList(c)) code = c;
    CmdListRecord probe;
    probe.code = code;
    const std::string empty = probe.str();
    const i32 base = Cmd_PacketSize(reinterpret_cast<const u8*>(empty.data()));
    for (i32 voids = 0; voids < 200; ++voids) {
        const i32 rest = total - voids * CMD_LIST_HEADER_SIZE - base;
        // An actor takes two bytes, so the rest must be even and within the list's limit. A void
        // list is 11 bytes, an odd number, so one more turns an odd rest even: 31 is refused, the
        // next round leaves 20, which is 10 actors.
        if (rest < 0 || rest % 2 || rest / 2 > CMD_LIST_MAX_COMMANDS) continue;
        std::vector<u8> lists(static_cast<size_t>((voids + 1) * CMD_LIST_ROOM), 0);
        for (i32 v = 0; v < voids; ++v) {
            u8* list = lists.data() + v * CMD_LIST_ROOM;
            CmdList_SetVoid(list);
            Poke_I32(list + CMD_LIST_TICK, tick);
        }
        CmdListRecord r;
        r.code = code;
        r.tick = tick;
        r.n = static_cast<u8>(rest / 2);
        r.actors.assign(r.n, 1);
        const std::string s = r.str();
        std::copy(s.begin(), s.end(), lists.begin() + voids * CMD_LIST_ROOM);
        return lists;
    }
    // No split gives the total; callers can tell by the empty result.
    return {};
}

TEST_F(NetMessage, CommandBlocksCarryTheirListsUpToNineteenHundredBytes) {
    const std::vector<u8> lists = Lists_Of_Total(1878, 20);
    ASSERT_FALSE(lists.empty());
    const i32 count = static_cast<i32>(lists.size()) / CMD_LIST_ROOM;
    std::vector<u8> m(NET_MESSAGE_SIZE);
    // 1878 bytes of lists and the count byte make 1879, the largest payload; with the header that
    // is 1900. Unlike Make_Netdata, the return value here leaves the header out.
    ASSERT_EQ(NetMakeCommandData(lists.data(), count, m.data()), NET_PAYLOAD_MAX);
    EXPECT_EQ(m[NET_HEADER_SIZE], count);
    EXPECT_EQ(m[NETHDR_TYPE], NETMSG_COMMAND_BLOCK);
    EXPECT_EQ(Peek_U32(m.data() + NETHDR_STAMP), GAME_STAMP);
    EXPECT_EQ(Peek_I32(m.data() + NET_FIRST_LIST_TICK), 20);
}

TEST_F(NetMessage, FatalLimitsOfBuilding) {
    const std::vector<u8> over = Lists_Of_Total(1879, 20);
    ASSERT_FALSE(over.empty());
    const i32 count = static_cast<i32>(over.size()) / CMD_LIST_ROOM;
    std::vector<u8> ahead = Lists_Of_Total(100, 20);
    // The current frame is 10, as the expected report shows, so the first list falls due at 310,
    // 300 frames ahead.
    Poke_I32(ahead.data() + CMD_LIST_TICK, 10 + 300);
    std::vector<u8> m(NET_MESSAGE_SIZE);
    struct Case {
        const char* name;
        std::function<void()> body;
        const char* report;
    };
    const Case cases[] = {
        {"lists of 1879 bytes", [&] { NetMakeCommandData(over.data(), count, m.data()); },
         "fatal 1461: TOO BIG NET MESSAGE size[1880][3] in Make_Netdata\n"},
        {"type 3 through Make_Netdata", [&] { Make_Netdata(NETMSG_COMMAND_BLOCK, "", m.data()); },
         "fatal 1837129: Please CALL NetMakeCommandData in COMMAND TYPE DATA"},
        {"a list 300 frames ahead",
         [&] {
             NetMakeCommandData(ahead.data(), static_cast<i32>(ahead.size()) / CMD_LIST_ROOM,
                                m.data());
         },
         "fatal 387625: synchFrameCount = 10, when = 310, action = "},
        {"a chat text of 1900 bytes",
         [&] { Make_Netdata(NETMSG_CHAT, std::string(1900, 'a').c_str(), m.data()); },
         "fatal 1461: TOO BIG NET MESSAGE size[1901][7]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = Fatal_In_Child(c.body);
        // rfind from position 0 matches at the start alone, so the report has to begin with the
        // expected text and may go on after it.
        EXPECT_EQ(report.rfind(c.report, 0), 0u) << report;
    }
}

}  // namespace
