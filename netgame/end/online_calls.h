// What the end of a battle asks of the online service: the result and drop
// reports, the leave message, the lobby's threads and its connection check.
// Until the service is there its hooks stay empty: nothing is sent, the
// threads are not there and the connection answers.
#pragma once

#include "platform/types.h"
#include "units/unit/hero_item_inventory.h"

constexpr i32 DROP_REPORT_SIZE = 165;
constexpr i32 GAME_RESULT_RECORD_SIZE = 387;
constexpr i32 RATING_DETAILS_SIZE = 36;

struct OnlineHooks {
    // Lobby message 1: the kind, the new rating, the bound allies, the
    // hero-duel counter and the three records as they go on the wire; 1
    // when the message was sent.
    i32 (*reportGameResult)(i32 kind, i32 newRating, i32 boundAllies, i32 duels, const u8* details,
                            const u8* record, const u8* inventory) = nullptr;
    // Lobby message 54 with the 165-byte drop report.
    i32 (*sendDropReport)(const u8* report) = nullptr;
    void (*sendLeaveGame)() = nullptr;
    void (*startThreads)() = nullptr;
    void (*stopThreads)() = nullptr;
    // 1 when the service answers.
    i32 (*checkConnection)() = nullptr;
    // Whether the game runs through the service; empty: no.
    bool (*isOnlineGame)() = nullptr;
};
extern OnlineHooks Online_Hooks;

i32 Online_ReportGameResult(i32 kind, i32 newRating, i32 boundAllies, i32 duels, const u8* details,
                            const u8* record, const u8* inventory);
i32 Online_SendDropReport(const u8* report);
void Online_LeaveLobbyGame();
void Online_StartThreads();
void Online_StopThreads();
i32 Online_ConnectionAnswers();
bool Online_Game_Running();
