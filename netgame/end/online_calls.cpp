/*
 * Passes the end-of-battle calls on to the online service through one global table of function
 * pointers, testing the pointer before each call so that the game also runs with the table empty.
 */
#include "netgame/end/online_calls.h"

OnlineHooks Online_Hooks;

i32 Online_ReportGameResult(i32 kind, i32 newRating, i32 boundAllies, i32 duels, const u8* details,
                            const u8* record, const u8* inventory) {
    // An empty hook gives the same 0 as a message that was not sent, so callers need no second
    // case.
    if (!Online_Hooks.reportGameResult) return 0;
    return Online_Hooks.reportGameResult(kind, newRating, boundAllies, duels, details, record,
                                         inventory);
}

i32 Online_SendDropReport(const u8* report) {
    return Online_Hooks.sendDropReport ? Online_Hooks.sendDropReport(report) : 0;
}

void Online_LeaveLobbyGame() {
    if (Online_Hooks.sendLeaveGame) Online_Hooks.sendLeaveGame();
}

void Online_StartThreads() {
    if (Online_Hooks.startThreads) Online_Hooks.startThreads();
}

void Online_StopThreads() {
    if (Online_Hooks.stopThreads) Online_Hooks.stopThreads();
}

i32 Online_ConnectionAnswers() {
    return Online_Hooks.checkConnection ? Online_Hooks.checkConnection() : 1;
}

// The && keeps an empty hook from being called and turns it into false.
bool Online_Game_Running() {
    return Online_Hooks.isOnlineGame && Online_Hooks.isOnlineGame();
}
