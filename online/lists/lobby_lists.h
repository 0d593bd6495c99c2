// The four list caches the lobby keeps current. A screen's first ask sends
// the list's request and answers empty; the service's list messages, applied
// on the receive thread, then add, remove and update entries and raise the
// cache's changed flag. Each cache has its own lock, held for a whole walk
// or copy and never while another cache's lock is taken.
#pragma once

#include <mutex>

#include "online/lists/lobby_entries.h"
#include "platform/types.h"

// The locks of the caches. The round-trip worker walks the user cache under
// the user-list lock (see Lobby_NextUserToMeasure).
std::mutex& Lobby_UserListLock();
std::mutex& Lobby_GameListLock();
std::mutex& Lobby_ChannelListLock();
std::mutex& Lobby_GuildListLock();

// Copies the list (users: those of the current channel) into entries, up to
// maximum; the first call sends the list's request (13, 16, 33, 43) and
// gives 0 entries. 0 only when the request could not be sent; the list then
// stays unrequested.
i32 Lobby_GetUsers(LobbyUserEntry* entries, i32* count, i32 maximum);
i32 Lobby_GetGames(LobbyGameEntry* entries, i32* count, i32 maximum);
i32 Lobby_GetChannels(LobbyChannelEntry* entries, i32* count, i32 maximum);
i32 Lobby_GetGuilds(LobbyGuildEntry* entries, i32* count, i32 maximum);

// The changed flags (users: also 1 when the player changed channel since
// the last user request).
i32 Lobby_UsersChanged();
i32 Lobby_GamesChanged();
i32 Lobby_ChannelsChanged();
i32 Lobby_GuildsChanged();

// Empties a cache, forgets its request and raises its changed flag; the
// guild clear also leaves the current guild. They take no lock: the client
// calls them while its threads are not running.
void Lobby_ClearUsers();
void Lobby_ClearGames();
void Lobby_ClearChannels();
void Lobby_ClearGuilds();
void Lobby_ClearAllLists();

// Applies a list message of `length` bytes (121, 127, 131, 141) on the
// receive thread. Only whole records inside the frame are read, whatever
// count the message claims.
void Lobby_OnUserList(const u8* message, i32 length);
void Lobby_OnGameList(const u8* message, i32 length);
void Lobby_OnChannelList(const u8* message, i32 length);
void Lobby_OnGuildList(const u8* message, i32 length);

// The name of a cached channel (asks for the channel list first when it was
// never asked for): 1, or 0 and an empty name.
i32 Lobby_GetChannelName(i32 channelId, char (&name)[LOBBY_NAME_FIELD]);

// The round-trip worker's walk: under the user-list lock, the address of
// the user at *cursor, the cursor advanced past it. 0 when there is nothing
// to measure this cycle (empty list, a user that is not measured or has no
// address, or the cursor past the end, which returns it to the head).
i32 Lobby_NextUserToMeasure(i32* cursor, u32* address);
// Stores the measured time in every user of that address.
void Lobby_StoreRoundTrip(u32 address, u16 milliseconds);
