/*
 * Gives the screens copies of the four lists that they can read without a lock, and answers counts
 * and name searches from them. Each question takes a fresh snapshot, which invalidates the pointer
 * an earlier take of the same list returned. The getters behind it also send a list's first
 * request, so a first answer can be empty while the entries are still on their way.
 */
#include "online/lists/list_snapshots.h"

#include <cstring>
#include <vector>

#include "online/lists/lobby_lists.h"

namespace {

// Owns one list's copy. The pointer Take returns holds until the next Take or Free of the same
// snapshot.
template <typename Entry>
struct Snapshot {
    std::vector<Entry> entries;

    // Replaces the snapshot with a fresh copy read through the getter, into
    // a block of the list's capacity.
    template <typename Getter>
    const Entry* Take(Getter getter, i32 capacity, i32* count) {
        // The old copy goes first, so a failed take leaves an empty snapshot and no stale entries.
        entries.clear();
        entries.shrink_to_fit();
        *count = 0;
        std::vector<Entry> block(static_cast<size_t>(capacity));
        i32 got = 0;
        // A getter that has just sent the first request succeeds with no entries; that too ends as
        // null and count 0.
        if (!getter(block.data(), &got, capacity) || got <= 0) return nullptr;
        block.resize(static_cast<size_t>(got));
        // Hands the block over without copying entries. It keeps its full allocation: three guilds
        // still occupy room for 2048.
        entries = std::move(block);
        *count = got;
        return entries.data();
    }
    void Free() {
        entries.clear();
        entries.shrink_to_fit();
    }
};

// No lock guards these four, so two threads must not take or free the same one at once.
Snapshot<LobbyGameEntry> gameSnapshot;
Snapshot<LobbyUserEntry> userSnapshot;
Snapshot<LobbyChannelEntry> channelSnapshot;
Snapshot<LobbyGuildEntry> guildSnapshot;

// The search: no text finds everything, an empty one nothing, else a
// case-sensitive substring of some entry's name.
template <typename Entry, typename NameOf>
i32 AnyNameHolds(const Entry* entries, i32 count, const char* text, NameOf nameOf) {
    // Both special texts are settled without the entries, so a null text gives 1 even for an empty
    // list.
    if (!text) return 1;
    if (text[0] == '\0') return 0;
    for (i32 i = 0; i < count; ++i)
        if (std::strstr(nameOf(entries[i]), text)) return 1;
    return 0;
}

}  // namespace

const LobbyGameEntry* Online_TakeList1(i32* count) {
    return gameSnapshot.Take(Lobby_GetGames, LOBBY_GAME_SNAPSHOT_MAX, count);
}
const LobbyUserEntry* Online_TakeList2(i32* count) {
    return userSnapshot.Take(Lobby_GetUsers, LOBBY_USER_SNAPSHOT_MAX, count);
}
const LobbyChannelEntry* Online_TakeList3(i32* count) {
    return channelSnapshot.Take(Lobby_GetChannels, LOBBY_CHANNEL_SNAPSHOT_MAX, count);
}
const LobbyGuildEntry* Online_TakeList4(i32* count) {
    return guildSnapshot.Take(Lobby_GetGuilds, LOBBY_GUILD_SNAPSHOT_MAX, count);
}

void Online_FreeListSnapshots() {
    gameSnapshot.Free();
    userSnapshot.Free();
    channelSnapshot.Free();
    guildSnapshot.Free();
}

// Our snapshots own their memory, so forgetting them is freeing them.
void Online_ForgetListSnapshots() {
    Online_FreeListSnapshots();
}

// Counting is a full take: it also clears the cache's changed flag, so a poll afterwards reports
// later changes only.
i32 Online_List_Refresh_A() {
    i32 count = 0;
    Online_TakeList1(&count);
    return count;
}
i32 Online_UserCount() {
    i32 count = 0;
    Online_TakeList2(&count);
    return count;
}
i32 Online_ChannelCount() {
    i32 count = 0;
    Online_TakeList3(&count);
    return count;
}
i32 Online_GuildCount() {
    i32 count = 0;
    Online_TakeList4(&count);
    return count;
}

// The snapshot is replaced before the text is looked at, even when the text is null or empty.
i32 Online_List_Refresh_B(const char* text) {
    i32 count = 0;
    const LobbyGameEntry* games = Online_TakeList1(&count);
    return AnyNameHolds(games, count, text, [](const LobbyGameEntry& game) {
        return static_cast<const char*>(game.record.name);
    });
}
i32 Online_UserNameExists(const char* text) {
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    return AnyNameHolds(users, count, text, [](const LobbyUserEntry& user) {
        return static_cast<const char*>(user.userId);
    });
}
i32 Online_ChannelNameExists(const char* text) {
    i32 count = 0;
    const LobbyChannelEntry* channels = Online_TakeList3(&count);
    return AnyNameHolds(channels, count, text, [](const LobbyChannelEntry& channel) {
        return static_cast<const char*>(channel.record.name);
    });
}
i32 Online_GuildNameExists(const char* text) {
    i32 count = 0;
    const LobbyGuildEntry* guilds = Online_TakeList4(&count);
    return AnyNameHolds(guilds, count, text, [](const LobbyGuildEntry& guild) {
        return static_cast<const char*>(guild.name);
    });
}
