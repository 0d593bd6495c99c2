#include "online/lists/lobby_entries.h"

#include <cstring>

namespace {

// The service's texts may fill their field without a terminator: the copy
// stops at the field's end and is always terminated.
template <size_t N>
const char* CopyField(const u8* field, char (&name)[N]) {
    size_t length = 0;
    while (length + 1 < N && field[length] != 0) ++length;
    std::memcpy(name, field, length);
    name[length] = '\0';
    return name;
}

constexpr i32 GAME_NAME_OFFSET = 8;
constexpr i32 CHANNEL_NAME_OFFSET = 9;

}  // namespace

const char* LobbyGame_Name(const LobbyGameEntry& entry, char (&name)[21]) {
    return CopyField(entry.record + GAME_NAME_OFFSET, name);
}

const char* LobbyChannel_Name(const LobbyChannelEntry& entry, char (&name)[41]) {
    return CopyField(entry.record + CHANNEL_NAME_OFFSET, name);
}
