// The map transfer's guest side on arbitrary input: a host's map name and
// checksum as the settings give them, then message 27 payloads from the
// host or from another player, now and then the room left mid-way. Nothing
// may land outside the received-map folder of the work folder; a map that
// arrives whole is read back and its checksum checked.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/memory/heap.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_receive.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/message/net_message.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_setup_block.h"
#include "tests/fuzz/fuzz_fatal.h"

namespace {

constexpr i32 HOST_ID = 501;
constexpr i32 GUEST_ID = 502;
constexpr i32 STRANGER_ID = 503;
constexpr std::size_t NAME_MAX = 300;

std::string g_work;

void Setup() {
    g_work = fuzz::Make_Work_Dir("mapxfer");
    if (!Init_Mem(1 << 20, 1 << 20, 256)) std::abort();
    setenv("XDG_DATA_HOME", (g_work + "/data").c_str(), 1);
    Install_Map_Transfer();
    Net_Session.host = 0;
    Net_Set_Local_Player(GUEST_ID, "GUEST", 0);
    NetSlot* slots = Get_Net_Slot_Table();
    slots[0].state = SLOT_HUMAN;
    slots[0].playerId = HOST_ID;
    slots[1].state = SLOT_HUMAN;
    slots[1].playerId = GUEST_ID;
}

struct Input {
    const std::uint8_t* at;
    std::size_t left;
    bool Take(void* out, std::size_t n) {
        if (left < n) return false;
        std::memcpy(out, at, n);
        at += n;
        left -= n;
        return true;
    }
};

// Every file of the work folder must be a received map.
void Check_Work_Folder() {
    const std::filesystem::path received = std::filesystem::path(g_work) / "data/torv/Map";
    for (const auto& e : std::filesystem::recursive_directory_iterator(g_work)) {
        if (!e.is_regular_file()) continue;
        if (e.path().parent_path() != received) {
            std::fprintf(stderr, "fuzz_mapxfer: a file outside the map folder: %s\n",
                         e.path().c_str());
            std::abort();
        }
    }
}

void Clear_Received() {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(g_work) / "data", ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    fuzz::InDir in(g_work);
    Input input{data, size};
    u8 nameLength = 0;
    u32 checksum = 0;
    if (!input.Take(&nameLength, 1) || !input.Take(&checksum, 4)) return 0;
    char name[NAME_MAX] = {};
    if (!input.Take(name, std::min<std::size_t>(nameLength, NET_MAP_TEXT_SIZE - 1))) return 0;

    MapXfer_New_Room();
    NetGameSettings* settings = Get_Net_Game_Settings();
    std::snprintf(settings->mapPath, sizeof settings->mapPath, "%s", name);
    MapXfer_Set_Expected_Checksum(checksum);
    MapXfer_Take_Settings_Map(settings->mapPath, static_cast<i32>(sizeof settings->mapPath),
                              checksum);
    const std::string receiveName = MapXfer_Receive_Name();

    for (;;) {
        u8 kind = 0;
        u16 length = 0;
        if (!input.Take(&kind, 1) || !input.Take(&length, 2)) break;
        if (kind % 16 == 15) {
            MapXfer_AbortReceive();
            continue;
        }
        u8 message[NET_MESSAGE_SIZE] = {};
        const std::size_t payload = std::min<std::size_t>(length, NET_PAYLOAD_MAX);
        if (!input.Take(message + NET_HEADER_SIZE, payload)) break;
        message[NETHDR_TYPE] = static_cast<u8>(NETMSG_MAP_DATA);
        const i32 from = kind % 16 == 14 ? STRANGER_ID : HOST_ID;
        MapXfer_On_Message(message, NET_HEADER_SIZE + static_cast<i32>(payload), from);
    }
    // A map taken as the host's is the file its checksum names.
    if (MapXfer_Expected_Checksum() == 0 && checksum != 0 && !receiveName.empty() &&
        std::strcmp(settings->mapPath, receiveName.c_str()) == 0 &&
        FileChecksum(receiveName.c_str()) != checksum) {
        std::fprintf(stderr, "fuzz_mapxfer: a map taken that is not the host's\n");
        std::abort();
    }
    MapXfer_New_Room();
    Check_Work_Folder();
    Clear_Received();
    return 0;
}
