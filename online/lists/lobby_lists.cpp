/*
 * Keeps the caches of users, games, channels and guilds between the service's list messages and
 * the screens. The first read of a list sends its request and returns no entries; the On functions
 * then apply the answers under the list's lock, and later reads copy out what has arrived. Each
 * applied message raises the changed flag and each read by a getter lowers it, which is what the
 * screens poll. The user list also depends on the current channel and is asked for anew when that
 * changes.
 */
#include "online/lists/lobby_lists.h"

#include <cstring>
#include <iterator>

#include "online/client/lobby_client.h"
#include "online/lists/list_cache.h"
#include "online/protocol/lobby_answers.h"
#include "online/protocol/lobby_requests.h"

namespace {

UserListCache userCache;
GameListCache gameCache;
ChannelListCache channelCache;
GuildListCache guildCache;

i32 SendListRequest(u8 type) {
    u8 message[LOBBY_SLOT_SIZE];
    const i32 length = Build_Lobby_Empty(type, message);
    return length > 0 ? Lobby_SendMessage(message, length) : 0;
}

// The records of a list message; a count that runs past the frame refuses
// the whole message.
i32 RecordsInFrame(const u8* message, i32 length, i32 recordSize) {
    // A null message or a refused count gives 0, so the caller's loop applies nothing.
    i32 count = 0;
    return message && Read_List_Count(message, length, recordSize, &count) ? count : 0;
}

// A list's first ask is marked under the lock and sent after it: a service
// that takes no bytes holds the sender up to the send's time-out, and the
// receive thread applies the service's lists under that lock meanwhile. A
// request that could not be sent leaves the list unrequested again.
template <typename Cache>
i32 SendFirstRequest(Cache& cache, u8 request) {
    // Call this without the list's lock: a failed send takes it below, and std::mutex does not
    // nest.
    if (SendListRequest(request)) return 1;
    std::lock_guard<std::mutex> hold(cache.lock);
    cache.requested = false;
    return 0;
}

// Copies at most maximum entries in list order, or sends the first request. Success with count 0
// may therefore mean that the answer is still due.
template <typename Cache, typename Entry>
i32 CopyOut(Cache& cache, Entry* entries, i32* count, i32 maximum, u8 request) {
    {
        std::lock_guard<std::mutex> hold(cache.lock);
        // Cleared under the same lock as the copy: a message applied later raises it again, so no
        // change is missed.
        cache.changed = 0;
        *count = 0;
        if (cache.requested) {
            for (const Entry& entry : cache.entries) {
                if (*count >= maximum) break;
                entries[(*count)++] = entry;
            }
            return 1;
        }
        // Marked before the lock is released, so a second reader finds the list requested and does
        // not send again.
        cache.requested = true;
    }
    return SendFirstRequest(cache, request);
}

// Applies one record; the caller holds the user list's lock. The list keeps users of the current
// channel, so an add or a status for another channel removes the user: in channel 7, a record that
// puts account 12 in channel 9 drops 12.
void ApplyUser(const UserListRecord& r, i32 currentChannel) {
    auto& cache = userCache;
    LobbyUserEntry* listed = cache.Find(r.account);
    const bool here = r.channelId == currentChannel;
    const bool addOrStatus =
        r.operation == USER_OP_ADD_OR_UPDATE || r.operation == USER_OP_UPDATE_STATUS;
    if (r.operation == USER_OP_REMOVE || (addOrStatus && !here)) {
        cache.Remove(r.account);
        return;
    }
    // Account 0 is not listed; a removal has already returned above.
    if (r.account == 0) return;
    if (r.operation == USER_OP_ADD_OR_UPDATE) {
        LobbyUserEntry* user = listed ? listed : cache.Append(r.account);
        // The cache is full, so the newcomer is skipped; users already listed are still updated.
        if (!user) return;
        // The measured round trip and the control id are left alone, so a repeated add does not
        // lose them.
        user->address = r.address;
        user->channelId = r.channelId;
        user->noMeasure = r.noMeasure;
        std::memcpy(user->userId, r.userId, sizeof user->userId);
        user->grade = r.grade;
        user->flags = r.flags;
        user->codePage = r.codePage;
    } else if (r.operation == USER_OP_UPDATE_STATUS && listed) {
        // A status carries over these four fields and leaves address and name as they were. For a
        // user not listed it does nothing.
        listed->noMeasure = r.noMeasure;
        listed->grade = r.grade;
        listed->flags = r.flags;
        listed->codePage = r.codePage;
    }
}

}  // namespace

UserListCache& Lobby_UserCache() {
    return userCache;
}
GameListCache& Lobby_GameCache() {
    return gameCache;
}
ChannelListCache& Lobby_ChannelCache() {
    return channelCache;
}
GuildListCache& Lobby_GuildCache() {
    return guildCache;
}

// A thread that holds one of these locks must not call that list's getter or On function, which
// take it themselves.
std::mutex& Lobby_UserListLock() {
    return userCache.lock;
}
std::mutex& Lobby_GameListLock() {
    return gameCache.lock;
}
std::mutex& Lobby_ChannelListLock() {
    return channelCache.lock;
}
std::mutex& Lobby_GuildListLock() {
    return guildCache.lock;
}

i32 Lobby_GetUsers(LobbyUserEntry* entries, i32* count, i32 maximum) {
    const i32 channel = Lobby_GetState();
    {
        std::lock_guard<std::mutex> hold(userCache.lock);
        userCache.changed = 0;
        *count = 0;
        // The entries count only for the channel they were asked for: after a request in channel 5
        // and a move to 8, the list is cleared and requested again.
        if (userCache.requested && userCache.requestChannel == channel) {
            for (const LobbyUserEntry& user : userCache.entries) {
                if (*count >= maximum) break;
                if (user.channelId == channel) entries[(*count)++] = user;
            }
            return 1;
        }
        // Cleared before the request goes, so that no answer to it is lost.
        Lobby_ClearUsers();
        // Both are set after the clear, which resets them.
        userCache.requested = true;
        userCache.requestChannel = channel;
    }
    return SendFirstRequest(userCache, LOBBY_MSG_GET_USERS);
}

i32 Lobby_GetGames(LobbyGameEntry* entries, i32* count, i32 maximum) {
    return CopyOut(gameCache, entries, count, maximum, LOBBY_MSG_GET_GAMES);
}
i32 Lobby_GetChannels(LobbyChannelEntry* entries, i32* count, i32 maximum) {
    return CopyOut(channelCache, entries, count, maximum, LOBBY_MSG_GET_CHANNELS);
}
i32 Lobby_GetGuilds(LobbyGuildEntry* entries, i32* count, i32 maximum) {
    return CopyOut(guildCache, entries, count, maximum, LOBBY_MSG_GET_GUILDS);
}

// A change of channel counts as a change even when no message has arrived, so the screens read
// again and thereby send the new request.
i32 Lobby_UsersChanged() {
    if (userCache.changed) return 1;
    std::lock_guard<std::mutex> hold(userCache.lock);
    return userCache.requestChannel != Lobby_GetState() ? 1 : 0;
}
// The flag starts at 1 and a clear sets it to 1, so the first poll after either asks for a read.
i32 Lobby_GamesChanged() {
    return gameCache.changed;
}
i32 Lobby_ChannelsChanged() {
    return channelCache.changed;
}
i32 Lobby_GuildsChanged() {
    return guildCache.changed;
}

// The clears take no lock. Lobby_GetUsers calls this one with the user lock held, and locking here
// would take the same mutex twice.
void Lobby_ClearUsers() {
    userCache.Clear();
    userCache.requestChannel = 0;
}
void Lobby_ClearGames() {
    gameCache.Clear();
}
void Lobby_ClearChannels() {
    channelCache.Clear();
}
void Lobby_ClearGuilds() {
    guildCache.Clear();
    // The current guild's id goes with the list it is looked up in.
    Lobby_SetCurrentGuild(0);
}
void Lobby_ClearAllLists() {
    Lobby_ClearUsers();
    Lobby_ClearGames();
    Lobby_ClearChannels();
    Lobby_ClearGuilds();
}

void Lobby_OnUserList(const u8* message, i32 length) {
    const i32 records = RecordsInFrame(message, length, USER_LIST_RECORD_SIZE);
    // Read once, so that all records of the message are judged against the same channel.
    const i32 channel = Lobby_GetState();
    std::lock_guard<std::mutex> hold(userCache.lock);
    for (i32 i = 0; i < records; ++i) {
        UserListRecord r;
        Read_User_List_Record(List_Record_At(message, i, USER_LIST_RECORD_SIZE), &r);
        ApplyUser(r, channel);
    }
    // Raised even when no record was applied, at the cost of one needless read.
    userCache.changed = 1;
}

void Lobby_OnGameList(const u8* message, i32 length) {
    const i32 records = RecordsInFrame(message, length, GAME_LIST_RECORD_SIZE);
    std::lock_guard<std::mutex> hold(gameCache.lock);
    for (i32 i = 0; i < records; ++i) {
        GameListRecord r;
        Read_Game_List_Record(List_Record_At(message, i, GAME_LIST_RECORD_SIZE), &r);
        const i32 id = r.game.gameId;
        LobbyGameEntry* listed = gameCache.Find(id);
        // An add for a listed game and an update for an unlisted one are both ignored: adding game
        // 7 twice keeps the first record until an update replaces it.
        if (r.operation == LIST_OP_ADD && !listed) {
            if (LobbyGameEntry* game = gameCache.Append(id)) game->record = r.game;
        } else if (r.operation == LIST_OP_UPDATE && listed) {
            // Replaces the record alone; the entry keeps its place and its control id.
            listed->record = r.game;
        } else if (r.operation == LIST_OP_REMOVE) {
            gameCache.Remove(id);
        }
    }
    gameCache.changed = 1;
}

void Lobby_OnChannelList(const u8* message, i32 length) {
    const i32 records = RecordsInFrame(message, length, CHANNEL_LIST_RECORD_SIZE);
    std::lock_guard<std::mutex> hold(channelCache.lock);
    for (i32 i = 0; i < records; ++i) {
        ChannelListRecord r;
        Read_Channel_List_Record(List_Record_At(message, i, CHANNEL_LIST_RECORD_SIZE), &r);
        const i32 id = r.channel.channelId;
        // Channels have no update here: a listed channel takes new data only after a remove and
        // another add.
        if (r.operation == LIST_OP_ADD && !channelCache.Find(id)) {
            if (LobbyChannelEntry* channel = channelCache.Append(id)) channel->record = r.channel;
        } else if (r.operation == LIST_OP_REMOVE) {
            channelCache.Remove(id);
        }
    }
    channelCache.changed = 1;
}

void Lobby_OnGuildList(const u8* message, i32 length) {
    const i32 records = RecordsInFrame(message, length, GUILD_LIST_RECORD_SIZE);
    std::lock_guard<std::mutex> hold(guildCache.lock);
    for (i32 i = 0; i < records; ++i) {
        GuildListRecord r;
        Read_Guild_List_Record(List_Record_At(message, i, GUILD_LIST_RECORD_SIZE), &r);
        LobbyGuildEntry* listed = guildCache.Find(r.guildId);
        if (r.operation == LIST_OP_ADD && !listed) {
            if (LobbyGuildEntry* guild = guildCache.Append(r.guildId)) {
                std::memcpy(guild->name, r.name, sizeof guild->name);
                std::memcpy(guild->password, r.password, sizeof guild->password);
            }
        } else if (r.operation == LIST_OP_UPDATE && listed) {
            // An update changes the password alone; the name stays as the add brought it.
            std::memcpy(listed->password, r.password, sizeof listed->password);
        } else if (r.operation == LIST_OP_REMOVE) {
            guildCache.Remove(r.guildId);
        }
    }
    guildCache.changed = 1;
}

// Returns 1 with the name, or 0 with an empty one when the channel is unknown or the list was not
// requested yet. In the second case it sends the request, so a later call can succeed.
i32 Lobby_GetChannelName(i32 channelId, char (&name)[LOBBY_NAME_FIELD]) {
    name[0] = '\0';
    {
        std::lock_guard<std::mutex> hold(channelCache.lock);
        if (channelCache.requested) {
            const LobbyChannelEntry* channel = channelCache.Find(channelId);
            if (!channel) return 0;
            std::memcpy(name, channel->record.name, sizeof name);
            return 1;
        }
        channelCache.requested = true;
    }
    // Outside the lock, which a failed send takes again. The result can be ignored, since a
    // failure clears the mark and the next call asks again.
    SendFirstRequest(channelCache, LOBBY_MSG_GET_CHANNELS);
    return 0;
}

// Gives the address at the cursor and moves the cursor on; a user who cannot be measured still
// uses up the turn. With three users the calls visit 0, 1 and 2, the fourth resets the cursor and
// returns 0, and the fifth starts over.
i32 Lobby_NextUserToMeasure(i32* cursor, u32* address) {
    std::lock_guard<std::mutex> hold(userCache.lock);
    const auto& users = userCache.entries;
    if (users.empty()) return 0;
    // The cursor is a position, not an id, so it can lie past the end after users have left.
    if (*cursor < 0 || *cursor >= static_cast<i32>(users.size())) {
        *cursor = 0;
        return 0;
    }
    // The worker measures one user a second: a walk to its place is cheap.
    const LobbyUserEntry& user = *std::next(users.begin(), (*cursor)++);
    // An entry without an address is no target for an echo.
    if (user.noMeasure || user.address == 0) return 0;
    *address = user.address;
    return 1;
}

// Finds users by address, since the list may have changed while the echo was out. One who has left
// matches nothing, and two who share an address both get the time.
void Lobby_StoreRoundTrip(u32 address, u16 milliseconds) {
    std::lock_guard<std::mutex> hold(userCache.lock);
    for (LobbyUserEntry& user : userCache.entries)
        if (user.address == address) user.roundTripMs = milliseconds;
}
