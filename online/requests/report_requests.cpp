/*
 * Enters a finished game in the local ranking and sends its result, and sends drop reports. The
 * result depends on order: the old totals go into the caller's rating details, the local record is
 * updated, and the message is built from both in the shared request buffer before the user id
 * decides whether it is sent.
 */
#include <cstring>

#include "core/defs/le_bytes.h"
#include "online/requests/online_requests.h"
#include "online/requests/request_buffers.h"

namespace {

constexpr i32 DETAILS_WINS_AT = 24;
constexpr i32 DETAILS_LOSSES_AT = 28;
constexpr i32 DETAILS_GAMES_AT = 32;
constexpr size_t USER_ID_MIN = 3;
constexpr size_t USER_ID_MAX = 15;

}  // namespace

i32 Online_ReportGameResult(i32 kind, i32 newRating, i32 firstAmount, i32 secondAmount,
                            u8* ratingDetails, const u8* gameResult,
                            const HeroItemInventory& inventory) {
    if (!ratingDetails || !gameResult) return 0;
    RankingRecord& local = Online_Records.localRanking;
    // These must be written before the switch: a player with 4 wins who wins again has 4 here and
    // 5 in the record.
    Poke_I32(ratingDetails + DETAILS_WINS_AT, local.wins);
    Poke_I32(ratingDetails + DETAILS_LOSSES_AT, local.losses);
    Poke_I32(ratingDetails + DETAILS_GAMES_AT, local.games);
    switch (kind) {
        case LOBBY_RESULT_WIN:
            ++local.wins;
            break;
        case LOBBY_RESULT_LOSS:
            ++local.losses;
            break;
        case LOBBY_RESULT_DRAW:
            ++local.draws;
            break;
        case LOBBY_RESULT_UNCOUNTED:
            local.wins = local.losses = local.draws = 0;
            break;
        default:
            return 0;
    }
    ++local.games;
    local.points = static_cast<u16>(newRating);
    // The totals are kept modulo 65536, so 65530 plus 10 becomes 4.
    local.furtherTotal1 = static_cast<u16>(local.furtherTotal1 + firstAmount);
    local.furtherTotal2 = static_cast<u16>(local.furtherTotal2 + secondAmount);
    const i32 length = Build_Game_Result(static_cast<u8>(kind), local, inventory, ratingDetails,
                                         gameResult, Online_Request_Buffer);
    // strnlen keeps the scan inside the field when it holds no zero. An id outside 3 to 15
    // characters stops only the sending; the record above already counts the game.
    const size_t idLength = strnlen(local.userId, sizeof local.userId);
    if (idLength < USER_ID_MIN || idLength > USER_ID_MAX) return 0;
    return Online_SendBuilt(length);
}

i32 Online_SendDropReport(const DropReportRecord& report) {
    return Online_SendBuilt(Build_Drop_Report(report, Online_Request_Buffer));
}
