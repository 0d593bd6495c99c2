// The online result report's records for fixtures: the 387-byte game result
// record and the 36-byte rating details, field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GameResultEntry {
    std::string name;      // cut to 16 bytes, no zero when it fills them
    std::string teamText;  // with its zero, cut to 20 bytes
};

struct GameResultFields {
    std::uint8_t kind = 0;
    std::string gameTypeText;
    std::vector<GameResultEntry> entries;  // at most 8
    std::uint16_t time[8] = {};
    std::string nationText;
    std::string version;
    std::int32_t ratingChange = 0;
};

std::vector<std::uint8_t> Game_Result_Record(const GameResultFields& f);

struct RatingDetailsFields {
    std::int32_t ownAverage = 0, opponentAverage = 0, rating = 0, sessionValue = 0;
    float expected = 0, k = 0;
    std::int32_t wins = 0, losses = 0, games = 0;
};

std::vector<std::uint8_t> Rating_Details_Record(const RatingDetailsFields& f);
