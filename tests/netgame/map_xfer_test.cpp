// The map transfer through its message handlers, host and guests in one
// process: maps arriving byte for byte, the host's one queue, readiness,
// leaving mid-way, and hostile names, requests and chunks.
#include <gtest/gtest.h>

#include "tests/netgame/map_xfer_fixture.h"

namespace {

using map_test::g_holdChunks;
using map_test::g_xferReports;
using map_test::Map_Bytes;
using map_test::MapXferTest;
using map_test::XFER_ANNA;
using map_test::XFER_BORIS;
using map_test::XFER_HOST;
using map_test::XferSent;

std::string Chunk_Bytes(const std::vector<u8>& message) {
    const u8* payload = message.data() + NET_HEADER_SIZE;
    return std::string(reinterpret_cast<const char*>(payload + MAPXFER_CHUNK_HEAD),
                       Peek_U32(payload + 8));
}

u32 End_Offset(const std::vector<u8>& message) {
    return Peek_U32(message.data() + NET_HEADER_SIZE);
}

}  // namespace

// The host cuts the map into chunks of 1024 bytes; the guest writes them
// into its received-map folder, checks the whole and says it holds the map.
TEST_F(MapXferTest, MapsArriveByteForByte) {
    const struct {
        std::size_t size;
        std::vector<u32> ends;
        const char* token;
        std::vector<i32> progress;
    } cases[] = {
        {1024, {1024}, " EXIST2", {}},
        {1025, {1024, 1025}, " EXIST1", {99}},
        {100 * 1024, {}, " EXIST1", {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {300, {300}, " EXIST2", {}},
        {2500, {1024, 2048, 2500}, " EXIST1", {40, 81}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Clear_Sent();
        const std::string map = Map_Bytes(c.size, static_cast<u32>(c.size));
        As_Host();
        Host_Map("WORLD.MAP", map);
        Request(XFER_ANNA);
        Wait_Served();
        const auto chunks = Chunks_To(XFER_ANNA);
        if (!c.ends.empty()) {
            std::vector<u32> ends;
            for (const auto& m : chunks) ends.push_back(End_Offset(m));
            EXPECT_EQ(ends, c.ends);
        } else {
            EXPECT_EQ(chunks.size(), 100u);
        }
        std::string joined;
        for (const auto& m : chunks) joined += Chunk_Bytes(m);
        EXPECT_TRUE(joined == map) << joined.size() << " bytes";

        std::vector<std::string> progress;
        for (i32 p : c.progress)
            progress.push_back("[ANNA] map file downloading " + std::to_string(p) + "%");
        progress.push_back("[ANNA] map file download");
        EXPECT_EQ(Chat_Lines(), progress);

        Net_Room.setupTrace[0] = 0;
        ASSERT_EQ(Guest_Takes("HOST\\WORLD.MAP", Host_Checksum("WORLD.MAP")), MAP_LOCAL_MISSING);
        Clear_Sent();
        for (const auto& m : chunks) Deliver(m, XFER_HOST);
        EXPECT_TRUE(dir->read(Received("WORLD.MAP")) == map);
        EXPECT_EQ(Replies(), (std::vector<std::pair<i32, i32>>{{NETMSG_MAP_PRESENT, XFER_ANNA}}));
        EXPECT_EQ(Trace(), std::string("!") + c.token + dir->file(Received("WORLD.MAP")));
        EXPECT_STREQ(Get_Net_Map_Name(), dir->file(Received("WORLD.MAP")).c_str());
        EXPECT_EQ(MapXfer_Expected_Checksum(), 0u);
        EXPECT_EQ(MapXfer_IsReceiving(), 0);
        std::filesystem::remove(dir->file(Received("WORLD.MAP")));
    }
}

TEST_F(MapXferTest, AGuestHoldingTheMapPlaysItsOwnFile) {
    const std::string map = Map_Bytes(2000, 4);
    dir->write("Map/WORLD.MAP", map);
    const u32 sum = FileChecksum(".\\Map\\WORLD.MAP");
    EXPECT_EQ(Guest_Takes("D:\\HOST\\MAP\\WORLD.MAP", sum), MAP_LOCAL_MATCHES);
    EXPECT_STREQ(Get_Net_Map_Name(), ".\\Map\\WORLD.MAP");
    EXPECT_EQ(MapXfer_IsReceiving(), 0);
    // Another map of the same name: the host's goes among the received.
    EXPECT_EQ(Guest_Takes("WORLD.MAP", sum + 1), MAP_LOCAL_MISSING);
    EXPECT_STREQ(Get_Net_Map_Name(), dir->file(Received("WORLD.MAP")).c_str());
    dir->write(Received("WORLD.MAP"), "old copy");
    EXPECT_EQ(Guest_Takes("WORLD.MAP", sum + 1), MAP_LOCAL_DIFFERS);
}

// One transfer at a time, in the order asked; while a player's transfer
// waits, further requests of his are ignored, while it runs one more waits.
TEST_F(MapXferTest, TheHostServesOneQueue) {
    As_Host();
    Host_Map("WORLD.MAP", Map_Bytes(3000));
    g_holdChunks = true;
    Request(XFER_ANNA);
    Wait_Held();
    Request(XFER_BORIS);
    Request(XFER_BORIS);
    Request(XFER_ANNA);
    Request(XFER_ANNA);
    EXPECT_EQ(MapXfer_Pending_Count(), 3);
    g_holdChunks = false;
    Wait_Served();
    std::vector<i32> order;
    for (const XferSent& s : Sent_Of(NETMSG_MAP_DATA))
        if (order.empty() || order.back() != s.to || End_Offset(s.message) == 1024)
            order.push_back(s.to);
    EXPECT_EQ(order, (std::vector<i32>{XFER_ANNA, XFER_BORIS, XFER_ANNA}));
    EXPECT_EQ(Chunks_To(XFER_ANNA).size(), 6u);
    EXPECT_EQ(Chunks_To(XFER_BORIS).size(), 3u);
}

// Requests and reports count only from the player they name; only the host
// serves; a map it cannot read is not sent.
TEST_F(MapXferTest, RequestsAndReportsNameTheirSender) {
    As_Host();
    Host_Map("WORLD.MAP", Map_Bytes(500));
    Set_Map_Ready_Slot(0, XFER_HOST, 1);
    Set_Map_Ready_Slot(1, XFER_ANNA, 1);
    Set_Map_Ready_Slot(2, XFER_BORIS, 1);
    Deliver(Map_Reply_Message(NETMSG_MAP_REQUEST, XFER_BORIS), XFER_ANNA);
    Deliver(Map_Reply_Message(NETMSG_MAP_PRESENT, XFER_BORIS), XFER_ANNA);
    Deliver(Map_Reply_Message(NETMSG_MAP_PRESENT, XFER_ANNA), 0);
    Wait_Served();
    EXPECT_TRUE(Sent_Of(NETMSG_MAP_DATA).empty());
    EXPECT_EQ(MapXfer_IsPlayerReady(XFER_BORIS), 0);
    EXPECT_EQ(MapXfer_IsPlayerReady(XFER_ANNA), 0);
    Deliver(Map_Reply_Message(NETMSG_MAP_PRESENT, XFER_ANNA), XFER_ANNA);
    EXPECT_EQ(MapXfer_IsPlayerReady(XFER_ANNA), 1);

    As_Guest(XFER_BORIS);
    Request(XFER_ANNA);
    Wait_Served();
    EXPECT_TRUE(Sent_Of(NETMSG_MAP_DATA).empty());

    As_Host();
    std::snprintf(Get_Net_Game_Settings()->mapPath, NET_MAP_TEXT_SIZE, ".\\MAP\\GONE.MAP");
    Request(XFER_ANNA);
    dir->write("Map/EMPTY.MAP", "");
    std::snprintf(Get_Net_Game_Settings()->mapPath, NET_MAP_TEXT_SIZE, ".\\MAP\\EMPTY.MAP");
    Request(XFER_BORIS);
    Wait_Served();
    EXPECT_TRUE(Sent_Of(NETMSG_MAP_DATA).empty());
    EXPECT_TRUE(Chat_Lines().empty());
}

TEST_F(MapXferTest, ReadinessFollowsTheRows) {
    As_Host();
    Set_Map_Ready_Slot(0, XFER_HOST, 1);
    Set_Map_Ready_Slot(1, XFER_ANNA, 1);
    Set_Map_Ready_Slot(8, XFER_BORIS, 1);
    EXPECT_EQ(Map_Ready_Slots[0].mapReady, 1);
    EXPECT_EQ(Map_Ready_Slots[1].mapReady, 0);
    EXPECT_EQ(Map_Ready_Slots[8].used, 0);
    EXPECT_EQ(MapXfer_AllSlotsReady(), 0);
    EXPECT_EQ(MapXfer_AllPlayersHaveMap(), 0);
    Mark_Player_Map_Present(XFER_ANNA);
    EXPECT_EQ(MapXfer_AllSlotsReady(), 1);
    EXPECT_EQ(MapXfer_AllPlayersHaveMap(), 1);
    Mark_Player_Map_Present(0);
    Mark_Player_Map_Present(XFER_BORIS);
    EXPECT_EQ(MapXfer_IsPlayerReady(XFER_BORIS), 0);
    Set_Map_Ready_Slot(2, XFER_BORIS, 1);
    EXPECT_EQ(MapXfer_AllSlotsReady(), 0);
    Set_Map_Ready_Slot(2, XFER_BORIS, 0);
    EXPECT_EQ(MapXfer_AllSlotsReady(), 1);
    // On a guest nobody's entry starts ready, not even its own.
    As_Guest(XFER_ANNA);
    Set_Map_Ready_Slot(1, XFER_ANNA, 1);
    EXPECT_EQ(MapXfer_IsPlayerReady(XFER_ANNA), 0);
    EXPECT_TRUE(g_xferReports.empty());
}

// A guest leaving during a download loses the partial file; a host stops
// sending to a player who left.
TEST_F(MapXferTest, LeavingMidTransferStopsIt) {
    As_Host();
    const std::string map = Map_Bytes(5000);
    Host_Map("WORLD.MAP", map);
    const u32 sum = Host_Checksum("WORLD.MAP");
    g_holdChunks = true;
    Request(XFER_ANNA);
    Wait_Held();
    Get_Net_Slot_Table()[1] = {};
    g_holdChunks = false;
    Wait_Served();
    const auto chunks = Chunks_To(XFER_ANNA);
    EXPECT_EQ(chunks.size(), 1u);
    // The chunk in hand went; no completion line. A player without a row
    // is named by his id.
    EXPECT_EQ(Chat_Lines(), std::vector<std::string>{"[502] map file downloading 20%"});

    ASSERT_EQ(Guest_Takes(".\\MAP\\WORLD.MAP", sum), MAP_LOCAL_MISSING);
    Deliver(chunks[0], XFER_HOST);
    EXPECT_TRUE(dir->read(Received("WORLD.MAP")) == map.substr(0, 1024));
    EXPECT_EQ(MapXfer_IsReceiving(), 1);
    EXPECT_EQ(MapXfer_AbortReceive(), 1);
    EXPECT_FALSE(dir->exists(Received("WORLD.MAP")));
    EXPECT_EQ(std::string(Net_Room.removedMapName), dir->file(Received("WORLD.MAP")));
    EXPECT_EQ(MapXfer_IsReceiving(), 0);
    EXPECT_EQ(MapXfer_AbortReceive(), 1);
}

// A chunk that does not continue the file, or breaks its bounds, costs the
// partial file and asks for the map again; the full map then still comes.
TEST_F(MapXferTest, BrokenChunksDropThePartialFileAndAskAgain) {
    const std::string map = Map_Bytes(3000, 9);
    dir->write("host/WORLD.MAP", map);
    const u32 sum = FileChecksum("host/WORLD.MAP");
    const auto good = Map_Chunk_Messages(map);
    const std::string kb(1024, 'x');
    const struct {
        const char* what;
        std::vector<u8> chunk;
    } cases[] = {
        {"gap", good[2]},
        {"repeat", Map_Data_Message(1024, 3000, kb)},
        {"empty", Map_Data_Message(1024, 3000, 0, "")},
        {"too long", Map_Data_Message(2049, 3000, std::string(1025, 'x'))},
        {"length word lies", Map_Data_Message(2048, 3000, 1000, kb)},
        {"total changed", Map_Data_Message(2048, 4000, kb)},
        {"total above the cap", Map_Data_Message(2048, MAPXFER_TOTAL_MAX + 1, kb)},
        {"end beyond total", Map_Data_Message(3048, 3000, kb)},
        {"head cut short", std::vector<u8>(good[1].begin(), good[1].begin() + NET_HEADER_SIZE + 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Guest_Takes("WORLD.MAP", sum), MAP_LOCAL_MISSING);
        Clear_Sent();
        Deliver(good[0], XFER_HOST);
        ASSERT_TRUE(dir->exists(Received("WORLD.MAP")));
        Deliver(c.chunk, XFER_HOST);
        if (std::string(c.what) == "repeat") {
            // A first chunk again starts the file anew: nothing lost.
            EXPECT_TRUE(Replies().empty());
            EXPECT_EQ(MapXfer_IsReceiving(), 1);
        } else {
            EXPECT_FALSE(dir->exists(Received("WORLD.MAP")));
            EXPECT_EQ(Replies(),
                      (std::vector<std::pair<i32, i32>>{{NETMSG_MAP_REQUEST, XFER_ANNA}}));
            EXPECT_EQ(std::string(Net_Room.removedMapName), dir->file(Received("WORLD.MAP")));
            // Later chunks of the broken transfer are only dropped.
            Deliver(good[1], XFER_HOST);
            EXPECT_FALSE(dir->exists(Received("WORLD.MAP")));
            EXPECT_EQ(Replies().size(), 1u);
        }
        Clear_Sent();
        for (const auto& m : good) Deliver(m, XFER_HOST);
        EXPECT_TRUE(dir->read(Received("WORLD.MAP")) == map);
        EXPECT_EQ(Replies(), (std::vector<std::pair<i32, i32>>{{NETMSG_MAP_PRESENT, XFER_ANNA}}));
        std::filesystem::remove(dir->file(Received("WORLD.MAP")));
    }
}

// Chunks nobody asked for, or from another than the host, change nothing.
TEST_F(MapXferTest, UnsolicitedChunksChangeNothing) {
    const std::string map = Map_Bytes(1500);
    const auto good = Map_Chunk_Messages(map);
    As_Guest(XFER_ANNA);
    Deliver(good[0], XFER_HOST);  // no settings yet: no checksum expected
    Deliver(good[1], XFER_HOST);
    EXPECT_EQ(All_Files(), std::vector<std::string>{});
    EXPECT_TRUE(Replies().empty());

    dir->write("host/WORLD.MAP", map);
    ASSERT_EQ(Guest_Takes("WORLD.MAP", FileChecksum("host/WORLD.MAP")), MAP_LOCAL_MISSING);
    Deliver(good[1], XFER_HOST);  // a later chunk without the first
    Deliver(good[0], XFER_BORIS);
    Deliver(good[0], 0);
    EXPECT_FALSE(dir->exists(Received("WORLD.MAP")));
    Deliver(good[0], XFER_HOST);
    Deliver(Map_Data_Message(1500, 1500, std::string(476, 'x')), XFER_BORIS);
    EXPECT_TRUE(dir->read(Received("WORLD.MAP")) == map.substr(0, 1024));
    EXPECT_TRUE(Replies().empty());
    // The host itself takes no chunk.
    As_Host();
    Deliver(good[1], XFER_HOST);
    EXPECT_TRUE(dir->read(Received("WORLD.MAP")) == map.substr(0, 1024));
}

// A whole file that is not the host's map is deleted and asked for again,
// with at most ten error reports of each kind.
TEST_F(MapXferTest, AWrongMapIsAskedForAgain) {
    const struct {
        std::size_t size;
        const char* token;
        i32 code;
    } cases[] = {{600, " REQUEST3", REPORT_MAP_MISMATCH_ONE},
                 {1500, " REQUEST2", REPORT_MAP_MISMATCH_MANY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        g_xferReports.clear();
        const auto chunks = Map_Chunk_Messages(Map_Bytes(c.size));
        for (i32 round = 0; round < MAPXFER_MISMATCH_REPORTS + 2; ++round) {
            ASSERT_NE(Guest_Takes("WORLD.MAP", 12345), MAP_LOCAL_MATCHES);
            Net_Room.setupTrace[0] = 0;
            Clear_Sent();
            for (const auto& m : chunks) Deliver(m, XFER_HOST);
            EXPECT_EQ(Replies(),
                      (std::vector<std::pair<i32, i32>>{{NETMSG_MAP_REQUEST, XFER_ANNA}}));
            // The wrong file does not stay, and the room's trace says so.
            EXPECT_EQ(Trace(),
                      std::string("!") + c.token + "DnMapN/A:" + dir->file(Received("WORLD.MAP")));
            EXPECT_EQ(MapXfer_Expected_Checksum(), 12345u);
            EXPECT_FALSE(std::filesystem::exists(dir->file(Received("WORLD.MAP"))));
        }
        ASSERT_EQ(g_xferReports.size(), static_cast<std::size_t>(MAPXFER_MISMATCH_REPORTS));
        EXPECT_EQ(g_xferReports[0].first, c.code);
        EXPECT_EQ(g_xferReports[3].second, "##[3] mapCRC mismatch. mapRecvFrom[502][ANNA][" +
                                               dir->file(Received("WORLD.MAP")) + "]");
    }
}

// A host's map name lands only as its last part in the received-map folder,
// or is refused: the room says so and no chunk is taken.
TEST_F(MapXferTest, HostileMapNamesLandInTheMapFolderOrNowhere) {
    const std::string map = Map_Bytes(1300, 5);
    dir->write("host/ANY.MAP", map);
    const u32 sum = FileChecksum("host/ANY.MAP");
    const auto chunks = Map_Chunk_Messages(map);
    const struct {
        const char* host;
        const char* lands;  // null: refused
    } cases[] = {
        {"..\\..\\X.MAP", "X.MAP"}, {"C:\\X.MAP", "X.MAP"},
        {"/etc/x", nullptr},        {"A\\B\\C\\D.MAP", "D.MAP"},
        {"X.DLL", nullptr},         {"../../Y.MAP", "Y.MAP"},
        {"..\\..\\", nullptr},      {"\\\\server\\share\\Z.MAP", "Z.MAP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        Clear_Sent();
        const MapLocalState state = Guest_Takes(c.host, sum);
        EXPECT_EQ(state, MAP_LOCAL_MISSING);
        for (const auto& m : chunks) Deliver(m, XFER_HOST);
        std::vector<std::string> want{"host/ANY.MAP"};
        if (c.lands) {
            want.insert(want.begin(), Received(c.lands));
            EXPECT_TRUE(dir->read(Received(c.lands)) == map);
            EXPECT_EQ(Replies(),
                      (std::vector<std::pair<i32, i32>>{{NETMSG_MAP_PRESENT, XFER_ANNA}}));
        } else {
            EXPECT_STREQ(Get_Net_Map_Name(), "");
            EXPECT_TRUE(Replies().empty());
            EXPECT_EQ(MapXfer_Expected_Checksum(), 0u);
        }
        EXPECT_EQ(All_Files(), want);
        if (c.lands) std::filesystem::remove(dir->file(Received(c.lands)));
    }
}

// A host that names one map after another writes at most a few files into
// the received-map folder per room; the names past them take no chunk and
// the room says the map is not valid.
TEST_F(MapXferTest, ARoomWritesAFewMapNamesNotAHundred) {
    const std::string map = Map_Bytes(700, 9);
    dir->write("host/ANY.MAP", map);
    const u32 sum = FileChecksum("host/ANY.MAP");
    const auto chunks = Map_Chunk_Messages(map);
    i32 held = 0;
    for (i32 i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "M%03d.MAP", i);
        Guest_Takes(name, sum);
        Clear_Sent();
        for (const auto& m : chunks) Deliver(m, XFER_HOST);
        held += std::filesystem::exists(dir->file(Received(name)));
    }
    EXPECT_EQ(held, MAPXFER_ROOM_NAMES_MAX);
    EXPECT_EQ(All_Files().size(), static_cast<std::size_t>(MAPXFER_ROOM_NAMES_MAX + 1));
    // A name the room wrote already may be written again, and a new room
    // starts counting anew.
    Guest_Takes("M000.MAP", sum);
    for (const auto& m : chunks) Deliver(m, XFER_HOST);
    EXPECT_TRUE(dir->read(Received("M000.MAP")) == map);
    MapXfer_New_Room();
    Guest_Takes("NEXT.MAP", sum);
    for (const auto& m : chunks) Deliver(m, XFER_HOST);
    EXPECT_TRUE(dir->read(Received("NEXT.MAP")) == map);
}
