// One process playing both ends of a map transfer through the handlers: the
// host (player 501, row 0) and the guests XFER_ANNA (502, row 1) and XFER_BORIS (503,
// row 2). Every guaranteed send is recorded; the clock is driven, so the
// sender's pauses take no time.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/defs/le_bytes.h"
#include "core/shell/fatal_error.h"
#include "engine/memory/heap.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_ready.h"
#include "netgame/mapxfer/map_receive.h"
#include "netgame/mapxfer/map_sender.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/message/net_message.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "platform/clock.h"
#include "tests/netgame/map_folder_fixture.h"
#include "tests/support/state_wait.h"
#include "tools/formats/map_xfer_writer.h"

namespace map_test {

// Every guaranteed send goes to Record_Send instead of a link, and a test reads the recorded
// messages back by type or player and feeds chosen ones in again through Deliver. Both ends share
// one set of globals, so As_Host, As_Guest or Guest_Takes picks the end being played before a
// message is delivered. The sender works on its own thread, which is why g_sent has a lock and the
// hold flags are atomic. SetUp builds a room with three human rows, and TearDown stops the sender
// before it takes away what the sender uses.
constexpr i32 XFER_HOST = 501;
constexpr i32 XFER_ANNA = 502;
constexpr i32 XFER_BORIS = 503;

// Holds a copy of the whole message, header included, so a recorded chunk can go straight to
// Deliver.
struct XferSent {
    i32 from;
    i32 to;
    std::vector<u8> message;
    i32 Type() const { return Net_Message_Type(message.data()); }
    const u8* Payload() const { return message.data() + NET_HEADER_SIZE; }
};

inline std::mutex g_sentLock;
inline std::vector<XferSent> g_sent;
// While set, the sender waits before each chunk goes out.
inline std::atomic<bool> g_holdChunks{false};
// Counted after the hold, so a chunk still in hand is not included.
inline std::atomic<i32> g_chunksOut{0};
// Set once the sender waits with a chunk in hand.
inline std::atomic<bool> g_senderHeld{false};
inline std::vector<std::pair<i32, std::string>> g_xferReports;

// Only map data waits on the hold; chat lines and replies are recorded at once.
inline i32 Record_Send(i32 from, i32 to, const u8* message, i32 length) {
    if (Net_Message_Type(message) == NETMSG_MAP_DATA) {
        while (g_holdChunks) {
            g_senderHeld = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++g_chunksOut;
    }
    // Taken after the wait, since a held sender that kept the lock would block Sent_Of and Replies
    // on the test's thread.
    std::lock_guard<std::mutex> lock(g_sentLock);
    g_sent.push_back({from, to, std::vector<u8>(message, message + length)});
    return 1;
}

class MapXferTest : public MapFolderTest {
  protected:
    void SetUp() override {
        // First, because it makes the temporary folder and sets the data folder that the rest
        // relies on.
        MapFolderTest::SetUp();
        // The sender's request blocks come from the engine heap.
        ownHeap = Mem_Get_Handle_Count() == 0;
        // A heap that already has handles belongs to someone else; ownHeap makes TearDown end only
        // a heap started here.
        if (ownHeap) ASSERT_NE(Init_Mem(1 << 20, 1 << 20, 256), 0u);
        Platform_Clock_Drive(0);
        Net_Link_Hooks.sendGuaranteed = Record_Send;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char* text) {
            g_xferReports.push_back({code, text});
        };
        Install_Map_Transfer();
        g_sent.clear();
        g_xferReports.clear();
        g_holdChunks = false;
        g_chunksOut = 0;
        g_senderHeld = false;
        Net_Session.transport = TRANSPORT_UDP;
        NetSlot* slots = Get_Net_Slot_Table();
        const struct {
            i32 id;
            const char* name;
        } rows[] = {{XFER_HOST, "HOST"}, {XFER_ANNA, "ANNA"}, {XFER_BORIS, "BORIS"}};
        for (i32 i = 0; i < 3; ++i) {
            slots[i] = {};
            slots[i].state = SLOT_HUMAN;
            slots[i].playerId = rows[i].id;
            std::snprintf(slots[i].name, sizeof slots[i].name, "%s", rows[i].name);
        }
        Net_Room.panelExists = 1;
        Net_Room.open = 1;
        Net_Room.setupTrace[0] = 0;
        Net_Room.removedMapName[0] = 0;
        MapXfer_New_Room();
    }
    void TearDown() override {
        // A sender waiting in Record_Send leaves its loop only when this flag drops, so it is
        // cleared before the senders are stopped.
        g_holdChunks = false;
        MapXfer_Stop_Senders();
        MapXfer_New_Room();
        // Cleared only after the senders are stopped, so none of them is left to call a null hook.
        Net_Link_Hooks.sendGuaranteed = nullptr;
        Fatal_Report_Hooks.sendErrorReport = nullptr;
        for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Get_Net_Slot_Table()[i] = {};
        *Get_Net_Game_Settings() = {};
        Net_Room.panelExists = 0;
        Net_Room.open = 0;
        Net_Session.host = 0;
        Net_Session.localPlayerId = 0;
        Net_Session.transport = TRANSPORT_NONE;
        Net_Set_Local_Player(0, "", 0);
        Platform_Clock_Release();
        // The senders' request blocks live in this heap, so it goes after they have stopped.
        if (ownHeap) End_Mem();
        MapFolderTest::TearDown();
    }

    // Changes only the session's identity; the slot rows and the game settings stay as they are.
    static void As_Host() {
        Net_Session.host = 1;
        Net_Session.localPlayerId = XFER_HOST;
        Net_Set_Local_Player(XFER_HOST, "HOST", 0);
    }
    static void As_Guest(i32 id) {
        Net_Session.host = 0;
        Net_Session.localPlayerId = id;
        // Every id but XFER_ANNA gets the name BORIS.
        Net_Set_Local_Player(id, id == XFER_ANNA ? "ANNA" : "BORIS", 0);
    }

    // The host's settings name its own map file, kept apart from the
    // guest's installation.
    void Host_Map(const std::string& name, const std::string& bytes) {
        // WORLD.MAP is written as host/WORLD.MAP but named HOST\WORLD.MAP in the settings, so the
        // lookup has to accept backslashes and another letter case.
        dir->write("host/" + name, bytes);
        std::snprintf(Get_Net_Game_Settings()->mapPath, NET_MAP_TEXT_SIZE, "HOST\\%s",
                      name.c_str());
    }
    static u32 Host_Checksum(const std::string& name) {
        return FileChecksum(("host\\" + name).c_str());
    }
    // Waits until the sender holds its first chunk.
    static void Wait_Held() {
        while (!g_senderHeld) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A message as a player sends it.
    static void Deliver(const std::vector<u8>& message, i32 from) {
        // Runs the handler on the calling thread. The sender given here is separate from any id
        // inside the message, so a test can make the two disagree.
        MapXfer_On_Message(message.data(), static_cast<i32>(message.size()), from);
    }
    static void Request(i32 id) { Deliver(Map_Reply_Message(NETMSG_MAP_REQUEST, id), id); }

    // Waits until the host has served every request.
    static void Wait_Served() {
        // The assertion turns a wait that ended with requests still pending into a failure. It
        // returns from this helper only; the test itself goes on.
        Eventually([] { return MapXfer_Pending_Count() == 0; });
        ASSERT_EQ(MapXfer_Pending_Count(), 0);
    }

    // Returns copies, so the lock is free again before the test looks at them.
    static std::vector<XferSent> Sent_Of(i32 type) {
        std::lock_guard<std::mutex> lock(g_sentLock);
        std::vector<XferSent> out;
        for (const XferSent& s : g_sent)
            if (s.Type() == type) out.push_back(s);
        return out;
    }
    static std::vector<std::vector<u8>> Chunks_To(i32 id) {
        std::vector<std::vector<u8>> out;
        for (const XferSent& s : Sent_Of(NETMSG_MAP_DATA))
            if (s.to == id) out.push_back(s.message);
        return out;
    }
    static std::vector<std::string> Chat_Lines() {
        std::vector<std::string> out;
        for (const XferSent& s : Sent_Of(NETMSG_ROOM_CHAT))
            out.emplace_back(reinterpret_cast<const char*>(s.Payload()));
        return out;
    }
    // The guest's answers: (type, player id named).
    static std::vector<std::pair<i32, i32>> Replies() {
        // One pass over both types keeps the order in which the guest answered; the payload starts
        // with the player id.
        std::vector<std::pair<i32, i32>> out;
        std::lock_guard<std::mutex> lock(g_sentLock);
        for (const XferSent& s : g_sent)
            if (s.Type() == NETMSG_MAP_PRESENT || s.Type() == NETMSG_MAP_REQUEST)
                out.push_back({s.Type(), Peek_I32(s.Payload())});
        return out;
    }
    static void Clear_Sent() {
        std::lock_guard<std::mutex> lock(g_sentLock);
        g_sent.clear();
    }

    // The guest XFER_ANNA takes the host's settings: its map name and checksum.
    static MapLocalState Guest_Takes(const std::string& hostName, u32 checksum) {
        // Overwrites the map path that Host_Map set, as both ends share one settings block; call
        // Host_Map again before hosting.
        As_Guest(XFER_ANNA);
        NetGameSettings* s = Get_Net_Game_Settings();
        std::snprintf(s->mapPath, sizeof s->mapPath, "%s", hostName.c_str());
        // Set before the take, so whatever the take does to the expected checksum still stands
        // afterwards.
        MapXfer_Set_Expected_Checksum(checksum);
        return MapXfer_Take_Settings_Map(s->mapPath, static_cast<i32>(sizeof s->mapPath), checksum);
    }
    static std::string Trace() { return Net_Room.setupTrace; }

    bool ownHeap = false;
};

}  // namespace map_test
