// The state the online service's screens share: the login data, the lobby
// window's view state (tab, selections, whisper target, mute time, search
// texts, the creation forms' inputs) and the ranking view's page. All of it
// is read and written on the main thread only; the receive thread reaches
// none of it.
#pragma once

#include "platform/types.h"

// ChatMuteUntil, the time until which chat lines are refused, is the room's:
// netgame/room/net_room.h.

// The screens of the online service.
constexpr i32 SCREEN_ONLINE_LOGIN = 22;
constexpr i32 SCREEN_ONLINE_NEW_ACCOUNT = 25;
constexpr i32 SCREEN_LOBBY_SEARCH = 28;
constexpr i32 SCREEN_LOBBY_MAIN = 48;
constexpr i32 SCREEN_ONLINE_LOGIN_RESULT = 80;
constexpr i32 SCREEN_CONFIRM_JOIN_GAME = 83;
constexpr i32 SCREEN_CONFIRM_ENTER_CHANNEL = 84;
constexpr i32 SCREEN_CONFIRM_JOIN_GUILD = 85;
constexpr i32 SCREEN_LOBBY_GUILD_INFO = 86;

// The lobby window's tabs; the users tab is the program-start value.
constexpr u16 LOBBY_TAB_USERS = 1076;
constexpr u16 LOBBY_TAB_GAMES = 1077;
constexpr u16 LOBBY_TAB_CHANNELS = 1078;
constexpr u16 LOBBY_TAB_GUILDS = 1112;

constexpr i32 LOBBY_TEXT_SIZE = 257;
constexpr i32 LOGIN_USER_ID_SIZE = 16;
constexpr i32 LOGIN_PASSWORD_SIZE = 11;
constexpr i32 ARENA_PASSWORD_SIZE = 21;
constexpr i32 ACCOUNT_CONTACT_SIZE = 41;

// Login data.
extern char LoginUserId[LOGIN_USER_ID_SIZE];
extern char LoginPassword[LOGIN_PASSWORD_SIZE];
extern char ArenaPassword[ARENA_PASSWORD_SIZE];
extern char AccountContact[ACCOUNT_CONTACT_SIZE];
extern i32 LastOnlineResult;

// Lobby window.
extern u16 CurrentLobbyTab;
extern i32 UserSearchFlag;
// Account number of the whisper target; -1 none.
extern i32 WhisperTarget;
extern char RankingSearchName[LOGIN_USER_ID_SIZE];
extern char GuildRankingSearchText[LOBBY_TEXT_SIZE];
// Upper-case search text, consumed by the next list fill.
extern char LobbySearchText[LOBBY_TEXT_SIZE];

// Ranking view: the page shown, kept for the whole run.
constexpr i32 RANKING_ROWS = 10;
constexpr i32 RANKING_CELLS = 8;
extern i32 RankingFirstRank;
extern i32 RankingTab;
extern i32 RankingKind;
extern char RankingRows[RANKING_ROWS][RANKING_CELLS][LOBBY_TEXT_SIZE];

class Control;

// The lobby window's unnamed view state.
struct LobbyViewState {
    // 1 from the end of the window's create until its exit.
    i32 lobbyOpen;
    // 1 while an in-place creation form occupies the tab list.
    i32 createFormShown;
    // 0 the chat area (1204) shown, 1 the ranking view (1201).
    i32 activePane;
    Control* paneControls[2];
    // Account, channel or guild id a selection function picked last; -1 none.
    i32 selectedId;
    i32 selectedGameId;
    char selectedGameName[LOBBY_TEXT_SIZE];
    char selectedGamePassword[LOGIN_PASSWORD_SIZE];
    char selectedChannelName[LOBBY_TEXT_SIZE];
    char selectedChannelPassword[LOGIN_PASSWORD_SIZE];
    char selectedGuildPassword[LOGIN_PASSWORD_SIZE];
    // The guild pane: the member selected there, the shown guild's master
    // and its member count.
    char selectedMember[LOBBY_TEXT_SIZE];
    char shownMaster[LOBBY_TEXT_SIZE];
    i32 shownMemberCount;
    // 1 once the master left his own guild.
    i32 guildDisband;
    // The creation forms' inputs.
    char gameName[LOBBY_TEXT_SIZE];
    char gamePassword[LOBBY_TEXT_SIZE];
    char gameMapPath[LOBBY_TEXT_SIZE];
    char guildName[LOBBY_TEXT_SIZE];
    char guildPassword[LOBBY_TEXT_SIZE];
    char guildRepeat[LOBBY_TEXT_SIZE];
    char channelName[LOBBY_TEXT_SIZE];
    char channelPassword[LOBBY_TEXT_SIZE];
    // Flips once per chat line: the two chat colours alternate.
    i32 chatColourToggle;
};
extern LobbyViewState Lobby_View;

// The current password: ArenaPassword in the ARENAHALL start mode.
char* Current_Password();
i32 Current_Password_Max();
// 1 in the ARENAHALL start mode.
i32 Arena_Start_Mode();

// Back to program start (tests).
void LobbyUiState_Reset();
