/*
 * Fetches one page of the player or guild ladder and turns its records into the texts of
 * RankingRows. RankingTab picks the request and the record type, RankingKind goes along with the
 * request, and RankingFirstRank gives the start and is corrected from the answer.
 */
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "online/lobbystate/lobby_ui_state.h"
#include "online/ranking/ranking_view.h"
#include "online/requests/online_requests.h"

namespace {

// A text field of a record: up to its terminator, at most its width.
void Ranking_Cell_Text(char* cell, const char* field, i32 width) {
    // The search stops at the field's width, so a completely filled field needs no terminator. The
    // cell must hold width + 1 bytes, 42 for a guild name.
    const char* end = static_cast<const char*>(std::memchr(field, 0, static_cast<size_t>(width)));
    const i32 n = end ? static_cast<i32>(end - field) : width;
    std::memcpy(cell, field, static_cast<size_t>(n));
    cell[n] = 0;
}

// The i64 takes the 16-bit player totals and the 32-bit guild totals alike.
void Ranking_Cell_Number(char* cell, i64 n) {
    std::snprintf(cell, LOBBY_TEXT_SIZE, "%lld", static_cast<long long>(n));
}

void Ranking_Cell_Rate(char* cell, i64 wins, i64 losses, i64 draws) {
    std::snprintf(cell, LOBBY_TEXT_SIZE, "%d %%", Ranking_Win_Rate(wins, losses, draws));
}

void Ranking_Player_Row(char (*row)[LOBBY_TEXT_SIZE], const RankingRecord& r) {
    Ranking_Cell_Number(row[CELL_RANK], r.rank);
    Ranking_Cell_Text(row[CELL_NAME], r.userId, LOBBY_USER_ID_FIELD);
    Ranking_Cell_Text(row[CELL_SECOND], r.guildName, LOBBY_NAME_FIELD);
    Ranking_Cell_Number(row[CELL_WINS], r.wins);
    Ranking_Cell_Number(row[CELL_LOSSES], r.losses);
    Ranking_Cell_Number(row[CELL_DRAWS], r.draws);
    Ranking_Cell_Rate(row[CELL_RATE], r.wins, r.losses, r.draws);
    Ranking_Cell_Number(row[CELL_POINTS], r.points);
}

void Ranking_Guild_Row(char (*row)[LOBBY_TEXT_SIZE], const GuildRankingRecord& r) {
    Ranking_Cell_Number(row[CELL_RANK], r.rank);
    Ranking_Cell_Text(row[CELL_NAME], r.guildName, LOBBY_NAME_FIELD);
    Ranking_Cell_Text(row[CELL_SECOND], r.secondText, sizeof r.secondText);
    Ranking_Cell_Number(row[CELL_WINS], r.wins);
    Ranking_Cell_Number(row[CELL_LOSSES], r.losses);
    Ranking_Cell_Number(row[CELL_DRAWS], r.draws);
    Ranking_Cell_Rate(row[CELL_RATE], r.wins, r.losses, r.draws);
    Ranking_Cell_Number(row[CELL_POINTS], r.points);
}

}  // namespace

// Returns 1 when the page was taken, even an empty one.
i32 Ranking_FetchPage() {
    const i32 first = RankingFirstRank;
    // A rank found by a search may stand anywhere in the i32 range.
    const i32 last =
        first > INT_MAX - (RANKING_PAGE_SIZE - 1) ? INT_MAX : first + RANKING_PAGE_SIZE - 1;
    const bool guilds = RankingTab == RANKING_TAB_GUILDS;
    i32 count = 0;
    const i32 asked = guilds ? Online_SendRequest45(first, last, &count, RankingKind)
                             : Online_SendRequestN(first, last, &count, RankingKind);
    // On failure the rows and the first rank stay as they were.
    if (!asked) return 0;
    // The count is held to the rows there are: 14 with ten rows gives 10, and a negative one gives
    // 0.
    const i32 n = std::clamp(count, 0, RANKING_ROWS);
    if (n == 0) {
        RankingFirstRank = 1;
    } else {
        const i32 rank =
            guilds ? Online_Records.guildLadderPage[0].rank : Online_Records.ladderPage[0].rank;
        // The page starts where the first record says, but never below rank 1.
        RankingFirstRank = std::max(rank, 1);
    }
    for (i32 r = 0; r < RANKING_ROWS; ++r) {
        // Rows past the answer are emptied, or the previous page would show through: with n = 3,
        // rows 3 and up are blanked.
        if (r >= n) {
            for (char* cell : RankingRows[r]) cell[0] = 0;
        } else if (guilds) {
            Ranking_Guild_Row(RankingRows[r], Online_Records.guildLadderPage[r]);
        } else {
            Ranking_Player_Row(RankingRows[r], Online_Records.ladderPage[r]);
        }
    }
    return 1;
}
