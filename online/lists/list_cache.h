// One list cache: its entries in order of arrival, its request and changed
// flags, and its lock. Internal to the lists.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "online/lists/lobby_entries.h"
#include "platform/types.h"

template <typename Entry>
struct ListCache {
    std::mutex lock;
    std::vector<Entry> entries;
    bool requested = false;
    // Written under the lock, read without it by the screens' polls.
    std::atomic<i32> changed{1};

    // A lookup walks from the head, as the service's lists stay small.
    template <typename Id>
    Entry* Find(Id id, Id Entry::*field) {
        for (Entry& entry : entries)
            if (entry.*field == id) return &entry;
        return nullptr;
    }
    template <typename Id>
    void Remove(Id id, Id Entry::*field) {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if ((*it).*field == id) {
                entries.erase(it);
                return;
            }
    }
    void Clear() {
        entries.clear();
        entries.shrink_to_fit();
        requested = false;
        changed = 1;
    }
};

struct UserListCache : ListCache<LobbyUserEntry> {
    // The channel of the last user request.
    i32 requestChannel = 0;
};

UserListCache& Lobby_UserCache();
ListCache<LobbyGameEntry>& Lobby_GameCache();
ListCache<LobbyChannelEntry>& Lobby_ChannelCache();
ListCache<LobbyGuildEntry>& Lobby_GuildCache();
