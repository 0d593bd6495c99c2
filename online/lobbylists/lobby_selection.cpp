/*
 * Turns a control id, a name or an account into a row of the lists the lobby currently shows. The
 * selecting functions scan one shown list, stop at the first match, store its id and any password
 * in Lobby_View and return 1; without a match they return 0 and leave the earlier selection
 * standing. Users, channels and guilds share selectedId, so the number alone does not tell which
 * kind was picked last, while games keep an id of their own.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"

namespace {

// A fixed-width name field as a terminated text.
template <size_t N>
void Lobby_Copy_Field(char* out, size_t outSize, const char (&field)[N]) {
    // A full field carries no terminator, so the length stops at N. outSize must be at least 1, as
    // 0 would wrap around; an 11-byte password buffer takes at most 10 characters.
    const size_t n = std::min(strnlen(field, N), outSize - 1);
    std::memcpy(out, field, n);
    out[n] = 0;
}

}  // namespace

i32 Select_User_By_Control(i32 controlId) {
    for (const LobbyUserEntry& u : Lobby_Users_Shown())
        if (u.controlId == controlId) {
            Lobby_View.selectedId = u.account;
            return 1;
        }
    return 0;
}

i32 Select_Game_By_Control(i32 controlId) {
    for (const LobbyGameEntry& g : Lobby_Games_Shown())
        if (g.controlId == controlId) {
            Lobby_View.selectedGameId = g.gameId;
            Lobby_Copy_Field(Lobby_View.selectedGamePassword,
                             sizeof Lobby_View.selectedGamePassword, g.record.password);
            return 1;
        }
    return 0;
}

i32 Select_Channel_By_Control(i32 controlId) {
    for (const LobbyChannelEntry& c : Lobby_Channels_Shown())
        if (c.controlId == controlId) {
            Lobby_View.selectedId = c.channelId;
            Lobby_Copy_Field(Lobby_View.selectedChannelName, sizeof Lobby_View.selectedChannelName,
                             c.record.name);
            Lobby_Copy_Field(Lobby_View.selectedChannelPassword,
                             sizeof Lobby_View.selectedChannelPassword, c.record.password);
            return 1;
        }
    return 0;
}

i32 Select_Guild_By_Control(i32 controlId) {
    for (const LobbyGuildEntry& g : Lobby_Guilds_Shown())
        if (g.controlId == controlId) {
            Lobby_View.selectedId = g.guildId;
            Lobby_Copy_Field(Lobby_View.selectedGuildPassword,
                             sizeof Lobby_View.selectedGuildPassword, g.password);
            return 1;
        }
    return 0;
}

i32 Find_Online_User_By_Name(const char* name) {
    if (name == nullptr) return 0;
    // The comparison ignores case and looks at no more than the field's width, so the length test
    // is needed to refuse a longer name whose first bytes happen to match.
    for (const LobbyUserEntry& u : Lobby_Users_Shown())
        if (strncasecmp(u.userId, name, LOBBY_USER_ID_FIELD) == 0 &&
            strnlen(name, LOBBY_USER_ID_FIELD + 1) <= LOBBY_USER_ID_FIELD) {
            Lobby_View.selectedId = u.account;
            return 1;
        }
    return 0;
}

const char* Get_Online_User_Name(i32 account) {
    // Static so that the pointer outlives the call; the next successful lookup overwrites it, so a
    // caller needing two names must copy the first.
    static char name[LOBBY_USER_ID_FIELD + 1];
    for (const LobbyUserEntry& u : Lobby_Users_Shown())
        if (u.account == account) {
            Lobby_Copy_Field(name, sizeof name, u.userId);
            return name;
        }
    return nullptr;
}

i32 Get_Guild_Password(i32 guildId, char* out) {
    // The result is 1 in every case; an unknown guild shows only as an empty out, which needs room
    // for LOBBY_PASSWORD_FIELD bytes.
    if (out == nullptr) return 1;
    out[0] = 0;
    for (const LobbyGuildEntry& g : Lobby_Guilds_Shown())
        if (g.guildId == guildId) {
            Lobby_Copy_Field(out, LOBBY_PASSWORD_FIELD, g.password);
            break;
        }
    return 1;
}
