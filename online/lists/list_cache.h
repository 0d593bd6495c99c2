// One list cache: its entries in order of arrival, an index from their ids
// to them, its request and changed flags, and its lock. Internal to the
// lists.
#pragma once

#include <atomic>
#include <cstddef>
#include <list>
#include <mutex>
#include <unordered_map>

#include "online/lists/lobby_entries.h"
#include "platform/types.h"

// Id: the entry's id field. Capacity: the most entries the cache keeps; a
// service that announces more has the rest skipped, as entries that could
// not be had.
template <typename Entry, i32 Entry::*Id, std::size_t Capacity>
struct ListCache {
    std::mutex lock;
    std::list<Entry> entries;
    bool requested = false;
    // Written under the lock, read without it by the screens' polls.
    std::atomic<i32> changed{1};

    // A list message of thousands of records finds each entry by its id at
    // once, never by walking the list.
    Entry* Find(i32 id) {
        const auto it = places.find(id);
        return it == places.end() ? nullptr : &*it->second;
    }
    // A new entry of the id at the end: null when the cache is full.
    Entry* Append(i32 id) {
        if (entries.size() >= Capacity) return nullptr;
        entries.emplace_back();
        entries.back().*Id = id;
        places[id] = std::prev(entries.end());
        return &entries.back();
    }
    // The order of the others stays.
    void Remove(i32 id) {
        const auto it = places.find(id);
        if (it == places.end()) return;
        entries.erase(it->second);
        places.erase(it);
    }
    void Clear() {
        entries.clear();
        places.clear();
        requested = false;
        changed = 1;
    }

  private:
    std::unordered_map<i32, typename std::list<Entry>::iterator> places;
};

struct UserListCache
    : ListCache<LobbyUserEntry, &LobbyUserEntry::account, LOBBY_USER_SNAPSHOT_MAX> {
    // The channel of the last user request.
    i32 requestChannel = 0;
};
using GameListCache = ListCache<LobbyGameEntry, &LobbyGameEntry::gameId, LOBBY_GAME_SNAPSHOT_MAX>;
using ChannelListCache =
    ListCache<LobbyChannelEntry, &LobbyChannelEntry::channelId, LOBBY_CHANNEL_SNAPSHOT_MAX>;
using GuildListCache =
    ListCache<LobbyGuildEntry, &LobbyGuildEntry::guildId, LOBBY_GUILD_SNAPSHOT_MAX>;

UserListCache& Lobby_UserCache();
GameListCache& Lobby_GameCache();
ChannelListCache& Lobby_ChannelCache();
GuildListCache& Lobby_GuildCache();
