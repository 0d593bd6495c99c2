// The set-up block's records in their packed form: every field at its
// offset, a write and read giving the same bytes, refused buffers leaving
// the output alone; and the map start list's counts and derived values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_setup_io.h"
#include "tools/formats/net_setup_writer.h"

namespace {

const u8* U8(const std::string& s) {
    return reinterpret_cast<const u8*>(s.data());
}

// Puts the value together from the byte at at + 3 down to the one at at, so the lowest byte comes
// first in the record: 64 00 00 00 in hex reads as 100. The cast to u8 keeps a byte such as 0xFE
// from being sign-extended and setting the higher bits.
i32 I32_At(const std::string& s, std::size_t at) {
    u32 v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<u8>(s[at + k]);
    return static_cast<i32>(v);
}

// Starts from a zeroed record, so the name bytes behind the terminator are zero and the packed
// bytes are the same on each call. The reset test relies on the name's length and on the
// sidesMask, address and node given here.
NetSlot Sample_Slot() {
    NetSlot s{};
    s.colour = 5;
    s.state = SLOT_HUMAN;
    s.playerId = 100;
    std::memcpy(s.address, "\x0A\x00\x00\x07", 4);
    std::memcpy(s.node, "\x01\x02\x03\x04\x05\x06", 6);
    std::strcpy(s.name, "Player1");
    s.faction = FACTION_MAGIC2;
    s.team = 4;
    s.ready = SLOT_READY_CHECKED;
    s.sidesMask = SIDES_ALL;
    s.version = NETSLOT_VERSION;
    return s;
}

// A settings record the reader accepts, with mostly different values, so that a field written to
// the wrong place shows up in the offset checks. Fields not named here stay zero.
NetGameSettings Sample_Settings() {
    NetGameSettings g{};
    std::strcpy(g.mapPath, "MAP/DEMO.MAP");
    std::strcpy(g.mapName, "DEMO");
    g.width = 48;
    g.height = 48;
    g.players = 2;
    g.gameType = GAMETYPE_MAP_SETTING;
    g.gameSpeed = 127;
    g.latency = 60;
    g.options[OPTION_SHOW_GAME_CLOCK] = 3;
    g.JoinStatus = 1;
    return g;
}

TEST(NetSetupRecords, FieldsLieAtTheirOffsetsAndReadBackAlike) {
    ByteWriter w;
    Write_Net_Slot(w, Sample_Slot());
    const std::string slot = w.str();
    ASSERT_EQ(slot.size(), 60u);
    EXPECT_EQ(I32_At(slot, 0), 5);
    EXPECT_EQ(I32_At(slot, 4), SLOT_HUMAN);
    EXPECT_EQ(I32_At(slot, 8), 100);
    // The four address bytes take 12 to 15, so 16 is the first node byte; the six node bytes end
    // at 21 and the name begins at 22.
    EXPECT_EQ(slot[16], 1);
    // The length is given because a string built from the literal alone would stop before the
    // zero, and the terminator is part of what is checked.
    EXPECT_EQ(slot.substr(22, 8), std::string("Player1\0", 8));
    EXPECT_EQ(I32_At(slot, 43), FACTION_MAGIC2);
    EXPECT_EQ(I32_At(slot, 47), 4);
    EXPECT_EQ(I32_At(slot, 51), 3);
    EXPECT_EQ(static_cast<u8>(slot[55]), 7);
    EXPECT_EQ(static_cast<u32>(I32_At(slot, 56)), NETSLOT_VERSION);

    ByteWriter s;
    Write_Net_Game_Settings(s, Sample_Settings());
    const std::string settings = s.str();
    ASSERT_EQ(settings.size(), 586u);
    // The map path takes 257 bytes from 0 and the map name another 257 from here, which puts the
    // width at 514.
    EXPECT_EQ(settings.substr(257, 5), std::string("DEMO\0", 5));
    EXPECT_EQ(I32_At(settings, 514), 48);
    EXPECT_EQ(I32_At(settings, 522), 2);
    EXPECT_EQ(I32_At(settings, 526), GAMETYPE_MAP_SETTING);
    EXPECT_EQ(I32_At(settings, 530), 127);
    EXPECT_EQ(I32_At(settings, 538), 60);
    EXPECT_EQ(I32_At(settings, 562), 3);
    EXPECT_EQ(I32_At(settings, 582), 1);

    // The round trip compares packed bytes and not the structs, so padding inside NetSlot or
    // NetGameSettings cannot affect the result.
    NetSlot back{};
    ASSERT_EQ(Read_Net_Slot(U8(slot), 60, &back), 1);
    ByteWriter again;
    Write_Net_Slot(again, back);
    EXPECT_EQ(again.str(), slot);
    NetGameSettings g{};
    ASSERT_EQ(Read_Net_Game_Settings(U8(settings), 586, &g), 1);
    ByteWriter g2;
    Write_Net_Game_Settings(g2, g);
    EXPECT_EQ(g2.str(), settings);
}

// Nine slots of 60 bytes take 540 and the settings 586, so the block is 1126 bytes. Slot 3
// therefore starts at 180 with its playerId at 188, and the settings' player count lies at 540 +
// 522 = 1062.
TEST(NetSetupRecords, TheLocalBlockIsNineSlotsThenTheSettings) {
    LocalSetup_Init();
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) EXPECT_EQ(Get_Local_Slot_Table()[i].sidesMask, 7);
    Get_Local_Slot_Table()[3] = Sample_Slot();
    *Get_Local_Game_Settings() = Sample_Settings();
    ByteWriter w;
    Write_Net_Setup_Block(w, Get_Local_Slot_Table(), *Get_Local_Game_Settings());
    ASSERT_EQ(w.size(), static_cast<std::size_t>(NET_SETUP_BLOCK_SIZE));
    EXPECT_EQ(I32_At(w.str(), 3 * 60 + 8), 100);
    EXPECT_EQ(I32_At(w.str(), 540 + 522), 2);

    NetSlot slots[NET_SLOT_COUNT];
    NetGameSettings g{};
    ASSERT_EQ(Read_Net_Setup_Block(U8(w.str()), NET_SETUP_BLOCK_SIZE, slots, &g), 1);
    ByteWriter again;
    Write_Net_Setup_Block(again, slots, g);
    EXPECT_EQ(again.str(), w.str());
    // A block that is one byte short is refused even though its nine slots are complete.
    EXPECT_EQ(Read_Net_Setup_Block(U8(w.str()), NET_SETUP_BLOCK_SIZE - 1, slots, &g), 0);
    // The local slot table and settings are shared by the whole process, so they are set up afresh
    // after the sample values were put into them.
    LocalSetup_Init();
}

// Each case breaks one field of a good slot or settings record.
TEST(NetSetupRecords, ShortBuffersAndImpossibleFieldsAreRefused) {
    struct Case {
        const char* what;
        // Chooses the record to damage: true for the slot, false for the settings. The offset in
        // at counts from the start of that record.
        bool slot;
        std::size_t at;
        std::string bytes;
    };
    // Most cases put a little-endian value just outside the accepted range. The slot name case
    // changes the last of the name's 21 bytes while the zero after Player1 stays, so an earlier
    // terminator is not enough for the reader.
    const Case cases[] = {
        {"colour 9", true, 0, std::string("\x09\0\0\0", 4)},
        {"state 5", true, 4, std::string("\x05\0\0\0", 4)},
        {"name without terminator", true, 42, "x"},
        {"faction 7", true, 43, std::string("\x07\0\0\0", 4)},
        {"team 10", true, 47, std::string("\x0A\0\0\0", 4)},
        {"team -2", true, 47, "\xFE\xFF\xFF\xFF"},
        {"ready 4", true, 51, std::string("\x04\0\0\0", 4)},
        {"sides 8", true, 55, "\x08"},
        {"map path without terminator", false, 0, std::string(257, 'A')},
        {"map name without terminator", false, 257, std::string(257, 'B')},
        {"negative width", false, 514, "\xFF\xFF\xFF\xFF"},
        {"ten players", false, 522, std::string("\x0A\0\0\0", 4)},
        {"game type 4", false, 526, std::string("\x04\0\0\0", 4)},
        {"speed 256", false, 530, std::string("\0\x01\0\0", 4)},
        {"status 2", false, 582, std::string("\x02\0\0\0", 4)},
    };
    ByteWriter ws;
    Write_Net_Slot(ws, Sample_Slot());
    ByteWriter wg;
    Write_Net_Game_Settings(wg, Sample_Settings());
    for (const Case& c : cases) {
        std::string bytes = c.slot ? ws.str() : wg.str();
        // The replacement is as long as what it replaces, so the record keeps its full size and
        // the refusal must come from the field's value.
        bytes.replace(c.at, c.bytes.size(), c.bytes);
        NetSlot s{};
        // The good records hold 5 and 48 in these fields, so 77 remains only if the refused read
        // wrote neither of them.
        s.colour = 77;
        NetGameSettings g{};
        g.width = 77;
        const i32 size = static_cast<i32>(bytes.size());
        EXPECT_EQ(c.slot ? Read_Net_Slot(U8(bytes), size, &s)
                         : Read_Net_Game_Settings(U8(bytes), size, &g),
                  0)
            << c.what;
        EXPECT_EQ(s.colour, 77) << c.what;
        EXPECT_EQ(g.width, 77) << c.what;
    }
    NetSlot s{};
    EXPECT_EQ(Read_Net_Slot(U8(ws.str()), 59, &s), 0);
    EXPECT_EQ(Read_Net_Slot(nullptr, 60, &s), 0);
    NetGameSettings g{};
    EXPECT_EQ(Read_Net_Game_Settings(U8(wg.str()), 585, &g), 0);
}

TEST(NetSetupRecords, AResetSlotKeepsItsAddressNameTailAndSidesMask) {
    NetSlot s = Sample_Slot();
    Reset_Net_Slot(&s, SLOT_CLOSED);
    EXPECT_EQ(s.colour, SLOT_COLOUR_NONE);
    EXPECT_EQ(s.state, SLOT_CLOSED);
    EXPECT_EQ(s.playerId, 0);
    EXPECT_EQ(s.name[0], '\0');
    // The reset puts a zero in the first byte of the name and leaves the others, so the old text
    // can still be read from the second byte on.
    EXPECT_STREQ(s.name + 1, "layer1");
    EXPECT_EQ(s.faction, 0);
    EXPECT_EQ(s.team, 0);
    EXPECT_EQ(s.ready, 0);
    EXPECT_EQ(s.sidesMask, 7);
    EXPECT_EQ(s.address[0], 0x0A);
    EXPECT_EQ(s.node[5], 6);
    EXPECT_EQ(s.version, NETSLOT_VERSION);
}

// Entries 0 to 4 get their own index as third value and entries 5 to 8 get 9. The expected
// factions follow that value: 0 and 1 give the TECH pair, 2 and 3 the POWER pair, 4 the first
// MAGIC one, and 9 falls back to random.
TEST(MapPlayerStarts, CountsByKindRefusesATenthAndDerivesSidesAndFactions) {
    MapPlayerStarts list{};
    list.Clear();
    const i32 kinds[] = {0, 1, 0, 1, 1};
    for (i32 i = 0; i < 5; ++i) ASSERT_EQ(list.Add({0, kinds[i], i, i + 1}), 1);
    EXPECT_EQ(list.CountByKind(0), 2);
    EXPECT_EQ(list.CountByKind(1), 3);
    EXPECT_EQ(list.CountByKind(7), 0);
    for (i32 i = 5; i < 9; ++i) ASSERT_EQ(list.Add({0, 0, 9, 0}), 1);
    EXPECT_EQ(list.Add({0, 0, 0, 0}), 0);
    EXPECT_EQ(list.count, 9);
    // The entry was passed with 0 as its first value; Add marks it as used itself.
    EXPECT_EQ(list.entries[0].used, 1);

    struct Case {
        i32 start;
        u8 sides;
        i32 faction;
    };
    // The last two starts lie outside the nine entries and get the same answer as an entry with an
    // unknown third value: random faction, all sides.
    const Case cases[] = {{0, SIDE_TECH, FACTION_TECH1},   {1, SIDE_TECH, FACTION_TECH2},
                          {2, SIDE_POWER, FACTION_POWER1}, {3, SIDE_POWER, FACTION_POWER2},
                          {4, SIDE_MAGIC, FACTION_MAGIC1}, {5, SIDES_ALL, FACTION_RANDOM},
                          {-1, SIDES_ALL, FACTION_RANDOM}, {9, SIDES_ALL, FACTION_RANDOM}};
    for (const Case& c : cases) {
        EXPECT_EQ(Allowed_Sides_For_Start(list, c.start), c.sides) << c.start;
        EXPECT_EQ(Faction_For_Start(list, c.start), c.faction) << c.start;
    }
    // An entry that is no longer marked as used counts as no start, although its third value is
    // still 4.
    list.entries[4].used = 0;
    EXPECT_EQ(Faction_For_Start(list, 4), FACTION_RANDOM);
    EXPECT_EQ(Allowed_Sides_For_Start(list, 4), SIDES_ALL);
    EXPECT_EQ(Faction_For_Side(5), FACTION_MAGIC2);

    // A count outside 0 to 9 makes the whole list invalid: counting gives -1, so that it differs
    // from a true count of none, adding is refused and no entry is handed out.
    list.count = 10;
    EXPECT_EQ(list.CountByKind(0), -1);
    list.count = -1;
    EXPECT_EQ(list.CountByKind(0), -1);
    EXPECT_EQ(list.Add({0, 0, 0, 0}), 0);
    EXPECT_EQ(list.UsedStart(0), nullptr);
}

}  // namespace
