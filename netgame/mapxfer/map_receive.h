// A guest's side of the map transfer: the checksum the host's settings
// expect, the chunks of message 27 written into the received-map folder,
// the check of the finished file and the answer (25 has it, 26 send again).
// A chunk that breaks the transfer's order is dropped; the partial file
// goes and the map is asked for again.
#pragma once

#include "platform/types.h"

constexpr i32 MAPXFER_CHUNK_MAX = 1024;
// No map file is larger; a transfer announcing more is refused.
constexpr u32 MAPXFER_TOTAL_MAX = 16u << 20;
// Payload of message 27: end offset, total size, chunk length, bytes.
constexpr i32 MAPXFER_CHUNK_HEAD = 12;
// Error reports of a map that arrived but differs, at most this many of
// each kind (one chunk, several chunks).
constexpr i32 MAPXFER_MISMATCH_REPORTS = 10;
constexpr i32 REPORT_MAP_MISMATCH_ONE = 7777777;
constexpr i32 REPORT_MAP_MISMATCH_MANY = 383838;
constexpr i32 FATAL_MAP_FOLDER = 7774981;
// The map files one room may write under the received-map folder: a host
// that names map after map cannot fill the disk a whole map each time.
constexpr i32 MAPXFER_ROOM_NAMES_MAX = 8;

// The settings arrived: the host's map name and checksum. Chooses the local
// map file (the settings' map name becomes it) and what it holds; false
// when the host's name is refused (text 28207 in the room), and then no
// chunk is taken.
enum MapLocalState : i32 { MAP_LOCAL_MISSING = 0, MAP_LOCAL_MATCHES = 1, MAP_LOCAL_DIFFERS = 2 };
MapLocalState MapXfer_Take_Settings_Map(char* settingsMapName, i32 size, u32 checksum);
void MapXfer_Set_Expected_Checksum(u32 checksum);
u32 MapXfer_Expected_Checksum();
// The file chunks are written to, empty when none may be.
const char* MapXfer_Receive_Name();

// Message 27's payload of size bytes; 1 when the chunk was taken.
i32 MapXfer_OnChunk(const u8* payload, i32 size);
// A download is under way that the local map does not make needless.
i32 MapXfer_IsReceiving();
// Leaving the room: an unfinished download is closed and its file deleted,
// its name kept in the room's removed-map text. 1.
i32 MapXfer_AbortReceive();
// Everything forgotten (a new room); an open file is closed.
void MapXfer_Reset_Receive();

// Message 25 or 26 with the local player id to every machine.
i32 MapXfer_Send_Reply(i32 type);
