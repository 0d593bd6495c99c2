// The result an online game reports to the service when it ends: the kind
// (counted as a win or a loss, or not counted), the ladder rating, and the
// game result record of the players, texts and rating change, written
// field by field in the layout the lobby reads.
#pragma once

#include "netgame/end/online_calls.h"
#include "platform/types.h"

enum GameResultKind : i32 {
    RESULT_WIN = 1,
    RESULT_LOSS = 2,
    RESULT_DRAW = 3,
    RESULT_NOT_COUNTED = 4
};
// A kind plus this when a human player's machine was voted out.
constexpr i32 RESULT_DROPPED_OFFSET = 6;
// Games of this many frames or fewer are not counted.
constexpr u32 RESULT_MIN_FRAMES = 5400;
constexpr i32 RESULT_MAX_PLAYERS = 8;
constexpr const char* RESULT_VERSION_TEXT = "v1.10d";

// Texts of the record.
constexpr i32 TEXT_UNKNOWN_VALUE = 4121;
constexpr i32 TEXT_GAME_TYPE_FIRST = 4226;
constexpr i32 TEXT_TEAM_FIRST = 4231;

// The rating record the report carries (36 bytes on the wire); the last
// three fields are the service's to fill.
struct RatingDetails {
    i32 ownAverage = 0;
    i32 opponentAverage = 0;
    i32 rating = 0;
    i32 sessionValue = 0;
    float expected = 0;
    float k = 0;
    i32 wins = 0;
    i32 losses = 0;
    i32 games = 0;
};
void Write_Rating_Details(const RatingDetails& d, u8 out[RATING_DETAILS_SIZE]);

// The local date and time as eight words (year, month, day of week, day,
// hour, minute, second, milliseconds); tests set their own.
struct ResultReportHooks {
    void (*localTime)(u16 out[8]) = nullptr;
};
extern ResultReportHooks Result_Report_Hooks;

// Fills the 387-byte record for the local team's nation, the new rating and
// the kind.
void Build_Game_Result_Record(i32 nation, u8 record[GAME_RESULT_RECORD_SIZE], i32 newRating,
                              i32 kind);
// Reports the result of the kind (1 win, 2 loss, 4 not counted) to the
// service; 1 when it was sent.
i32 Send_Game_Result_Report(i32 kind);
