#include "netgame/mapxfer/map_receive.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "control/text/text_tables.h"
#include "core/defs/le_bytes.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_local_name.h"
#include "netgame/mapxfer/map_xfer_lock.h"
#include "netgame/message/net_message.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_send.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "platform/lowio.h"
#include "platform/user_folders.h"

namespace {

constexpr i32 MAP_NAME_SIZE = 257;

struct MapReceiveState {
    FileHandle file = -1;
    u32 expectedChecksum = 0;
    i32 mismatchOne = 0;
    i32 mismatchMany = 0;
    // The bytes written so far and the size the first chunk announced.
    u32 written = 0;
    u32 total = 0;
    // Where chunks go: the received-map folder, under the host's base name.
    char receiveName[MAP_NAME_SIZE] = {};
    // The files this room has written.
    char roomNames[MAPXFER_ROOM_NAMES_MAX][MAP_NAME_SIZE] = {};
    i32 roomNameCount = 0;
};
MapReceiveState Receive;

// What a step does to the room's data. The room's lock is taken only once
// the map transfer lock is left, so that the room's lock may be held while
// the transfer lock is taken (a received settings record) and never the
// other way round here.
struct RoomEffects {
    std::string trace;
    std::string removedName;
    std::string mapName;
    bool setMapName = false;
    bool notValid = false;

    void Apply() const {
        std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
        if (!trace.empty()) Append_Setup_Trace(trace.c_str());
        if (!removedName.empty())
            std::snprintf(Net_Room.removedMapName, sizeof Net_Room.removedMapName, "%s",
                          removedName.c_str());
        if (setMapName) {
            NetGameSettings* s = Get_Net_Game_Settings();
            std::snprintf(s->mapPath, sizeof s->mapPath, "%s", mapName.c_str());
        }
        if (notValid) Add_Room_Chat_Text(GetErrorMsg(TEXT_MAP_NOT_VALID), 1);
    }
};

bool Local_File_Exists(const char* name) {
    return name[0] && File_Exist(name, nullptr);
}

void Close_Receive_File() {
    if (Receive.file >= 0) Close_File(Receive.file);
    Receive.file = -1;
    Receive.written = 0;
    Receive.total = 0;
}

// The unfinished file goes; its name stays in the room's removed-map text.
void Delete_Partial_File(RoomEffects* room) {
    Close_Receive_File();
    if (!Local_File_Exists(Receive.receiveName)) return;
    room->removedName = Receive.receiveName;
    Delete_File(Receive.receiveName, nullptr);
}

// A chunk out of order or out of bounds: a partial file is deleted and the
// map asked for again; without one the chunk is only dropped.
i32 Drop_Chunk(RoomEffects* room) {
    if (Receive.file < 0) return 0;
    Delete_Partial_File(room);
    if (Receive.expectedChecksum != 0) MapXfer_Send_Reply(NETMSG_MAP_REQUEST);
    return 0;
}

// Whether this room may write the receive file: one it wrote already, or a
// new one while fewer than the limit were written.
bool Room_May_Write(RoomEffects* room) {
    for (i32 i = 0; i < Receive.roomNameCount; ++i)
        if (std::strcmp(Receive.roomNames[i], Receive.receiveName) == 0) return true;
    if (Receive.roomNameCount < MAPXFER_ROOM_NAMES_MAX) return true;
    room->notValid = true;
    return false;
}

void Note_Room_Name() {
    for (i32 i = 0; i < Receive.roomNameCount; ++i)
        if (std::strcmp(Receive.roomNames[i], Receive.receiveName) == 0) return;
    std::memcpy(Receive.roomNames[Receive.roomNameCount++], Receive.receiveName, MAP_NAME_SIZE);
}

// The first chunk: the received-map folder made, the file created anew.
bool Start_File(RoomEffects* room) {
    Close_Receive_File();
    if (!Room_May_Write(room)) return false;
    room->trace += "!";
    const std::string folder = Received_Map_Folder();
    if (!Make_Folders(folder)) {
        Report_System_Error(FATAL_MAP_FOLDER, "ROOT DIR FAIL[%s]\n", folder.c_str());
    }
    const std::string path = Platform_Resolve_Path(Receive.receiveName);
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored))
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::add, ignored);
    Receive.file = Create_File(Receive.receiveName, nullptr);
    if (Receive.file < 0) return false;
    Note_Room_Name();
    return true;
}

void Report_Mismatch(bool oneChunk) {
    i32& count = oneChunk ? Receive.mismatchOne : Receive.mismatchMany;
    if (count >= MAPXFER_MISMATCH_REPORTS) return;
    if (Fatal_Report_Hooks.sendErrorReport) {
        char text[512];
        std::snprintf(text, sizeof text, "##[%d] mapCRC mismatch. mapRecvFrom[%d][%s][%s]", count,
                      Net_Session.localPlayerId, Net_Local_Player.name, Receive.receiveName);
        Fatal_Report_Hooks.sendErrorReport(
            oneChunk ? REPORT_MAP_MISMATCH_ONE : REPORT_MAP_MISMATCH_MANY, text);
    }
    ++count;
}

// The last chunk is written: the file is the host's map, or is asked again.
void Finish_File(bool oneChunk, RoomEffects* room) {
    Close_Receive_File();
    const u32 sum = FileChecksum(Receive.receiveName);
    if (sum == Receive.expectedChecksum) {
        room->trace += oneChunk ? " EXIST2" : " EXIST1";
        room->trace += Receive.receiveName;
        Receive.expectedChecksum = 0;
        // The game now plays the received file.
        room->setMapName = true;
        room->mapName = Receive.receiveName;
        MapXfer_Send_Reply(NETMSG_MAP_PRESENT);
        return;
    }
    // Not the host's map: nothing plays it, so it does not stay.
    Delete_File(Receive.receiveName, nullptr);
    MapXfer_Send_Reply(NETMSG_MAP_REQUEST);
    room->trace += oneChunk ? " REQUEST3" : " REQUEST2";
    Report_Mismatch(oneChunk);
}

i32 Take_Chunk(const u8* payload, i32 size, RoomEffects* room) {
    if (!payload || size < MAPXFER_CHUNK_HEAD) return Drop_Chunk(room);
    const u32 end = Peek_U32(payload);
    const u32 total = Peek_U32(payload + 4);
    const u32 n = Peek_U32(payload + 8);
    if (Receive.expectedChecksum == 0 || !Receive.receiveName[0]) return Drop_Chunk(room);
    if (n < 1 || n > MAPXFER_CHUNK_MAX || static_cast<u32>(size - MAPXFER_CHUNK_HEAD) != n)
        return Drop_Chunk(room);
    if (total == 0 || total > MAPXFER_TOTAL_MAX || end > total || end < n) return Drop_Chunk(room);
    const u32 start = end - n;
    if (start == 0) {
        if (!Start_File(room)) return 0;
        Receive.total = total;
    } else if (Receive.file < 0) {
        // A later chunk of a transfer this machine is not taking.
        return 0;
    } else if (start != Receive.written || total != Receive.total) {
        return Drop_Chunk(room);
    }
    if (Write_File_Any(Receive.file, payload + MAPXFER_CHUNK_HEAD, n) != static_cast<i32>(n)) {
        Close_Receive_File();
        return 0;
    }
    Receive.written = end;
    if (end < total) return 1;
    Finish_File(total <= static_cast<u32>(MAPXFER_CHUNK_MAX), room);
    return 1;
}

}  // namespace

MapLocalState MapXfer_Take_Settings_Map(char* settingsMapName, i32 size, u32 checksum) {
    RoomEffects room;
    MapLocalState state = MAP_LOCAL_MISSING;
    {
        std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
        Close_Receive_File();
        Receive.receiveName[0] = 0;
        char local[MAP_NAME_SIZE];
        const char* base = Map_Base_Name(settingsMapName);
        if (!base || !MapXfer_Local_Map_Name(settingsMapName, checksum, local, sizeof local) ||
            std::strlen(local) >= static_cast<std::size_t>(size) ||
            Received_Map_Folder().size() + 1 + std::strlen(base) >= sizeof Receive.receiveName) {
            // No file of this machine is named after it, and no chunk is taken.
            Receive.expectedChecksum = 0;
            settingsMapName[0] = 0;
            room.notValid = true;
        } else {
            std::snprintf(Receive.receiveName, sizeof Receive.receiveName, "%s/%s",
                          Received_Map_Folder().c_str(), base);
            std::memcpy(settingsMapName, local, std::strlen(local) + 1);
            if (Local_File_Exists(local))
                state = checksum != 0 && FileChecksum(local) == checksum ? MAP_LOCAL_MATCHES
                                                                         : MAP_LOCAL_DIFFERS;
        }
    }
    room.Apply();
    return state;
}

void MapXfer_Set_Expected_Checksum(u32 checksum) {
    std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
    Receive.expectedChecksum = checksum;
}

u32 MapXfer_Expected_Checksum() {
    std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
    return Receive.expectedChecksum;
}

const char* MapXfer_Receive_Name() {
    return Receive.receiveName;
}

i32 MapXfer_OnChunk(const u8* payload, i32 size) {
    RoomEffects room;
    i32 taken;
    {
        std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
        taken = Take_Chunk(payload, size, &room);
    }
    room.Apply();
    return taken;
}

i32 MapXfer_IsReceiving() {
    if (NetIsHost()) return 0;
    std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
    if (Receive.expectedChecksum != 0 && Local_File_Exists(Receive.receiveName) &&
        FileChecksum(Receive.receiveName) == Receive.expectedChecksum)
        return 0;
    return Receive.file >= 0 ? 1 : 0;
}

i32 MapXfer_AbortReceive() {
    if (!MapXfer_IsReceiving()) return 1;
    RoomEffects room;
    {
        std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
        Delete_Partial_File(&room);
    }
    room.Apply();
    return 1;
}

void MapXfer_Reset_Receive() {
    std::lock_guard<std::recursive_mutex> lock(Map_Transfer_Lock);
    Close_Receive_File();
    Receive.expectedChecksum = 0;
    Receive.mismatchOne = 0;
    Receive.mismatchMany = 0;
    Receive.receiveName[0] = 0;
    Receive.roomNameCount = 0;
}

i32 MapXfer_Send_Reply(i32 type) {
    u8 payload[NETPAY_WORD];
    Poke_I32(payload, Net_Session.localPlayerId);
    u8 message[NET_MESSAGE_SIZE];
    const i32 length = Make_Netdata(type, payload, message);
    return NetSendGuaranteed(Net_Session.localPlayerId, 0, message, length);
}
