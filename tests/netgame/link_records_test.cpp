// The link's records on the wire: the game's writers against the fixture
// writer's independent layout, byte for byte, and back through the readers.
#include "netgame/link/link_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tools/formats/link_writer.h"

namespace {

// Neighbouring fields get different values, many with unlike bytes, so a swapped field or reversed
// byte order changes the written record.
LinkSlot Filled_Slot() {
    LinkSlot s{};
    s.used = 1;
    s.flags = LINK_SLOT_HOST;
    s.connection = -1;
    s.address = 0x0401417F;
    s.port = 0xE817;
    s.player.playerId = 0x01020304;
    // Twenty characters, the longest name the reader keeps, so the copy needs 21 bytes with its
    // terminator.
    std::strcpy(s.player.name, "TwentyCharactersLong");
    s.player.flags = 0x11223344;
    s.player.dataPointer = -5;
    s.player.dataSize = 77;
    s.profile.account = 123456;
    // The values run 1000, 1001, 1002 and on, so an entry written out of place shows.
    for (int i = 0; i < ONLINE_PROFILE_VALUES; ++i)
        s.profile.values[i] = static_cast<u16>(1000 + i);
    s.profile.heroItems.items[0][0] = 1;
    s.profile.heroItems.items[12][4] = -2;
    return s;
}

NetSessionDesc Filled_Session() {
    NetSessionDesc d{};
    d.flags = NET_SESSION_FLAGS_KEEPALIVE;
    for (int i = 0; i < NET_GUID_SIZE; ++i) d.instance[i] = static_cast<u8>(i * 3);
    std::memcpy(d.application, NET_APPLICATION_GUID, NET_GUID_SIZE);
    d.maxPlayers = 8;
    d.currentPlayers = 3;
    std::strcpy(d.name, "ABCDEFGHIJKLMNOPQRST");
    std::strcpy(d.password, "12345678");
    // Gives -1, -2, -3, -4 and so on; the read-back check relies on user[3] being -4.
    for (int i = 0; i < NET_SESSION_USER_WORDS; ++i) d.user[i] = -1 - i;
    return d;
}

// Each record is written twice, by the fixture's writer and by the game's, and the two must agree
// before the game's bytes are read back.
TEST(LinkRecords, WritersMatchTheLayoutAndReadBack) {
    const LinkSlot slot = Filled_Slot();
    ByteWriter expected;
    Write_Link_Slot_Bytes(expected, slot);
    ASSERT_EQ(expected.size(), static_cast<size_t>(LINK_SLOT_SIZE));
    u8 bytes[LINK_SLOT_SIZE];
    Write_Link_Slot(slot, bytes);
    // The explicit length keeps zero bytes inside the record from ending the comparison early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), sizeof bytes), expected.str());
    LinkSlot back{};
    Read_Link_Slot(bytes, &back);
    u8 again[LINK_SLOT_SIZE];
    Write_Link_Slot(back, again);
    // Comparing rewritten bytes covers what the writer emits without depending on struct padding.
    EXPECT_EQ(0, std::memcmp(bytes, again, sizeof bytes));
    EXPECT_EQ(back.profile.heroItems.items[12][4], -2);
    EXPECT_EQ(back.port, 0xE817);

    const NetSessionDesc session = Filled_Session();
    ByteWriter expectedSession;
    Write_Session_Desc_Bytes(expectedSession, session);
    ASSERT_EQ(expectedSession.size(), static_cast<size_t>(NET_SESSION_DESC_SIZE));
    u8 sessionBytes[NET_SESSION_DESC_SIZE];
    Write_Net_Session_Desc(session, sessionBytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sessionBytes), sizeof sessionBytes),
              expectedSession.str());
    NetSessionDesc sessionBack{};
    Read_Net_Session_Desc(sessionBytes, &sessionBack);
    EXPECT_STREQ(sessionBack.name, "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(sessionBack.user[3], -4);
}

TEST(LinkRecords, ReadersEndTextsWithinTheirFields) {
    u8 slot[LINK_SLOT_SIZE];
    // No byte of the record is zero, so a text copied without a bound would run on into the fields
    // after it.
    std::memset(slot, 'x', sizeof slot);
    LinkSlot s{};
    Read_Link_Slot(slot, &s);
    EXPECT_EQ(std::strlen(s.player.name), 20u);
    u8 session[NET_SESSION_DESC_SIZE];
    std::memset(session, 'y', sizeof session);
    NetSessionDesc d{};
    Read_Net_Session_Desc(session, &d);
    EXPECT_EQ(std::strlen(d.name), 20u);
    // The password field is shorter than the name, so its text must end after 8 characters, not
    // 20.
    EXPECT_EQ(std::strlen(d.password), 8u);
}

}  // namespace
