/*
 * Defines the state the online screens share and chooses which of two password buffers is in use.
 * Current_Password and Current_Password_Max both ask Arena_Start_Mode on each call, so buffer and
 * limit agree as long as the start mode does not change between them. LobbyUiState_Reset repeats
 * the starting values by hand, so a variable added here needs a line there too.
 */
#include "online/lobbystate/lobby_ui_state.h"

#include <cstring>

#include "core/shell/command_line.h"

char LoginUserId[LOGIN_USER_ID_SIZE];
char LoginPassword[LOGIN_PASSWORD_SIZE];
char ArenaPassword[ARENA_PASSWORD_SIZE];
char AccountContact[ACCOUNT_CONTACT_SIZE];
i32 LastOnlineResult;

u16 CurrentLobbyTab = LOBBY_TAB_USERS;
i32 UserSearchFlag;
i32 WhisperTarget = -1;
char RankingSearchName[LOGIN_USER_ID_SIZE];
char GuildRankingSearchText[LOBBY_TEXT_SIZE];
char LobbySearchText[LOBBY_TEXT_SIZE];

i32 RankingFirstRank = 1;
i32 RankingTab;
i32 RankingKind;
char RankingRows[RANKING_ROWS][RANKING_CELLS][LOBBY_TEXT_SIZE];

LobbyViewState Lobby_View = {.selectedId = -1, .selectedGameId = -1};

i32 Arena_Start_Mode() {
    return Cmd_Line_Start.arenaHall ? 1 : 0;
}

char* Current_Password() {
    return Arena_Start_Mode() ? ArenaPassword : LoginPassword;
}

i32 Current_Password_Max() {
    // One byte is kept for the terminator: 20 characters in the arena mode, 10 otherwise.
    return Arena_Start_Mode() ? ARENA_PASSWORD_SIZE - 1 : LOGIN_PASSWORD_SIZE - 1;
}

void LobbyUiState_Reset() {
    std::memset(LoginUserId, 0, sizeof LoginUserId);
    std::memset(LoginPassword, 0, sizeof LoginPassword);
    std::memset(ArenaPassword, 0, sizeof ArenaPassword);
    std::memset(AccountContact, 0, sizeof AccountContact);
    LastOnlineResult = 0;
    CurrentLobbyTab = LOBBY_TAB_USERS;
    UserSearchFlag = 0;
    WhisperTarget = -1;
    std::memset(RankingSearchName, 0, sizeof RankingSearchName);
    std::memset(GuildRankingSearchText, 0, sizeof GuildRankingSearchText);
    std::memset(LobbySearchText, 0, sizeof LobbySearchText);
    RankingFirstRank = 1;
    RankingTab = 0;
    RankingKind = 0;
    std::memset(RankingRows, 0, sizeof RankingRows);
    // Assigning a fresh value also zeroes the members not named, texts and control pointers
    // included.
    Lobby_View = LobbyViewState{.selectedId = -1, .selectedGameId = -1};
}
