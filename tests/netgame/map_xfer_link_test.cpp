// The map transfer between processes on the TCP link, each with its own
// installation: a host and two guests. The guests receive the maps the
// host's settings name (one chunk, one chunk and a byte, 100 KB), not the
// one they hold already; one guest leaves during the large map and loses
// its partial file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/shell/net_calls.h"
#include "engine/memory/heap.h"
#include "netgame/join/join_install.h"
#include "netgame/join/net_close.h"
#include "netgame/join/net_join.h"
#include "netgame/join/receive_threads.h"
#include "netgame/link/link_state.h"
#include "netgame/link/tcp_link.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_ready.h"
#include "netgame/mapxfer/map_receive.h"
#include "netgame/mapxfer/map_sender.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/receive/net_receive_install.h"
#include "netgame/roommsg/room_hooks.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_install.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "tests/netgame/map_folder_fixture.h"
#include "tests/support/loopback_block.h"
#include "tests/support/temp_dir.h"

namespace {

// Three forked processes run the real room and link code, each with its own globals, working
// folder and loopback address. The parent prepares the folders, starts the host and then the
// guests, and judges the run by exit codes and by the files left behind. A guest writes its trace,
// removed map name and chat to text files, since the parent cannot see its memory. Each failing
// step has its own exit code: 40 and 41 for the installation, the fifties for the host and the
// sixties for a guest.
const std::string LINK_HOST_ADDRESS = Loopback_Address(72, 1);
const std::string LINK_GUEST_ADDRESS[] = {Loopback_Address(72, 2), Loopback_Address(72, 3)};
// The maps of the host's settings, in turn; the guests hold HELD.MAP.
const char* const XFER_MAPS[] = {"ONE.MAP", "TWO.MAP", "HELD.MAP", "BIG.MAP"};
// Bounds a process's whole run, not a single wait. The parent allows ten seconds more, so a stuck
// process can return its own code before it is killed.
constexpr auto XFER_PATIENCE = std::chrono::seconds(90);

std::vector<std::string> g_linkChat;

// Pauses 20 ms and then tells whether time is left, so a polling loop needs no sleep of its own.
bool Before(std::chrono::steady_clock::time_point end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::chrono::steady_clock::now() < end;
}

void Write_Text(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the process ends through _Exit, which runs no destructors.
    std::ofstream(path, std::ios::binary) << text;
}

// The game's pieces a room over the link needs, in a process of its own,
// inside its own installation.
void Enter_Installation(const std::string& dir, const char* address) {
    // Map paths such as .\MAP\ONE.MAP are relative, so the process has to stand in its own
    // installation.
    if (chdir(dir.c_str()) != 0) std::_Exit(40);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
    setenv("TORV_NET_ADDRESS", address, 1);
    setenv("TORV_LINK_ADDRESS", address, 1);
    if (!Init_Mem(4 << 20, 4 << 20, 1024)) std::_Exit(41);
    Install_Net_Session();
    Install_Net_Receive();
    Install_Net_Join();
    Install_Tcp_Link();
    Install_Net_Room_Messages();
    Install_Map_Transfer();
    // Drops the row of a player who left, which is how the host's guest count falls to one after
    // the leaver goes.
    Net_Session_Notice_Hooks.playerGone = [](i32 id) { Remove_Net_Player_By_Id(id); };
    Net_Room_Hooks.chatLine = [](const char* text, i32) { g_linkChat.emplace_back(text); };
    TcpLink_InitLocks();
    // The room knows its host as the link's host slot.
    Net_Room_Hooks.hostPlayerId = [] {
        // Searches a copy of the link's table; 0 means that no host slot is in use.
        LinkSlot table[LINK_SLOTS];
        Link_Copy_Table(table);
        for (const LinkSlot& slot : table)
            if (slot.used && slot.flags == LINK_SLOT_HOST) return slot.player.playerId;
        return 0;
    };
    // The fresh state replaces the whole room, so the flags below are set after it or they would
    // be lost.
    Net_Room = NetRoomState();
    Net_Room_Reset_Block();
    Net_Room_Bind_Fields();
    Net_Room.open = 1;
    Net_Room.panelExists = 1;
    MapXfer_New_Room();
}

NetSlot Own_Row(i32 id, const char* name) {
    NetSlot s{};
    s.colour = SLOT_COLOUR_NONE;
    s.state = SLOT_OPEN;
    s.playerId = id;
    std::snprintf(s.name, sizeof s.name, "%s", name);
    s.sidesMask = SIDES_ALL;
    s.version = NETSLOT_VERSION;
    return s;
}

// Id 0 gives -1 even though cleared rows hold 0. The lock is recursive, so Run_Host may call this
// while holding it.
i32 Row_Of(i32 id) {
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    for (i32 i = 0; i < NET_ROOM_ROWS; ++i)
        if (Get_Net_Slot_Table()[i].playerId == id && id != 0) return i;
    return -1;
}

// The host: waits for both guests, then names each map in turn and waits
// until every guest still there holds it.
int Run_Host(const std::string& dir) {
    Enter_Installation(dir, LINK_HOST_ADDRESS.c_str());
    NetConnection c{};
    c.kind = CONNECT_TCPIP;
    if (NetConnect(c) != 1 || NetHostSession("maps", "HOST", 8) != 1) return 50;
    {
        // The map name and its checksum change under one lock, so a reader that takes the lock
        // cannot see one without the other.
        std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
        NetGameSettings* g = Get_Net_Game_Settings();
        std::snprintf(g->mapPath, sizeof g->mapPath, ".\\MAP\\%s", XFER_MAPS[0]);
        g->options[OPTION_MAP_CHECKSUM] = static_cast<i32>(FileChecksum(g->mapPath));
        g->players = 4;
        g->JoinStatus = 1;
        if (Add_Net_Player(Own_Row(Net_Session.localPlayerId, "HOST"), 0) != 0) return 51;
    }
    const auto end = std::chrono::steady_clock::now() + XFER_PATIENCE;
    // Starts at row 1 because row 0 is the host's own. It is read afresh on each call, since the
    // leaver's row disappears during the last map.
    auto guests = [] {
        std::vector<i32> ids;
        std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
        for (i32 i = 1; i < NET_ROOM_ROWS; ++i)
            if (Get_Net_Slot_Table()[i].state == SLOT_HUMAN)
                ids.push_back(Get_Net_Slot_Table()[i].playerId);
        return ids;
    };
    // The guests answer the settings their join brought first.
    while (guests().size() < 2 || !MapXfer_AllSlotsReady())
        if (!Before(end)) return 52;
    for (const char* map : XFER_MAPS) {
        // The first map was named before the guests joined. Comparing pointers is enough, as both
        // come from the same array.
        if (map == XFER_MAPS[0]) continue;
        {
            std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
            NetGameSettings* g = Get_Net_Game_Settings();
            std::snprintf(g->mapPath, sizeof g->mapPath, ".\\MAP\\%s", map);
            g->options[OPTION_MAP_CHECKSUM] = static_cast<i32>(FileChecksum(g->mapPath));
            // Makes each guest's entry wait for a new answer, so the previous map's does not
            // count. This comes before the settings go out, or a quick answer could be wiped.
            for (i32 id : guests()) Set_Map_Ready_Slot(Row_Of(id), id, 1);
        }
        if (!Send_Game_Settings(0)) return 53;
        // On the large map this ends once the stayer holds it and the leaver no longer has a row
        // to wait for.
        while (!MapXfer_AllSlotsReady())
            if (!Before(end)) return 54;
    }
    // The guest that stayed holds the last map; the room closes.
    if (guests().size() != 1) return 55;
    Close_Network_Session();
    return 0;
}

// A guest: joins, answers the host's settings, and keeps what arrives.
// The leaver goes as soon as the large map is under way.
int Run_Guest(const std::string& dir, i32 which) {
    Enter_Installation(dir, LINK_GUEST_ADDRESS[which].c_str());
    NetConnection c{};
    c.kind = CONNECT_TCPIP;
    std::snprintf(c.text, sizeof c.text, "%s", LINK_HOST_ADDRESS.c_str());
    if (NetConnect(c) != 1) return 60;
    const auto end = std::chrono::steady_clock::now() + XFER_PATIENCE;
    i32 joined = 0;
    // Tried again until it gives 1, as the host may not be listening yet.
    while ((joined = TcpLink_Connect(0, which ? "LEAVER" : "STAYER", nullptr, &Net_Local_Player,
                                     0)) != 1)
        if (!Before(end)) return 61;
    Net_Session.localPlayerId = Net_Local_Player.playerId;
    if (!Join_Net_Game_Room()) return 62;
    const bool leaver = which == 1;
    // The loop only watches; the maps arrive without its help. The stayer leaves it when the host
    // closes the room and the link is no longer joined.
    while (TcpLink_Mode() == LINK_JOINED) {
        // The receive name is a full path, so the map is looked for inside it. BIG.MAP takes 100
        // chunks of 1024 bytes, which gives the 20 ms poll time to catch it under way.
        if (leaver && MapXfer_IsReceiving() &&
            std::strstr(MapXfer_Receive_Name(), "BIG.MAP") != nullptr) {
            // Deletes the partial file and notes its path in removedMapName, which is written out
            // below.
            MapXfer_AbortReceive();
            break;
        }
        if (!Before(end)) return 63;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
        Write_Text(dir + "/trace.txt", Net_Room.setupTrace);
        Write_Text(dir + "/removed.txt", Net_Room.removedMapName);
    }
    std::string chat;
    // The line end lets the parent tell the final "map file download" from the "downloading"
    // lines.
    for (const std::string& line : g_linkChat) chat += line + "\n";
    Write_Text(dir + "/chat.txt", chat);
    Close_Network_Session();
    return 0;
}

// Flushing first keeps the child from inheriting unwritten output. The child ends through _Exit,
// so it neither runs on into the test framework nor destroys the parent's TempDir.
pid_t Start_Process(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) std::_Exit(body());
    return pid;
}

// The exit code, or -1 when it ended otherwise or had to be stopped.
int Finish_Process(pid_t pid, std::chrono::steady_clock::time_point end) {
    int status = 0;
    // With WNOHANG, 0 means the process is still running.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // Waits for the killed process, so it does not stay behind as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(MapXferLink, MapsCrossTheLinkBetweenInstallations) {
    TempDir dir;
    const std::string host = dir.file("host"), guests[] = {dir.file("stayer"), dir.file("leaver")};
    const struct {
        const char* name;
        std::size_t size;
    } maps[] = {{"ONE.MAP", 1024}, {"TWO.MAP", 1025}, {"HELD.MAP", 3000}, {"BIG.MAP", 100 * 1024}};
    // The size is also the seed, so the maps differ in content as well as in length.
    for (const auto& m : maps)
        dir.write(std::string("host/Map/") + m.name, map_test::Map_Bytes(m.size, m.size));
    // A byte-for-byte copy has the host's checksum, so HELD.MAP needs no transfer.
    for (const std::string& g : guests) {
        std::filesystem::create_directories(g + "/Map");
        std::filesystem::copy_file(host + "/Map/HELD.MAP", g + "/Map/HELD.MAP");
    }

    const pid_t hostPid = Start_Process([&] { return Run_Host(host); });
    // Gives the host a head start; a guest that is still too early tries its join again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const pid_t stayer = Start_Process([&] { return Run_Guest(guests[0], 0); });
    const pid_t leaver = Start_Process([&] { return Run_Guest(guests[1], 1); });
    const auto end = std::chrono::steady_clock::now() + XFER_PATIENCE + std::chrono::seconds(10);
    // All three waits share one deadline, so they do not add up when several processes hang.
    EXPECT_EQ(Finish_Process(leaver, end), 0);
    EXPECT_EQ(Finish_Process(stayer, end), 0);
    EXPECT_EQ(Finish_Process(hostPid, end), 0);

    const std::string received = guests[0] + "/data/torv/Map/";
    // Compared inside EXPECT_TRUE, so a failure does not print 100 KB of map bytes.
    for (const char* name : {"ONE.MAP", "TWO.MAP", "BIG.MAP"})
        EXPECT_TRUE(Whole_File(received + name) == Whole_File(host + "/Map/" + name)) << name;
    // The stayer plays its installed copy, so nothing may appear among the received maps.
    EXPECT_FALSE(std::filesystem::exists(received + "HELD.MAP"));
    const std::string trace = Whole_File(guests[0] + "/trace.txt");
    // EXIST2 marks a map that came in a single chunk, EXIST1 one that took several.
    EXPECT_NE(trace.find(" EXIST2" + received + "ONE.MAP"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" EXIST1" + received + "TWO.MAP"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" EXIST1" + received + "BIG.MAP"), std::string::npos) << trace;
    EXPECT_NE(trace.find("EXIST0"), std::string::npos) << "the held map is answered at once";
    const std::string chat = Whole_File(guests[0] + "/chat.txt");
    // Only BIG.MAP can give this line: its tenth chunk ends at 10240 of 102400 bytes, while the
    // first chunk of TWO.MAP is already at 99%.
    EXPECT_NE(chat.find("[STAYER] map file downloading 10%"), std::string::npos) << chat;
    EXPECT_NE(chat.find("[STAYER] map file download\n"), std::string::npos) << chat;

    const std::string partial = guests[1] + "/data/torv/Map/BIG.MAP";
    EXPECT_FALSE(std::filesystem::exists(partial));
    EXPECT_EQ(Whole_File(guests[1] + "/removed.txt"), partial);
    // Leaving costs only the map under way; one that arrived earlier stays whole.
    EXPECT_TRUE(Whole_File(guests[1] + "/data/torv/Map/ONE.MAP") ==
                Whole_File(host + "/Map/ONE.MAP"));
}
