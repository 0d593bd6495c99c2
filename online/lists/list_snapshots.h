// Snapshots of the list caches: whole entries copied out under the cache's
// lock, so the screens draw and search without holding it. Each list has
// one snapshot, replaced by the next and freed by the logout.
#pragma once

#include "online/lists/lobby_entries.h"
#include "platform/types.h"

// A fresh copy of the cache; null and count 0 when it is empty or could not
// be read.
const LobbyGameEntry* Online_TakeList1(i32* count);
const LobbyUserEntry* Online_TakeList2(i32* count);
const LobbyChannelEntry* Online_TakeList3(i32* count);
const LobbyGuildEntry* Online_TakeList4(i32* count);

// Frees the four snapshots (the logout).
void Online_FreeListSnapshots();
// Drops the four snapshots without touching the caches (a new connection).
void Online_ForgetListSnapshots();

// Entry counts over fresh snapshots.
i32 Online_List_Refresh_A();
i32 Online_UserCount();
i32 Online_ChannelCount();
i32 Online_GuildCount();

// 1 when some entry's name holds the text (case-sensitive), 0 when none
// does or the text is empty; 1 when no text is given.
i32 Online_List_Refresh_B(const char* text);
i32 Online_UserNameExists(const char* text);
i32 Online_ChannelNameExists(const char* text);
i32 Online_GuildNameExists(const char* text);
