/*
 * Takes a map's size and player count from its file for the room's settings, and upper-cases text
 * into a bounded buffer.
 */
#include "netgame/room/room_map.h"

#include <cctype>

#include "engine/files/file_layer.h"
#include "world/map/map_file.h"
#include "world/map/map_read.h"

i32 Read_Room_Map(NetGameSettings* g, MapPlayerStarts* starts) {
    const FileHandle file = Open_File(g->mapPath, "MAP");
    if (file == -1) return 0;
    i32 columns = 0;
    i32 rows = 0;
    bool ok = Read_I32(file, &columns) && Read_I32(file, &rows);
    // A file that starts with the magic word holds its dimensions in the next two words; otherwise
    // the first two words are the dimensions.
    if (ok && columns == MAP_MAGIC) ok = Read_I32(file, &columns) && Read_I32(file, &rows);
    Close_File(file);
    if (!ok) return 1;
    // The header loaded last may be another map's: the starts are this one's.
    if (Check_Map_File(g->mapPath) && Load_Map_Player_Starts(g->mapPath, starts)) {
        const i32 computers = starts->CountByKind(MAP_START_COMPUTER);
        const i32 players = starts->CountByKind(MAP_START_PLAYER);
        // A negative count of either kind gives 0 players.
        g->players = computers < 0 || players < 0 ? 0 : computers + players;
    }
    g->width = columns * 2;
    g->height = rows;
    return 1;
}

void Copy_Upper_Text(char* out, const char* text, i32 size) {
    i32 i = 0;
    // size must be at least 1, as the terminator is written even for null text. The unsigned cast
    // keeps bytes above 127 in toupper's range.
    for (; text && text[i] && i < size - 1; ++i)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    out[i] = '\0';
}
